// The window as a whole for each state of the engine: the main button, the folder rows'
// availability, the failure line, the save button and the running note; the window's launch,
// its size following its content, Return, and opening the installed app.
#include "support/InThai.h"
#include "support/WindowFixture.h"
#include "engine/RunHost.h"
#include "ui/ActionBar.h"
#include "ui/ElidedLabel.h"
#include "ui/FolderBox.h"
#include "ui/FolderRow.h"
#include "ui/LinkLabel.h"
#include "ui/LogPanel.h"
#include "ui/WrappedLabel.h"

#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

// Puts a window into one state of the engine at a time and checks what its widgets then show. A
// test normally builds a WindowFixture on a temporary home, hands it a RunState with publish, and
// reads the widgets through the view, so a running or failed window can be seen without a run.
// Where pressing the main button does start a run, the test stops it before its fixture goes.
// Plain checks are for what changes at once, QTRY checks for what needs the event loop.
class WindowViewTest : public QObject {
    Q_OBJECT

private slots:
    void launchShowsTheGameFoundOnceTheWindowIsUpAndStartsNothing()
    {
        // The temporary home is known only inside the fixture's set-up callback, so the callback
        // hands the game folder out through this variable for the comparison below.
        QString game;
        WindowFixture fixture([&game](const TempHome& home) {
            game = home.make(QStringLiteral("VORNHOLM"));
            home.make(QStringLiteral("VORNHOLM/vornholm/resources/vornholm_1.02/vornholm_en"));
            home.make(QStringLiteral("VORNHOLM/vornholm/workingdir/data"));
        });
        QVERIFY(fixture.window().isVisible());
        // Looked for once the window is up.
        QTRY_COMPARE(fixture.inst().gameDir(), std::optional(game));
        QCOMPARE(fixture.window().windowTitle(), QStringLiteral("Quorvale Installer"));
        QCOMPARE(fixture.view().folders()->gameRow()->value()->text(), QStringLiteral("~/VORNHOLM"));
        QCOMPARE(fixture.view().folders()->workRow()->value()->text(), QStringLiteral("~/Quorvale"));
        QVERIFY(!fixture.view().folders()->helpLink()->isVisible());
        // A run started by itself would come from the event loop, so it gets 100 ms to show up
        // before the checks that nothing did.
        QTest::qWait(100);
        QVERIFY(!fixture.inst().running());
        for (const Step& step : fixture.inst().steps())
            QCOMPARE(step.state, Step::State::waiting);
    }

    void windowIsBuiltWhenTheEventLoopStarts()
    {
        TempHome home;
        ScriptedDialogs dialogs;
        AppDelegate delegate(dialogs, quietSettings(home.path()));
        // The constructor must leave the window unmade; the wait below runs the event loop, which
        // makes it.
        QVERIFY(!delegate.window());
        QTRY_VERIFY(delegate.window() && delegate.window()->isVisible());
        const QRect screen = delegate.window()->screen()->availableGeometry();
        const QPoint offCentre = delegate.window()->frameGeometry().center() - screen.center();
        // Integer centres round, so one pixel of difference is allowed: a screen 1440 wide from 0
        // has its centre at 719, and a frame 641 wide starting at 400 has it at 720.
        QVERIFY(qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1);
    }

    void mainButtonAndRowsFollowTheRunState_data()
    {
        // The first four columns go into the RunState; the last four are what the window must show
        // for it.
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("buttonEnabled");
        QTest::addColumn<bool>("workEnabled");
        QTest::addColumn<bool>("note");

        QTest::newRow("idle, never run") << false << false << QString() << false << "Install" << true << true << false;
        QTest::newRow("running") << true << false << QString() << false << "Installing…" << false << false << true;
        QTest::newRow("failed") << false << false << "Not enough free space" << false << "Try again" << true << true
                                << false;
        QTest::newRow("finished with the app") << false << true << QString() << true << "Open Quorvale" << true << true
                                               << false;
        // Finishing is not enough to offer Open: with no installed app, ActionBar falls through to
        // Install.
        QTest::newRow("finished without the app") << false << true << QString() << false << "Install" << true << true
                                                  << false;
    }
    void mainButtonAndRowsFollowTheRunState()
    {
        QFETCH(bool, running);
        QFETCH(bool, finished);
        QFETCH(QString, failure);
        QFETCH(bool, installed);
        WindowFixture fixture;
        RunState state;
        state.running = running;
        state.finished = finished;
        // An empty column means no failure, so the field stays unset. ActionBar asks only whether
        // there is a failure, so an empty text set here would already give Try again.
        if (!failure.isEmpty())
            state.failure = failure;
        if (installed)
            state.installedApp = fixture.home.make(QStringLiteral("Applications/Quorvale.app"));
        fixture.publish(state);

        InstallerView& view = fixture.view();
        QPushButton* main = view.actions()->mainButton();
        QTEST(main->text(), "button");
        QTEST(main->isEnabled(), "buttonEnabled");
        QTEST(view.folders()->workRow()->isEnabled(), "workEnabled");
        // The game row has no column because it stays enabled in every state, even during a run,
        // when the work row is locked.
        QVERIFY(view.folders()->gameRow()->isEnabled());
        QVERIFY(view.folders()->gameRow()->button()->isEnabled());
        QTEST(view.runningNote()->isVisible(), "note");
        QCOMPARE(view.failureLine()->isVisible(), !failure.isEmpty());
        QCOMPARE(view.failureLine()->text(), failure);
        // The negation binds before the comparison: the button has an icon exactly when it opens
        // the app.
        QVERIFY(!main->icon().isNull() == (finished && installed));
        QVERIFY(view.actions()->logButton()->isEnabled());
    }

    void mainButtonInThai()
    {
        // Must come before the fixture: the save button, for one, takes its text in its
        // constructor and would stay in English.
        InThai language;
        WindowFixture fixture;
        QPushButton* main = fixture.view().actions()->mainButton();
        QCOMPARE(main->text(), QStringLiteral("ติดตั้ง"));
        fixture.publish(RunState { .running = true });
        QCOMPARE(main->text(), QStringLiteral("กำลังติดตั้ง…"));
        fixture.publish(RunState { .failure = QStringLiteral("x") });
        QCOMPARE(main->text(), QStringLiteral("ลองอีกครั้ง"));
        // Any path will do, since the button looks only at whether there is one and is not clicked
        // here.
        fixture.publish(RunState { .finished = true, .installedApp = QStringLiteral("/a") });
        QCOMPARE(main->text(), QStringLiteral("เปิด Quorvale"));
        QCOMPARE(fixture.window().windowTitle(), QStringLiteral("ตัวติดตั้ง Quorvale"));
    }

    void tryAgainClearsTheFailureLine()
    {
        WindowFixture fixture;
        fixture.publish(RunState { .failure = QStringLiteral("The build failed") });
        QVERIFY(fixture.view().failureLine()->isVisible());
        fixture.view().actions()->mainButton()->click();
        QVERIFY(fixture.inst().running());
        QVERIFY(!fixture.view().failureLine()->isVisible());
        QCOMPARE(fixture.view().actions()->mainButton()->text(), QStringLiteral("Installing…"));
        // The click started a run, which a published state does not, so it has to be stopped here.
        fixture.inst().stop();
    }

    void saveButtonOnlyWithLogLines()
    {
        WindowFixture fixture;
        QPushButton* save = fixture.view().actions()->saveButton();
        QVERIFY(!save->isVisible());
        // The line comes in through the host, not through publish, so the button is waited for.
        fixture.host().say(QStringLiteral("cloning"));
        QTRY_VERIFY(save->isVisible());
        QCOMPARE(save->text(), QStringLiteral("Save the log…"));
    }

    void windowIsFixedAt640AndFollowsItsContent()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        QCOMPARE(window.width(), 640);
        // Equal limits are what keep the user from resizing the window.
        QCOMPARE(window.minimumSize(), window.maximumSize());
        const int idle = window.height();

        fixture.publish(RunState { .running = true });
        QTRY_VERIFY(window.height() > idle);
        const int running = window.height();
        fixture.view().setShowLog(true);
        // The log must add exactly 196 pixels and move nothing else: a running height of 500 would
        // become 696.
        QTRY_COMPARE(window.height(), running + 180 + 16);
        fixture.view().setShowLog(false);
        QTRY_COMPARE(window.height(), running);
        fixture.publish(RunState { .failure = QStringLiteral("The build failed") });
        // The running note goes as the failure line comes, so only a change is asked for, not a
        // direction.
        QTRY_VERIFY(window.height() != running);
        fixture.publish(RunState {});
        // Back at the first height, so no state before it has left space behind.
        QTRY_COMPARE(window.height(), idle);
        QCOMPARE(window.width(), 640);
    }

    // Centred at its first height, the window would grow past the bottom of the screen.
    void windowMovesUpAsItGrows()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        const QRect room = window.screen()->availableGeometry();
        // Taken before anything grows. The screen must be short enough for the grown window to
        // pass its bottom edge from here, yet tall enough to hold it.
        const int top = window.frameGeometry().top();
        fixture.publish(RunState { .running = true });
        fixture.view().setShowLog(true);
        QTRY_VERIFY(window.frameGeometry().top() < top);
        QVERIFY(room.contains(window.frameGeometry()));
        // The window moves up only as far as it must. With room from 0 to 899, a frame at 200 that
        // grows to 800 would end at 999, so it moves to 100 and ends at 899.
        QCOMPARE(window.frameGeometry().bottom(), room.bottom());
        // Moving was enough: the log keeps its height.
        QCOMPARE(fixture.view().logPanel()->height(), LogPanel::fullHeight);
    }

    void windowIs640WideInThaiToo()
    {
        InThai language;
        WindowFixture fixture;
        fixture.publish(RunState { .failure = QStringLiteral("ไม่สามารถดาวน์โหลดซอร์สได้ ").repeated(8) });
        QTRY_COMPARE(fixture.window().width(), 640);
        // More than one line proves the text was too long for the width, so it wrapped instead of
        // widening the window.
        QVERIFY(fixture.view().failureLine()->linesFor(fixture.view().failureLine()->width()).size() > 1);
    }

    void returnPressesTheMainButton()
    {
        WindowFixture fixture;
        fixture.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fixture.window()));
        // The key goes to the window, not to the button, so this covers the way from one to the
        // other.
        QTest::keyClick(&fixture.window(), Qt::Key_Return);
        QVERIFY(fixture.inst().running());
        fixture.inst().stop();
    }

    void returnDoesNothingWhileRunning()
    {
        WindowFixture fixture;
        fixture.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fixture.window()));
        fixture.publish(RunState { .running = true });
        // Clicks are counted because running() is already true from the published state and could
        // not show a second start.
        QSignalSpy pressed(fixture.view().actions()->mainButton(), &QPushButton::clicked);
        QTest::keyClick(&fixture.window(), Qt::Key_Return);
        QCOMPARE(pressed.count(), 0);
    }

    void openQuorvaleOpensTheAppAndQuits()
    {
        WindowFixture fixture;
        const QString app = fixture.home.make(QStringLiteral("Applications/Quorvale.app"));
        fixture.publish(RunState { .finished = true, .installedApp = app });
        fixture.view().actions()->mainButton()->click();
        QCOMPARE(fixture.dialogs.opened, QList<QUrl> { QUrl::fromLocalFile(app) });
        QVERIFY(!fixture.window().isVisible());
        // After a finished run the window closes without asking anything.
        QVERIFY(fixture.dialogs.questions.isEmpty());
    }
};

QTEST_MAIN(WindowViewTest)
#include "window_view_test.moc"
