// The log panel: built only while shown, one row per log line identified by its index, kept in
// step with the log's appends and trims without reloading, scrolled to the last line whenever
// the line count changes, lines selectable and copyable.
#include "support/WindowFixture.h"
#include "engine/RunHost.h"
#include "ui/ActionBar.h"
#include "ui/Fonts.h"
#include "ui/LogModel.h"
#include "ui/LogPanel.h"
#include "ui/WrappedLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <thread>

namespace {

// Says the lines from..to, both ends included, from a thread other than the test's. The join means
// every say call has returned when this does, but the log may take the lines in later, so callers
// wait for its size or its rows before they check anything.
void sayOnWorker(RunHost& host, int from, int to)
{
    // The lambda captures host and the bounds by reference. That holds only because the join below
    // comes before the function returns; a std::thread destroyed while still joinable ends the
    // program.
    std::thread worker([&] {
        for (int i = from; i <= to; ++i)
            host.say(QStringLiteral("line %1").arg(i));
    });
    worker.join();
}

// A list whose rows all fit has a scroll range of 0 to 0, where value equals maximum without any
// scrolling. Asking for a maximum above 0 keeps that case from counting as the bottom.
bool atBottom(const LogPanel& panel)
{
    const QScrollBar* bar = panel.list()->verticalScrollBar();
    return bar->maximum() > 0 && bar->value() == bar->maximum();
}

bool lastLineVisible(const LogPanel& panel)
{
    const QListView* list = panel.list();
    const int rows = list->model()->rowCount();
    // The whole rectangle of the last row must lie inside the viewport, so a row cut off at the
    // edge does not count. An empty list gives false before the row index -1 is ever used.
    return rows > 0 && list->viewport()->rect().contains(list->visualRect(list->model()->index(rows - 1, 0)));
}

// Empty when runs of narrow, wide, digit and punctuation characters take one width in the font,
// as a reader sees it; else the widths that differ.
QString unequalAdvances(const QFont& font)
{
    const QFontMetricsF metrics(font);
    // Each run is four characters long, like this one, so the widths compare directly with no
    // division by length.
    const qreal wide = metrics.horizontalAdvance(QStringLiteral("MMMM"));
    QStringList differences;
    for (const QString run : { QStringLiteral("iiii"), QStringLiteral("0000"), QStringLiteral("....") }) {
        const qreal advance = metrics.horizontalAdvance(run);
        if (!qFuzzyCompare(advance, wide))
            differences.append(QStringLiteral("%1 is %2 wide").arg(run).arg(advance));
    }
    if (differences.isEmpty())
        return {};
    // QFontInfo names the family the system actually matched, which can differ from the one the
    // font asked for, so a failure message shows what was really measured.
    return QStringLiteral("in %1, MMMM is %2 wide but ").arg(QFontInfo(font).family()).arg(wide)
        + differences.join(QStringLiteral(", "));
}

}

// Qt Test runs each private slot as a test, and a slot with the suffix _data first, to supply the
// rows of the test it is named after. Tests that need a window build their own WindowFixture, so
// no log lines carry over between them.
class WindowLogTest : public QObject {
    Q_OBJECT

private slots:
    void logButtonBuildsAndRemovesThePanel()
    {
        WindowFixture fixture;
        InstallerView& view = fixture.view();
        QPushButton* toggle = view.actions()->logButton();
        QCOMPARE(toggle->text(), QStringLiteral("Show the log"));
        // The panel pointer is null while the log is hidden. The test checks this before the first
        // click and again after the second, so hiding must remove the panel and not just make it
        // invisible.
        QVERIFY(!view.logPanel());
        toggle->click();
        QVERIFY(view.logPanel());
        QCOMPARE(toggle->text(), QStringLiteral("Hide the log"));
        QCOMPARE(view.logPanel()->height(), 180);
        // The height holds as soon as the panel exists, but the width comes from the window's
        // layout, which needs the event loop to run first.
        QTRY_COMPARE(view.logPanel()->width(), 596);
        toggle->click();
        QVERIFY(!view.logPanel());
        QCOMPARE(toggle->text(), QStringLiteral("Show the log"));
    }

    void panelSitsBetweenTheButtonsAndTheRunningNote()
    {
        WindowFixture fixture;
        fixture.publish(RunState { .running = true });
        fixture.view().setShowLog(true);
        // Positions mean something only after the layout has run, so the first comparison waits.
        // The second then reads the same finished layout.
        QTRY_VERIFY(fixture.view().logPanel()->y() > fixture.view().actions()->y());
        QVERIFY(fixture.view().runningNote()->y() > fixture.view().logPanel()->y());
    }

    void emptyLogShowsAnEmptyBox()
    {
        WindowFixture fixture;
        fixture.view().setShowLog(true);
        QCOMPARE(fixture.view().logPanel()->model()->rowCount(), 0);
        QCOMPARE(fixture.view().logPanel()->height(), 180);
        // With no lines there is nothing to save, so the button stays away even while the panel is
        // open.
        QVERIFY(!fixture.view().actions()->saveButton()->isVisible());
    }

    void linesAreMonospacedAtElevenPoints()
    {
        WindowFixture fixture;
        fixture.view().setShowLog(true);
        const QListView* list = fixture.view().logPanel()->list();
        // pixelSize() is -1 for a font sized in points, so this also requires the size to have
        // been set in pixels.
        QCOMPARE(list->font().pixelSize(), 11);
        const QString unequal = unequalAdvances(list->font());
        QVERIFY2(unequal.isEmpty(), qPrintable(unequal));
        // Uniform sizes let the view measure one row and reuse the result, which matters with
        // thousands of lines.
        QVERIFY(list->uniformItemSizes());
    }

    void anyStartingFontEndsMonospacedAtElevenPoints_data()
    {
        QTest::addColumn<QFont>("preferred");
        QTest::newRow("the system's fixed font") << QFontDatabase::systemFont(QFontDatabase::FixedFont);
        QTest::newRow("the proportional application font") << QApplication::font();
        QTest::newRow("the serif title at 30") << fonts::title();
        // Qt substitutes another font for a missing family without an error, so the result has to
        // be judged by measured widths and not by the family name.
        QTest::newRow("a family nobody has") << QFont(QStringLiteral("Quorvale No Such Family"));
    }

    void anyStartingFontEndsMonospacedAtElevenPoints()
    {
        QFETCH(QFont, preferred);
        const QFont chosen = fonts::monospaced(preferred);
        QCOMPARE(chosen.pixelSize(), 11);
        const QString unequal = unequalAdvances(chosen);
        QVERIFY2(unequal.isEmpty(), qPrintable(unequal));
    }

    void aMonospacedStartingFontIsKept()
    {
        // Underlining changes no advance, so it shows whether the starting font itself came back.
        QFont preferred = fonts::mono();
        // A size other than 11 makes the size check below prove that only the size was changed.
        preferred.setPixelSize(20);
        preferred.setUnderline(true);
        const QFont chosen = fonts::monospaced(preferred);
        QCOMPARE(chosen.family(), preferred.family());
        QVERIFY(chosen.underline());
        QCOMPARE(chosen.pixelSize(), 11);
    }

    void hiddenPanelScrollsNothingAndOpensAtTheTop()
    {
        WindowFixture fixture;
        sayOnWorker(fixture.host(), 1, 100);
        // The log must already hold all hundred lines before the panel is built, so that the panel
        // starts from a full log and sees no append.
        QTRY_COMPARE(fixture.inst().log().size(), 100);
        QVERIFY(!fixture.view().logPanel());

        fixture.view().setShowLog(true);
        LogPanel& panel = *fixture.view().logPanel();
        // A fixed wait gives any pending scroll time to happen. A QTRY check for 0 would pass at
        // once and prove nothing.
        QTest::qWait(50);
        QCOMPARE(panel.model()->rowCount(), 100);
        QCOMPARE(panel.list()->verticalScrollBar()->value(), 0);
        QCOMPARE(panel.model()->index(0).data().toString(), QStringLiteral("line 1"));

        // The first line added while the panel is shown changes the line count, and that is what
        // starts the scrolling to the end.
        fixture.host().say(QStringLiteral("line 101"));
        QTRY_VERIFY(atBottom(panel));
        QVERIFY(lastLineVisible(panel));
    }

    void everyNewLineScrollsToTheLast()
    {
        WindowFixture fixture;
        fixture.view().setShowLog(true);
        LogPanel& panel = *fixture.view().logPanel();
        for (int batch = 1; batch <= 3; ++batch) {
            // Both ends are included, so each batch adds 41 lines: 100 to 140, 200 to 240 and 300
            // to 340, for row counts of 41, 82 and 123.
            sayOnWorker(fixture.host(), batch * 100, batch * 100 + 40);
            QTRY_COMPARE(panel.model()->rowCount(), batch * 41);
            QTRY_VERIFY(lastLineVisible(panel));
            // Scrolling away makes the next batch bring the last line back by itself; otherwise a
            // view that was already at the bottom could hide a missing scroll.
            panel.list()->scrollToTop();
        }
    }

    void trimmedLogKeepsRowsInStepWithoutReloading()
    {
        WindowFixture fixture;
        fixture.view().setShowLog(true);
        LogPanel& panel = *fixture.view().logPanel();
        sayOnWorker(fixture.host(), 1, 4000);
        // 4000 lines are still kept whole; one more triggers the trim.
        QTRY_COMPARE(panel.model()->rowCount(), 4000);

        // The spies start after the first fill, so they count only what the trim and the later
        // batches cause.
        QSignalSpy resets(panel.model(), &LogModel::modelReset);
        QSignalSpy removals(panel.model(), &LogModel::rowsRemoved);
        QSignalSpy insertions(panel.model(), &LogModel::rowsInserted);
        fixture.host().say(QStringLiteral("line 4001"));
        QTRY_COMPARE(panel.model()->rowCount(), 3001);
        QCOMPARE(removals.count(), 1);
        // The signal's arguments are parent, first and last, so rows 0 to 999 leave in one
        // removal.
        QCOMPARE(removals[0][1].toInt(), 0);
        QCOMPARE(removals[0][2].toInt(), 999);
        QCOMPARE(insertions.count(), 1);
        // The new line arrives at row 3000, its index after the trim. Inserted before the removal
        // it would have been row 4000, so this also fixes the order of the two signals.
        QCOMPARE(insertions[0][1].toInt(), 3000);
        QCOMPARE(insertions[0][2].toInt(), 3000);
        QCOMPARE(panel.model()->index(0).data().toString(), QStringLiteral("line 1001"));
        QCOMPARE(panel.model()->index(3000).data().toString(), QStringLiteral("line 4001"));
        QTRY_VERIFY(atBottom(panel));

        // After every batch the rows are the log's lines, index for index.
        int batches = 0;
        int mismatches = 0;
        // The check runs at each changed signal and not just at the end, so a model that lags
        // behind for a moment is caught too. Mismatches are counted because a failing QCOMPARE
        // would only return from the lambda and let the test go on.
        connect(&fixture.inst(), &Installer::changed, this, [&] {
            ++batches;
            const QStringList& log = fixture.inst().log();
            // Comparing the size and both end lines is cheap enough for every batch and shows a
            // shift in either direction. With an empty log both sides give an empty string, since
            // value() accepts an index out of range and an invalid model index has no data.
            if (panel.model()->rowCount() != log.size()
                || panel.model()->index(0).data().toString() != log.value(0)
                || panel.model()->index(int(log.size()) - 1).data().toString() != log.value(log.size() - 1))
                ++mismatches;
        });
        sayOnWorker(fixture.host(), 4002, 9000);
        // The wait is for the last line's text and not for a row count, because trims make the
        // count go down as well as up.
        QTRY_COMPARE(panel.model()->index(panel.model()->rowCount() - 1).data().toString(), QStringLiteral("line 9000"));
        const QStringList& log = fixture.inst().log();
        QCOMPARE(panel.model()->rowCount(), log.size());
        // Once the log is at rest, every row is compared, which covers the middle that the check
        // per batch leaves out.
        for (int row = 0; row < log.size(); ++row)
            QCOMPARE(panel.model()->index(row).data().toString(), log[row]);
        QTRY_VERIFY(atBottom(panel));
        QCOMPARE(resets.count(), 0);
        // Without at least one batch, zero mismatches would mean that nothing was compared.
        QVERIFY(batches > 0);
        QCOMPARE(mismatches, 0);
    }

    // After a failure the log shows the line that shows its cause (or, with none, where the run
    // stopped), when it is shown and when it opens.
    void failureBringsItsLineIntoView_data()
    {
        QTest::addColumn<bool>("openAfter");
        // Counts back from the last line, so 0 would be the last line itself and 40 the one forty
        // lines above it.
        QTest::addColumn<int>("fromEnd"); // -1: no line shows the cause
        QTest::newRow("no line known, opened after the failure") << true << -1;
        QTest::newRow("no line known, shown and scrolled away") << false << -1;
        QTest::newRow("its line, opened after the failure") << true << 40;
        QTest::newRow("its line, shown and scrolled away") << false << 40;
    }

    void failureBringsItsLineIntoView()
    {
        QFETCH(bool, openAfter);
        QFETCH(int, fromEnd);
        WindowFixture fixture;
        fixture.publish(RunState { .running = true });
        if (!openAfter)
            fixture.view().setShowLog(true);
        sayOnWorker(fixture.host(), 1, 100);
        // The failure's line is counted from the end of the log, so all hundred lines must be in
        // before it is published, or 40 would point at a different line.
        QTRY_COMPARE(fixture.inst().log().size(), 100);
        if (!openAfter) {
            QTRY_VERIFY(atBottom(*fixture.view().logPanel()));
            // Leaves the bottom first, so that the failure itself has to move the view.
            fixture.view().logPanel()->list()->scrollToTop();
        }
        // A negative fromEnd becomes an empty optional, which is how a failure states that no line
        // shows its cause.
        fixture.publish(RunState { .failure = QStringLiteral("Couldn't download CMake"),
                                  .failureLine = fromEnd < 0 ? std::nullopt : std::optional(fromEnd) });
        if (openAfter)
            fixture.view().setShowLog(true);
        LogPanel& panel = *fixture.view().logPanel();
        if (fromEnd < 0) {
            QTRY_VERIFY(atBottom(panel));
            QVERIFY(lastLineVisible(panel));
            return;
        }
        // Picked out, so that the player sees which line it is, and in view with the lines around it.
        const QModelIndex cause = panel.model()->index(99 - fromEnd);
        QCOMPARE(cause.data().toString(), QStringLiteral("line 60"));
        QTRY_COMPARE(panel.list()->currentIndex(), cause);
        QVERIFY(panel.list()->selectionModel()->isSelected(cause));
        QTRY_VERIFY(panel.list()->viewport()->rect().contains(panel.list()->visualRect(cause)));
        // Forty rows lie below the cause, more than a panel 180 high can show, so a view at the
        // bottom would have missed it.
        QVERIFY(!atBottom(panel));
    }

    // The line that shows the cause is read whole: it wraps within the log's width, a long path
    // included, and is drawn to its last word; the other lines keep one row each.
    void causeLineWrapsWithinTheLog()
    {
        WindowFixture fixture;
        fixture.publish(RunState { .running = true });
        // The first part can wrap at its spaces. The repeated path has none and is 120 characters
        // long, so it must also break inside the path to stay within the width.
        const QString cause = QStringLiteral("fatal error: ") + QStringLiteral("the reason goes on and on, ").repeated(8)
            + QStringLiteral("/Volumes/Games/Quorvale/build/").repeated(4) + QStringLiteral("end");
        for (const QString& line : { QStringLiteral("before"), cause, QStringLiteral("after") })
            fixture.host().say(line);
        QTRY_COMPARE(fixture.inst().log().size(), 3);
        // Counted from the end, 0 is "after" and 1 is the long line, which is row 1 from the top
        // as well.
        fixture.publish(RunState { .failure = QStringLiteral("The build failed"), .failureLine = 1 });
        fixture.view().setShowLog(true);
        QListView* list = fixture.view().logPanel()->list();
        const QModelIndex row = list->model()->index(1, 0);
        QTRY_COMPARE(list->currentIndex(), row);

        // Laid out in the window, 596 wide less the scroll bar.
        QTRY_VERIFY(list->viewport()->width() > 500);
        const QFontMetrics metrics(list->font());
        const int width = list->viewport()->width();
        // Waits until the row has been measured again for the final width: taller than one line of
        // text, and ending inside the viewport.
        QTRY_VERIFY(list->visualRect(row).height() > metrics.lineSpacing() && list->visualRect(row).right() < width);
        const QRect shown = list->visualRect(row);
        // The least height the text can need, from its width on a single line. If that were 2464
        // and the viewport 580 wide, 2464 / 580 + 1 gives 5 lines. Breaking at words can only add
        // to this.
        QVERIFY(shown.height() >= (metrics.horizontalAdvance(cause) / width + 1) * metrics.lineSpacing());
        // Less than two lines high leaves room for padding but not for a second line of text.
        QVERIFY(list->visualRect(list->model()->index(0, 0)).height() < 2 * metrics.lineSpacing());
        QVERIFY(list->viewport()->rect().contains(shown));

        // Its last line is drawn: text on the row's own background.
        const QImage drawn = list->viewport()->grab().toImage();
        // The colour is sampled near the row's corner, because a selected row has a background of
        // its own that depends on the palette.
        const QColor background = drawn.pixelColor(shown.left() + 1, shown.bottom() - 1);
        int text = 0;
        // Only the band of the last text line is searched. The absolute difference in lightness
        // finds dark text on light as well as light text on dark, and the threshold of 60 ignores
        // slight shading.
        for (int y = shown.bottom() - metrics.lineSpacing(); y < shown.bottom(); ++y) {
            for (int x = shown.left(); x < shown.right(); ++x)
                text += qAbs(drawn.pixelColor(x, y).lightness() - background.lightness()) > 60 ? 1 : 0;
        }
        QVERIFY2(text > 0, qPrintable(background.name()));

        // A new run's lines are one row each again, laid out lazily.
        fixture.publish(RunState { .running = true });
        fixture.host().say(QStringLiteral("next"));
        // The row height may be shared again only when no wrapped line needs a taller one.
        QTRY_VERIFY(list->uniformItemSizes());
    }

    // A new run's lines are set off from the last run's by a line above its first one.
    void eachRunAfterTheFirstStartsBelowALine()
    {
        WindowFixture fixture;
        fixture.view().setShowLog(true);
        LogPanel& panel = *fixture.view().logPanel();
        const auto startsRun = [&panel](int row) {
            return panel.model()->index(row).data(LogModel::startsRunRole).toBool();
        };
        fixture.publish(RunState { .running = true });
        sayOnWorker(fixture.host(), 1, 10);
        // A run's lines reach the model before its ending does.
        QTRY_COMPARE(fixture.inst().log().size(), 10);
        fixture.publish(RunState { .failure = QStringLiteral("The build failed") });
        fixture.publish(RunState { .running = true });
        sayOnWorker(fixture.host(), 11, 20);
        QTRY_COMPARE(panel.model()->rowCount(), 20);
        QList<int> starts;
        for (int row = 0; row < 20; ++row) {
            if (startsRun(row))
                starts.append(row);
        }
        // Row 0 is not marked: the first run has nothing above it to be set off from.
        QCOMPARE(starts, QList<int> { 10 });
        QCOMPARE(panel.model()->index(10).data().toString(), QStringLiteral("line 11"));

        // The mark stays with its line as the oldest lines are dropped, and goes with it.
        sayOnWorker(fixture.host(), 21, 4001);
        QTRY_COMPARE(panel.model()->rowCount(), 3001);
        QVERIFY(!startsRun(0));
        // An empty state ends the run without a failure, so a mark does not depend on how the run
        // before it ended.
        fixture.publish(RunState {});
        fixture.publish(RunState { .running = true });
        sayOnWorker(fixture.host(), 4002, 4002);
        QTRY_COMPARE(panel.model()->rowCount(), 3002);
        QVERIFY(startsRun(3001));
        QVERIFY(!startsRun(3000));
        sayOnWorker(fixture.host(), 4003, 5001);
        // 999 more lines make 3002 + 999 = 4001, so another 1000 rows go. The first line then
        // moves from 1001 to 2001, and the mark from row 3001 to 2001.
        QTRY_COMPARE(panel.model()->index(0).data().toString(), QStringLiteral("line 2001"));
        QVERIFY(startsRun(2001));
        QCOMPARE(panel.model()->index(2001).data().toString(), QStringLiteral("line 4002"));
    }

    void selectedLinesAreCopied()
    {
        WindowFixture fixture;
        for (const char* line : { "a", "b", "c", "d" })
            fixture.host().say(QString::fromLatin1(line));
        fixture.view().setShowLog(true);
        LogPanel& panel = *fixture.view().logPanel();
        QTRY_COMPARE(panel.model()->rowCount(), 4);
        QItemSelectionModel* selection = panel.list()->selectionModel();
        // Row 2 is selected before row 1, so the expected text shows that lines are joined in the
        // order of the log and not in the order of selection.
        selection->select(panel.model()->index(2), QItemSelectionModel::Select);
        selection->select(panel.model()->index(1), QItemSelectionModel::Select);
        QCOMPARE(panel.selectedText(), QStringLiteral("b\nc"));

        // Emptied first, so that text left from before cannot pass for a copy.
        QGuiApplication::clipboard()->clear();
        panel.list()->setFocus();
        // QKeySequence::Copy stands for the platform's own shortcut, so the test does not depend
        // on one modifier key.
        QTest::keySequence(panel.list(), QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("b\nc"));
    }
};

// Creates the QApplication that the widgets need and runs the slots. The moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(WindowLogTest)
#include "window_log_test.moc"
