// The window mode from start to end in a sandbox world: found game, one press of Install, the
// live checklist and log, "Open Quorvale" opening the installed app and closing the window;
// and quitting during the build, which ends the build script and what it started.
#include "support/Processes.h"
#include "support/SandboxWorld.h"
#include "support/ScriptedDialogs.h"
#include "support/WorldWindow.h"
#include "app/AppDelegate.h"
#include "app/MainWindow.h"
#include "ui/ActionBar.h"
#include "ui/ElidedLabel.h"
#include "ui/FolderBox.h"
#include "ui/FolderRow.h"
#include "ui/InstallerView.h"
#include "ui/LogModel.h"
#include "ui/LogPanel.h"
#include "ui/WrappedLabel.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QtTest>
#include <csignal>

namespace {

// The limit for waits that span real work, such as a whole install. The waits poll and end as soon
// as their condition holds, so a passing run does not spend it.
constexpr int runTimeoutMs = 120'000;

}

class WindowEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void installsWithOnePressOfInstall()
    {
        SandboxWorld world;
        QVERIFY2(world.isValid(), qPrintable(world.error()));
        WorldHome home(world);
        ScriptedDialogs dialogs;
        // Kept in a variable because the applications folder named in it is needed again below to
        // find the installed app.
        const Settings settings = inWorld(world);
        AppDelegate delegate(dialogs, settings);
        // The window may not exist as soon as the delegate does, and the next line dereferences
        // it.
        QTRY_VERIFY(delegate.window());
        InstallerView& view = *delegate.window()->view();
        // Found once the window is up.
        QTRY_COMPARE(view.folders()->gameRow()->value()->text(), QStringLiteral("~/VORNHOLM Steam Edition"));
        // Finding the game must not start a run by itself; only the press does.
        QVERIFY(!delegate.inst().running());

        // The answer has to be in place before the click, since the result is checked right after
        // it without waiting. The folder picked is the parent: the work folder becomes "Quorvale"
        // inside it.
        dialogs.folder = world.work();
        view.folders()->workRow()->button()->click();
        QCOMPARE(delegate.inst().workDir(), world.work() + QStringLiteral("/Quorvale"));
        view.setShowLog(true);
        QPushButton* main = view.actions()->mainButton();
        main->click();
        // Checked without a wait, so the click itself must switch the window to its running state
        // before it returns.
        QVERIFY(view.runningNote()->isVisible());
        QCOMPARE(main->text(), QStringLiteral("Installing…"));

        QTRY_COMPARE_WITH_TIMEOUT(main->text(), QStringLiteral("Open Quorvale"), runTimeoutMs);
        QVERIFY2(!delegate.inst().failure(), qPrintable(delegate.inst().failure().value_or(QString())));
        // Rosetta is the one step that may be skipped; every other step must have run to its end.
        for (const Step& step : delegate.inst().steps())
            QVERIFY(step.state == Step::State::done || (step.id == StepId::rosetta && step.state == Step::State::skipped));
        QVERIFY(!view.runningNote()->isVisible());
        QVERIFY(view.actions()->saveButton()->isVisible());
        const QAbstractItemModel* lines = view.logPanel()->model();
        // The list has one row for each log line. With 10 lines, row 8 is the build's last line
        // and row 9 the install's.
        QCOMPARE(lines->rowCount(), delegate.inst().log().size());
        QCOMPARE(lines->index(lines->rowCount() - 2, 0).data().toString(), QStringLiteral("built build/macos/Quorvale.app"));
        // The install's one line says whether the app was cloned or copied.
        const QString copied = lines->index(lines->rowCount() - 1, 0).data().toString();
        QVERIFY2(copied.startsWith(QStringLiteral("Cloned ")) || copied.contains(QStringLiteral(" cannot be cloned here: ")),
                 qPrintable(copied));

        const QString app = settings.applications + QStringLiteral("/Quorvale.app");
        QVERIFY(QFileInfo::exists(app + QStringLiteral("/Contents/MacOS/Quorvale")));
        main->click();
        QCOMPARE(dialogs.opened, QList<QUrl> { QUrl::fromLocalFile(app) });
        QVERIFY(!delegate.window()->isVisible());
        // The choice of folder was the only question, so the install itself asked nothing. The
        // size comes first so that index 0 is read only when it exists.
        QVERIFY(dialogs.questions.size() == 1 && dialogs.questions[0].kind == QStringLiteral("folder"));
    }

    void quittingDuringTheBuildEndsIt()
    {
        // The test needs a build that is still running when the window is closed.
        SandboxWorld world(SandboxWorld::Build::sleeps);
        QVERIFY2(world.isValid(), qPrintable(world.error()));
        WorldHome home(world);
        ScriptedDialogs dialogs;
        QList<qint64> pids;
        // Runs on every way out, including the early return of a failed check, so no build process
        // outlives the test. It holds the list by reference because the list is filled later.
        const auto cleanup = qScopeGuard([&pids] {
            for (qint64 pid : pids)
                if (alive(pid))
                    ::kill(pid_t(pid), SIGKILL);
        });
        {
            AppDelegate delegate(dialogs, inWorld(world));
            QTRY_VERIFY(delegate.window());
            delegate.window()->view()->actions()->mainButton()->click();
            // Waits for both process ids, the script's and that of what it started; reading the
            // list sooner could leave one of them unchecked.
            QTRY_COMPARE_WITH_TIMEOUT(pidsIn(world.buildPids()).size(), 2, runTimeoutMs);
            pids = pidsIn(world.buildPids());

            // Declining the question must refuse the close and leave both processes running.
            dialogs.chooseFirst = false;
            QVERIFY(!delegate.window()->close());
            QVERIFY(delegate.window()->isVisible());
            for (qint64 pid : pids)
                QVERIFY(alive(pid));

            dialogs.chooseFirst = true;
            QVERIFY(delegate.window()->close());
            // One question for each attempt to close: the declined one and the agreed one.
            QCOMPARE(dialogs.questions.size(), 2);
            for (qint64 pid : pids)
                QTRY_VERIFY(!alive(pid));
        }
        // The run ended with the delegate: nothing of the build is left behind.
        for (qint64 pid : pids)
            QVERIFY(!alive(pid));
    }
};

QTEST_MAIN(WindowEndToEndTest)
#include "window_e2e_test.moc"
