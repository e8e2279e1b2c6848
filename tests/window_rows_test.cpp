// The rows of the window: folders shown with "~" and shortened in the middle, the game
// button's crimson while the game is wanted, the help link, and each checklist row's icon,
// spinner, title weight, detail lines and progress bar.
#include "support/QuietSettings.h"
#include "support/TempHome.h"
#include "support/WindowFixture.h"
#include "engine/RunHost.h"
#include "ui/Checklist.h"
#include "ui/Colors.h"
#include "ui/ElidedLabel.h"
#include "ui/FolderBox.h"
#include "ui/FolderRow.h"
#include "ui/LinkLabel.h"
#include "ui/Spinner.h"
#include "ui/StateIcon.h"
#include "ui/StepRow.h"
#include "ui/WrappedLabel.h"

#include <QAccessible>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

// Puts the installer into a state and reads back what the folder rows and checklist rows display.
// Folder changes and published states are read straight after the call, while step changes sent
// through the host and the end of the game search are awaited with the QTRY macros. One search
// test pairs an Installer with a bare FolderBox, and the last two tests lay out text in a
// WrappedLabel of their own, with no window. Registering Step::State lets it be a column of test
// data.
Q_DECLARE_METATYPE(Step::State)

class WindowRowsTest : public QObject {
    Q_OBJECT

private slots:
    void helpLinkOnlyWhileNoGameFolderIsKnown()
    {
        WindowFixture fixture;
        FolderBox* folders = fixture.view().folders();
        // The search in the empty home finds nothing, and the row says so once it has ended.
        QTRY_VERIFY(!fixture.inst().searchingGame());
        QVERIFY(folders->helpLink()->isVisible());
        QCOMPARE(folders->gameRow()->value()->text(), QStringLiteral("not found on this Mac: choose its folder"));

        const QString game = fixture.home.make(QStringLiteral("Games/VORNHOLM Steam Edition"));
        // The link and the row's text are checked right after this call, with no event loop in
        // between, so the box has to follow the change at once.
        fixture.inst().setGameDir(game);
        QVERIFY(!folders->helpLink()->isVisible());
        QCOMPARE(folders->gameRow()->value()->text(), QStringLiteral("~/Games/VORNHOLM Steam Edition"));
    }

    // The game row says "not found yet" only while the search goes on.
    void gameRowSaysWhatTheSearchFound_data()
    {
        QTest::addColumn<bool>("gameThere");
        QTest::addColumn<QString>("found");
        QTest::newRow("nothing found") << false << "not found on this Mac: choose its folder";
        QTest::newRow("found") << true << "~/VORNHOLM";
    }
    void gameRowSaysWhatTheSearchFound()
    {
        QFETCH(bool, gameThere);
        QFETCH(QString, found);
        TempHome home;
        if (gameThere) {
            // This file and the data folder below are enough for the search to accept the game.
            // The row then names the outer VORNHOLM folder, not the one inside it.
            home.write(QStringLiteral("VORNHOLM/vornholm/resources/vornholm_1.02/vornholm_en"));
            home.make(QStringLiteral("VORNHOLM/vornholm/workingdir/data"));
        }
        // The search is put off and started by hand below, once the box exists, so that the row
        // can be read while it is still going on. The game's files have to be in place before
        // that.
        Installer inst(quietSettings(home.path() + QStringLiteral("/stand-ins")), nullptr, Installer::GameSearch::later);
        FolderBox box;
        inst.searchGameLater();
        // The box is not tied to this installer and shows a new state only when refreshed: once
        // during the search, and once more after it.
        box.refresh(inst);
        QCOMPARE(box.gameRow()->value()->text(), QStringLiteral("not found yet"));
        QTRY_VERIFY(!inst.searchingGame());
        box.refresh(inst);
        QCOMPARE(box.gameRow()->value()->text(), found);
        // The box is never shown, so isVisible() would be false either way. isVisibleTo() tells
        // whether the link would appear if the box were shown.
        QCOMPARE(box.helpLink()->isVisibleTo(&box), !gameThere);
    }

    void helpLinkOpensTheHelpPage_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a click") << "click" << true;
        QTest::newRow("Space while it has the focus") << "space" << true;
        QTest::newRow("a screen reader's press") << "reader" << true;
        QTest::newRow("pressed, then released outside") << "dragged away" << false;
    }
    void helpLinkOpensTheHelpPage()
    {
        QFETCH(QString, how);
        QFETCH(bool, opens);
        WindowFixture fixture;
        // The link is offered only while no game folder is known.
        fixture.inst().setGameDir(std::nullopt);
        LinkLabel* link = fixture.view().folders()->helpLink();
        QCOMPARE(link->text(), QStringLiteral("How to get the game files (do this first)"));
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window()));
        if (how == "click") {
            QTest::mouseClick(link, Qt::LeftButton);
        } else if (how == "space") {
            link->setFocus();
            QTest::keyClick(link, Qt::Key_Space);
        } else if (how == "reader") {
            QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(link);
            QCOMPARE(reader->role(), QAccessible::Link);
            QCOMPARE(reader->text(QAccessible::Name), link->text());
            // A reader calls the accessible action directly and sends no mouse or key event, so
            // this path can break while the other two still work.
            reader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else {
            QTest::mousePress(link, Qt::LeftButton);
            // The point is in the link's own coordinates, so (-5, -5) lies just outside its top
            // left corner. Letting go there must cancel the press, as it does on a button.
            QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-5, -5));
        }
        // Comparing the whole list also catches a press that opens the page twice.
        const QList<QUrl> expected = opens ? QList<QUrl> { QUrl(fixture.inst().settings.helpURL) } : QList<QUrl> {};
        QCOMPARE(fixture.dialogs.opened, expected);
        // The comparison above would hold for any helpURL; this one makes sure that it leads to
        // the section on the game files.
        QVERIFY(fixture.inst().settings.helpURL.endsWith(QStringLiteral("#first-your-game-files")));
    }

    void foldersShownWithTheHomeAsTilde_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("shown");
        QTest::newRow("inside the home folder") << "/Games/Vornholm" << "~/Games/Vornholm";
        // Two empty columns stand for a fixed path outside the home, which must be shown
        // unchanged.
        QTest::newRow("outside the home folder") << "" << "";
        // Only the leading folders are the home; its path further on is a name like any other.
        QTest::newRow("the home folder twice") << "/backup{home}/Quorvale" << "~/backup{home}/Quorvale";
    }
    void foldersShownWithTheHomeAsTilde()
    {
        QFETCH(QString, relative);
        QFETCH(QString, shown);
        WindowFixture fixture;
        const QString home = fixture.home.path();
        // With a home of /tmp/h, "/backup{home}/Quorvale" becomes /tmp/h/backup/tmp/h/Quorvale,
        // and the text expected is ~/backup/tmp/h/Quorvale. Replacing each occurrence of the home
        // would wrongly give ~/backup~/Quorvale.
        const QString path = relative.isEmpty() ? QStringLiteral("/srv/quorvale/work")
                                                : home + QString(relative).replace(QStringLiteral("{home}"), home);
        if (shown.isEmpty())
            shown = path;
        shown.replace(QStringLiteral("{home}"), home);
        fixture.inst().setWorkDir(path);
        QCOMPARE(fixture.view().folders()->workRow()->value()->text(), shown);
    }

    void longPathIsShortenedInTheMiddle()
    {
        WindowFixture fixture;
        // Long enough not to fit the row even with the home written as "~".
        const QString path = fixture.home.path() + QStringLiteral("/Library/Application Support/CrossOver/Bottles/")
                             + QString(20, QLatin1Char('x'))
                             + QStringLiteral("/drive_c/Program Files (x86)/Steam/steamapps/common/VORNHOLM Steam Edition");
        // Taken before the folder is set, since a label asking for room for its full text could
        // widen the window instead of shortening the path.
        const int before = fixture.window().width();
        fixture.inst().setGameDir(path);
        ElidedLabel* value = fixture.view().folders()->gameRow()->value();
        const QString shown = value->shownText();
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY(shown.startsWith(QStringLiteral("~/Library")));
        QVERIFY(shown.endsWith(QStringLiteral("VORNHOLM Steam Edition")));
        // Measured in the label's own font: the shortened text has to fit the width the label
        // really has.
        QVERIFY(value->fontMetrics().horizontalAdvance(shown) <= value->width());
        QCOMPARE(fixture.window().width(), before);
    }

    void gameButtonTurnsCrimsonWhileTheGameIsWanted()
    {
        WindowFixture fixture;
        FolderRow* game = fixture.view().folders()->gameRow();
        QVERIFY(!game->highlighted());
        // Kept to check at the end that the button gets back exactly the style it had.
        const QString plain = game->button()->styleSheet();
        fixture.publish(RunState { .running = true, .needGame = true });
        QVERIFY(game->highlighted());
        // A run is on, yet the button must work, because the run is asking for the game's folder.
        QVERIFY(game->button()->isEnabled());
        QVERIFY(game->button()->styleSheet() != plain);
        QVERIFY(game->button()->styleSheet().contains(colors::css(colors::crimson())));
        // The run goes on and only needGame is dropped, so the crimson follows that field and not
        // the run.
        fixture.publish(RunState { .running = true });
        QVERIFY(!game->highlighted());
        QCOMPARE(game->button()->styleSheet(), plain);
    }

    void stepRowShowsItsState_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<Step::State>("state");
        QTest::addColumn<bool>("spinner");
        QTest::addColumn<bool>("semibold");
        QTest::addColumn<bool>("progress");
        QTest::newRow("waiting") << 0 << Step::State::waiting << false << false << false;
        QTest::newRow("running") << 2 << Step::State::running << true << true << false;
        // Step 5 is the build. Beside the running step 2 and the finished build, this row shows
        // that the bar needs both: the build step, and that it is running.
        QTest::newRow("running build") << 5 << Step::State::running << true << true << true;
        QTest::newRow("build done") << 5 << Step::State::done << false << false << false;
        QTest::newRow("failed") << 4 << Step::State::failed << false << false << false;
        QTest::newRow("skipped") << 1 << Step::State::skipped << false << false << false;
    }
    void stepRowShowsItsState()
    {
        QFETCH(int, index);
        QFETCH(Step::State, state);
        QFETCH(bool, spinner);
        QFETCH(bool, semibold);
        QFETCH(bool, progress);
        WindowFixture fixture;
        fixture.publish(RunState { .running = true, .buildPart = 0.375 });
        fixture.host().set(StepId(index), state, QStringLiteral("detail"));
        StepRow* row = fixture.view().checklist()->rows()[index];
        // The host's change arrives later. Waiting for the detail text means the checks below read
        // the updated row, even where the state is the same as before.
        QTRY_COMPARE(row->detail()->text(), QStringLiteral("detail"));
        QCOMPARE(row->icon()->state(), state);
        QCOMPARE(row->spinner()->isVisible(), spinner);
        // Spinner and icon take turns: exactly one of them is visible, though the icon keeps the
        // state while hidden.
        QCOMPARE(row->icon()->isVisible(), !spinner);
        QCOMPARE(row->title()->font().weight() == QFont::DemiBold, semibold);
        QCOMPARE(row->progress()->isVisible(), progress);
        // Holds in each data row, also where the bar is hidden: a buildPart of 0.375 becomes 375,
        // so the bar counts in thousandths.
        QCOMPARE(row->progress()->value(), 375);
        if (progress)
            QCOMPARE(row->progress()->width(), 360);
    }

    void detailTakesAtMostTwoLines_data()
    {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("short") << "cmake" << 1;
        // 36 characters repeated 12 times make 432, too many for two lines, so the text has to be
        // cut.
        QTest::newRow("long") << QStringLiteral("phase 3 of 8: translating functions ").repeated(12) << 2;
    }
    void detailTakesAtMostTwoLines()
    {
        QFETCH(QString, detail);
        QFETCH(int, lines);
        WindowFixture fixture;
        fixture.host().set(StepId(5), Step::State::running, detail);
        WrappedLabel* label = fixture.view().checklist()->rows()[5]->detail();
        // text() still returns the whole detail; the cut to two lines shows only in linesFor().
        QTRY_COMPARE(label->text(), detail);
        // An empty detail hides its label.
        QCOMPARE(label->isVisible(), lines > 0);
        if (lines == 0)
            return;
        const QStringList shown = label->linesFor(label->width());
        QCOMPARE(shown.size(), lines);
        // The height follows the lines actually shown, so a short detail does not reserve room for
        // a second one.
        QCOMPARE(label->height(), lines * label->fontMetrics().lineSpacing());
        // Works both ways: the cut text must end in an ellipsis, and the one that fits must not.
        QCOMPARE(shown.last().endsWith(QChar(0x2026)), lines == 2);
    }

    // The lines are kept per width; each change of what they depend on lays them out anew.
    void wrappedTextFollowsItsTextFontAndLineLimit()
    {
        const QString longText = QStringLiteral("the game's code is translated function by function ").repeated(4);
        WrappedLabel label;
        QFont font = label.font();
        // A fixed pixel size keeps the wrapping independent of the system's default font size.
        font.setPixelSize(12);
        label.setFont(font);
        label.setText(longText);
        const int width = 200;
        const QStringList before = label.linesFor(width);
        // More than two lines are needed here, or the limit of two set further down would cut
        // nothing.
        QVERIFY(before.size() > 2);
        // Asking again at the same width must give the same lines as the first time.
        QCOMPARE(label.linesFor(width), before);

        // The width stays at 200 throughout, so lines kept from the long text would show up here
        // if the new text did not discard them.
        label.setText(QStringLiteral("cmake"));
        QCOMPARE(label.linesFor(width), QStringList { QStringLiteral("cmake") });

        label.setText(longText);
        // The long text is back and only the font has changed; at twice the size it needs more
        // lines than before.
        font.setPixelSize(24);
        label.setFont(font);
        QVERIFY(label.linesFor(width).size() > before.size());

        // Text, font and width stay as they were, so only the new limit can shorten the result.
        label.setMaxLines(2);
        const QStringList limited = label.linesFor(width);
        QCOMPARE(limited.size(), 2);
        QVERIFY(limited.last().endsWith(QChar(0x2026)));
    }

    // At every width where the text wraps, "20–40" stays whole on one line, in either language.
    void numberRangesAreNeverBroken_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << "Leave it running, with the Mac plugged in. The first time takes 20–40 minutes.";
        // Thai puts no spaces between words, so its possible line breaks fall differently from the
        // English ones.
        QTest::newRow("Thai") << "ปล่อยให้ทำงานไปได้เลย Mac ควรต่อสายชาร์จไว้ ครั้งแรกใช้เวลา 20–40 นาที";
    }

    void numberRangesAreNeverBroken()
    {
        QFETCH(QString, text);
        WrappedLabel label;
        label.setText(text);
        const int whole = label.sizeHint().width();
        int wrapped = 0;
        // Goes down one pixel at a time from the unwrapped width to just above a quarter of it, so
        // that the possible break passes over every part of the range.
        for (int width = whole; width > whole / 4; --width) {
            const QStringList lines = label.linesFor(width);
            wrapped += lines.size() > 1;
            // filter() keeps the lines that contain the whole range. Broken into "20–" and "40
            // minutes.", neither line would match and the count would be 0.
            QVERIFY2(lines.filter(QStringLiteral("20–40")).size() == 1,
                     qPrintable(QStringLiteral("at %1: %2").arg(width).arg(lines.join(QLatin1Char('|')))));
        }
        // Without this the test would also pass if the text never wrapped at all.
        QVERIFY(wrapped > 0);
        // Whatever holds the range together during layout must not show up in the label's own
        // text.
        QCOMPARE(label.text(), text);
    }
};

QTEST_MAIN(WindowRowsTest)
#include "window_rows_test.moc"
