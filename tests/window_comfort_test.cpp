// The window's help through a long build: the time left on the build row, the next step under
// a failure, calling the user back when a run ends out of sight, and what screen readers and
// the keyboard reach.
#include "support/InThai.h"
#include "support/InstallerProbe.h"
#include "support/WindowFixture.h"
#include "engine/RunHost.h"
#include "ui/ActionBar.h"
#include "ui/Checklist.h"
#include "ui/FolderBox.h"
#include "ui/FolderRow.h"
#include "ui/LinkLabel.h"
#include "ui/LogPanel.h"
#include "ui/StateIcon.h"
#include "ui/StepRow.h"
#include "ui/WrappedLabel.h"

#include <QAccessible>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

QAccessibleInterface* readerOf(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString spoken(QObject* object)
{
    QAccessibleInterface* reader = readerOf(object);
    return reader ? reader->text(QAccessible::Name) : QString();
}

void buildRunning(WindowFixture& fixture, const QString& detail, BuildClock::duration left)
{
    RunState state;
    state.running = true;
    state.buildPart = 0.25;
    state.buildEstimate = BuildEstimate { 3, BuildClock::now() + left, 0 };
    InstallerProbe::publish(fixture.inst(), state);
    fixture.host().set(StepId(5), Step::State::running, detail);
}

}

class WindowComfortTest : public QObject {
    Q_OBJECT

private slots:
    void buildRowShowsTheTimeLeft_data()
    {
        QTest::addColumn<bool>("inThai");
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<QString>("detail");
        QTest::newRow("English") << false << 750 << "3/8 · your game files · about 13 min left";
        QTest::newRow("Thai") << true << 750 << "3/8 · your game files · อีกราว 13 นาที";
        QTest::newRow("English, running late") << false << -300 << "3/8 · your game files · taking longer than usual";
        QTest::newRow("Thai, running late") << true << -300 << "3/8 · your game files · ใช้เวลานานกว่าปกติ";
    }

    void buildRowShowsTheTimeLeft()
    {
        QFETCH(bool, inThai);
        QFETCH(int, secondsLeft);
        QFETCH(QString, detail);
        std::optional<InThai> language;
        if (inThai)
            language.emplace();
        WindowFixture fixture;
        buildRunning(fixture, "3/8 · your game files", std::chrono::seconds(secondsLeft));
        StepRow* row = fixture.view().checklist()->rows().at(5);
        QTRY_COMPARE(row->detail()->text(), detail);
        QVERIFY(row->detail()->isVisible());
        QVERIFY(spoken(row).endsWith(detail));
        QVERIFY(spoken(row).startsWith(fixture.inst().steps().at(5).title + ": "));
    }

    void lateBuildSaysSoAndOtherRowsShowNoTime()
    {
        WindowFixture fixture;
        buildRunning(fixture, {}, -5min);
        const QList<StepRow*>& rows = fixture.view().checklist()->rows();
        QTRY_COMPARE(rows.at(5)->detail()->text(), QStringLiteral("taking longer than usual"));
        fixture.host().set(StepId(4), Step::State::running, "Updating");
        QTRY_COMPARE(rows.at(4)->detail()->text(), QStringLiteral("Updating"));
    }

    void failureShowsItsNextStep()
    {
        WindowFixture fixture;
        RunState state;
        state.failure = "Download failed: https://x/";
        state.failureHint = "Check the internet connection (and any proxy or firewall), then try again.";
        InstallerProbe::publish(fixture.inst(), state);
        WrappedLabel* next = fixture.view().nextStepLine();
        QVERIFY(next->isVisible());
        QCOMPARE(next->text(), *state.failureHint);
        QCOMPARE(spoken(next), *state.failureHint);

        state.failureHint.reset();
        InstallerProbe::publish(fixture.inst(), state);
        QVERIFY(!next->isVisible());
    }

    void endOutOfSightCallsTheUserBack_data()
    {
        QTest::addColumn<std::optional<QString>>("failure");
        QTest::addColumn<QString>("notice");
        QTest::newRow("ready") << std::optional<QString>() << "Quorvale is ready";
        QTest::newRow("failed") << std::optional<QString>("The build failed\nsecond line") << "The build failed";
    }

    // Another application in front; the window itself stays the active one of its application.
    void endOutOfSightCallsTheUserBack()
    {
        QFETCH(std::optional<QString>, failure);
        QFETCH(QString, notice);
        WindowFixture fixture;
        fixture.window().activateWindow();
        QTRY_VERIFY(fixture.window().isActiveWindow());
        InstallerProbe::publish(fixture.inst(), RunState { .running = true });
        fixture.dialogs.front = false;
        InstallerProbe::publish(fixture.inst(), RunState { .finished = !failure, .failure = failure });
        QCOMPARE(fixture.dialogs.callBacks, QStringList { notice });
    }

    // The application in front, whichever of its windows has the keyboard: an alert of its own
    // takes it from the main window, and the user is there all the same.
    void endInFrontCallsNobody_data()
    {
        QTest::addColumn<bool>("alertOpen");
        QTest::newRow("the window active") << false;
        QTest::newRow("an alert active") << true;
    }

    void endInFrontCallsNobody()
    {
        QFETCH(bool, alertOpen);
        WindowFixture fixture;
        QWidget alert;
        if (alertOpen) {
            alert.show();
            alert.activateWindow();
            QTRY_VERIFY(!fixture.window().isActiveWindow());
        } else {
            fixture.window().activateWindow();
            QTRY_VERIFY(fixture.window().isActiveWindow());
        }
        InstallerProbe::publish(fixture.inst(), RunState { .running = true });
        InstallerProbe::publish(fixture.inst(), RunState { .finished = true });
        QCOMPARE(fixture.dialogs.callBacks, QStringList());
    }

    void aRunIsBusyUntilItEnds_data()
    {
        QTest::addColumn<std::optional<QString>>("failure");
        QTest::newRow("ready") << std::optional<QString>();
        QTest::newRow("failed") << std::optional<QString>("The build failed");
    }

    void aRunIsBusyUntilItEnds()
    {
        QFETCH(std::optional<QString>, failure);
        WindowFixture fixture;
        QCOMPARE(fixture.dialogs.busy, QList<bool>());
        InstallerProbe::publish(fixture.inst(), RunState { .running = true });
        QCOMPARE(fixture.dialogs.busy, QList<bool> { true });
        // Progress within the run changes nothing.
        InstallerProbe::publish(fixture.inst(), RunState { .running = true, .buildPart = 0.5 });
        fixture.host().set(StepId(5), Step::State::running, "Phase 4/8");
        QTRY_COMPARE(fixture.view().checklist()->rows().at(5)->detail()->text(), QStringLiteral("Phase 4/8"));
        QCOMPARE(fixture.dialogs.busy, QList<bool> { true });
        InstallerProbe::publish(fixture.inst(), RunState { .finished = !failure, .failure = failure });
        QCOMPARE(fixture.dialogs.busy, (QList<bool> { true, false }));
        // The next run holds it again.
        InstallerProbe::publish(fixture.inst(), RunState { .running = true });
        QCOMPARE(fixture.dialogs.busy, (QList<bool> { true, false, true }));
    }

    void permissionIsAskedOnTheFirstInstallOnly()
    {
        WindowFixture fixture;
        QCOMPARE(fixture.dialogs.notifyAsked, 0);
        QPushButton* install = fixture.view().actions()->mainButton();
        install->click();
        QCOMPARE(fixture.dialogs.notifyAsked, 1);
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.inst().running(), 30000);
        install->click();
        QCOMPARE(fixture.dialogs.notifyAsked, 1);
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.inst().running(), 30000);
    }

    void rowsAndIconsAreNamed()
    {
        WindowFixture fixture;
        fixture.host().set(StepId(2), Step::State::done);
        StepRow* row = fixture.view().checklist()->rows().at(2);
        QTRY_COMPARE(spoken(row), QStringLiteral("Build tools (cmake, ninja, Python): done"));
        QCOMPARE(spoken(row->icon()), QStringLiteral("done"));
        QCOMPARE(readerOf(row->title())->role(), QAccessible::StaticText);
        QCOMPARE(spoken(row->title()), QStringLiteral("Build tools (cmake, ninja, Python)"));
        for (StepRow* each : fixture.view().checklist()->rows())
            QVERIFY(!spoken(each->icon()).isEmpty());
    }

    void progressBarReadsItsValue()
    {
        WindowFixture fixture;
        buildRunning(fixture, "3/8 · your game files", 10min);
        QProgressBar* bar = fixture.view().checklist()->rows().at(5)->progress();
        QTRY_VERIFY(bar->isVisible());
        QAccessibleValueInterface* value = readerOf(bar)->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toDouble() / value->maximumValue().toDouble(), 0.25);
        QCOMPARE(spoken(bar), QStringLiteral("Build progress"));
    }

    void logIsReadLineByLine()
    {
        WindowFixture fixture;
        fixture.host().say("first line");
        fixture.host().say("second line");
        fixture.view().setShowLog(true);
        QTRY_COMPARE(fixture.inst().log().size(), 2);
        QAccessibleInterface* list = readerOf(fixture.view().logPanel()->list());
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("log"));
        QStringList read;
        for (int i = 0; i < list->childCount(); ++i)
            read.append(list->child(i)->text(QAccessible::Name));
        QVERIFY2(read.contains("first line") && read.contains("second line"), qPrintable(read.join('|')));
    }

    void tabFollowsTheVisualOrder()
    {
        WindowFixture fixture;
        InstallerView& view = fixture.view();
        fixture.host().say("a line");
        view.setShowLog(true);
        QTRY_VERIFY(view.actions()->saveButton()->isVisible());
        QList<QWidget*> expected;
        expected << view.folders()->gameRow()->findChild<QPushButton*>()
                 << view.folders()->workRow()->findChild<QPushButton*>() << view.folders()->helpLink()
                 << view.actions()->logButton() << view.actions()->saveButton() << view.actions()->mainButton()
                 << view.logPanel()->list();
        QList<QWidget*> reached;
        QWidget* next = &view;
        for (int i = 0; i < 200; ++i) {
            next = next->nextInFocusChain();
            if (next == &view)
                break;
            if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(&view) && next->isEnabled())
                reached.append(next);
        }
        QCOMPARE(reached, expected);
    }
};

QTEST_MAIN(WindowComfortTest)
#include "window_comfort_test.moc"
