// The pipeline in window mode: start(), the chain of seven steps on its own thread, its success
// and failure endings, a second start while running, a new start after a failure, and stop().
#include "engine/Installer.h"
#include "engine/Paths.h"
#include "support/BuildScript.h"
#include "support/FakeProgram.h"
#include "support/FileContents.h"
#include "support/FakeWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace {

// Long enough for a whole run on a busy machine; the runs here take a fraction of a second.
constexpr int runTimeoutMs = 30000;

// Whatever the build script wrote into a file of the work folder, such as a process id.
QString written(const FakeWorld& world, const QString& name)
{
    return QString::fromUtf8(contentsOf(world.work + "/" + name)).trimmed();
}

// git cloned once, and was otherwise only asked questions (the installed commit, the checkout's
// origin and history, the build's files), which change nothing.
bool onlyOneClone(const FakeWorld& world)
{
    const QStringList readOnly { "rev-parse", "cat-file", "ls-files", "merge-base", "check-ignore" };
    const QStringList configRead { "config", "--get" };
    int clones = 0;
    for (const QStringList& call : recordedCalls(world.git)) {
        if (call.contains("clone"))
            ++clones;
        else if (call.indexOf("config") >= 0 && call.mid(call.indexOf("config"), 2) == configRead)
            continue;
        else if (std::none_of(readOnly.cbegin(), readOnly.cend(), [&call](const QString& asked) { return call.contains(asked); }))
            return false;
    }
    return clones == 1;
}

bool processGone(const QString& pid)
{
    return ::kill(pid_t(pid.toInt()), 0) != 0 && errno == ESRCH;
}

QList<Step::State> states(const Installer& installer)
{
    QList<Step::State> result;
    for (const Step& step : installer.steps())
        result.append(step.state);
    return result;
}

QStringList details(const Installer& installer)
{
    QStringList result;
    for (const Step& step : installer.steps())
        result.append(step.detail);
    return result;
}

using S = Step::State;
const QList<S> allWaiting(7, S::waiting);

}

class PipelineTest : public QObject {
    Q_OBJECT

private slots:
    void successfulRunDoesEveryStep()
    {
        FakeWorld world;
        Installer& installer = world.installer;
        // What the window could have seen at each change: running, then finished, never both.
        QList<std::pair<bool, bool>> seen;
        connect(&installer, &Installer::changed, &installer,
                [&] { seen.append({ installer.running(), installer.finished() }); });

        installer.start();
        QVERIFY(installer.running());
        QVERIFY(!installer.finished());
        QTRY_VERIFY_WITH_TIMEOUT(installer.finished(), runTimeoutMs);

        QVERIFY(!installer.running());
        QCOMPARE(installer.failure(), std::nullopt);
        QCOMPARE(seen.last(), std::pair(false, true));
        seen.removeLast();
        const QList<std::pair<bool, bool>> duringTheRun(seen.size(), { true, false });
        QCOMPARE(seen, duringTheRun);

        QCOMPARE(states(installer), (QList<S> { S::done, S::skipped, S::done, S::done, S::done, S::done, S::done }));
        QCOMPARE(details(installer), (QStringList { "", "Not needed on an Intel Mac", "", "~/VORNHOLM", "~/Quorvale", "",
                                                    "~/Apps/Quorvale.app" }));
        const QString app = world.applications + "/Quorvale.app";
        QCOMPARE(installer.installedApp(), std::optional(app));
        QVERIFY(QFile::exists(app + "/Contents/MacOS/Quorvale"));
        QCOMPARE(installer.buildPart(), 1.0);
        QVERIFY(installer.log().join('\n').contains(FakeWorld::defaultBuildLines().join('\n')));
        QVERIFY(onlyOneClone(world));
        for (const QString& program : world.offline)
            QVERIFY2(recordedCalls(program).isEmpty(), qPrintable(program));
    }

    void startTwiceQuicklyRunsOnce()
    {
        FakeWorld world;
        Installer& installer = world.installer;
        world.setBuildScript("echo built >> builds\n" + waitFor("gate") + makeApp);
        installer.start();
        installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(world.work + "/builds"), runTimeoutMs);
        world.home.write("Quorvale/gate");
        QTRY_VERIFY_WITH_TIMEOUT(installer.finished(), runTimeoutMs);
        QCOMPARE(recordedCalls(world.toolsCheck).size(), 1);
        QVERIFY(onlyOneClone(world));
        QCOMPARE(written(world, "builds"), QString("built"));
    }

    void startDuringARunChangesNothing()
    {
        FakeWorld world;
        Installer& installer = world.installer;
        world.setBuildScript("echo built >> builds\n" + waitFor("gate") + makeApp);
        installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(world.work + "/builds"), runTimeoutMs);
        QTRY_COMPARE(installer.steps().at(5).state, S::running);

        installer.start();
        QCOMPARE(installer.steps().at(4).state, S::done);
        QCOMPARE(installer.steps().at(4).detail, QString("~/Quorvale"));
        QVERIFY(installer.running());

        world.home.write("Quorvale/gate");
        QTRY_VERIFY_WITH_TIMEOUT(installer.finished(), runTimeoutMs);
        QCOMPARE(written(world, "builds"), QString("built"));
        QVERIFY(onlyOneClone(world));
    }

    void failingStepEndsTheRun()
    {
        FakeWorld world;
        Installer& installer = world.installer;
        world.setBuildScript("echo 'compiler says no'\nexit 1\n");
        QList<Step> lastRows; // row 6 at every change
        connect(&installer, &Installer::changed, &installer, [&] { lastRows.append(installer.steps().at(6)); });

        installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(!installer.running(), runTimeoutMs);

        QCOMPARE(installer.failure(), std::optional(buildFailed));
        QVERIFY(!installer.finished());
        QCOMPARE(states(installer), (QList<S> { S::done, S::skipped, S::done, S::done, S::done, S::failed, S::waiting }));
        QCOMPARE(installer.steps().at(5).detail, QString());
        for (const Step& row : lastRows) {
            QCOMPARE(row.state, S::waiting);
            QCOMPARE(row.detail, QString());
        }
        QCOMPARE(installer.installedApp(), std::nullopt);
        QVERIFY(!exists(world.applications + "/Quorvale.app"));
        QVERIFY(installer.log().contains("compiler says no"));
    }

    void otherErrorsEndTheRunWithTheirText()
    {
        FakeWorld world;
        Installer& installer = world.installer;
        // An error of another kind than a step's failure, met in the last step.
        installer.settings.machine.swapInto = [](const QString&, const QString&) -> std::error_code {
            throw std::runtime_error("the disk went away");
        };

        installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(!installer.running(), runTimeoutMs);

        QCOMPARE(installer.failure(), std::optional(QString("the disk went away")));
        QVERIFY(!installer.finished());
        QCOMPARE(states(installer), (QList<S> { S::done, S::skipped, S::done, S::done, S::done, S::done, S::failed }));
        QCOMPARE(installer.installedApp(), std::nullopt);
        // The copy made for the swap goes with the step.
        QVERIFY(QDir(world.applications).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }

    // A step that throws from the middle of its work leaves its row running; the run's failure
    // fails it, so that no spinner outlives the run, and names what failed.
    void failedDownloadLeavesNoRowRunning()
    {
        FakeWorld world;
        Installer& installer = world.installer;
        QVERIFY(QFile::remove(installer.settings.tools() + "/CMake.app/Contents/bin/cmake"));
        // A transfer cut short: part of the file, and curl's reason.
        installer.settings.programs.curl
            = writeProgram(world.fakes, "cut-short-curl",
                           "while [ $# -gt 1 ]; do [ \"$1\" = -o ] && echo part > \"$2\"; shift; done\n"
                           "echo 'curl: (18) transfer closed with 1000 bytes remaining to read'\nexit 18");

        installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(!installer.running(), runTimeoutMs);

        QCOMPARE(installer.failure(), std::optional(QString("Couldn't download CMake")));
        QCOMPARE(states(installer), (QList<S> { S::done, S::skipped, S::failed, S::waiting, S::waiting, S::waiting,
                                                S::waiting }));
        QCOMPARE(installer.steps().at(2).detail, QString());
        QCOMPARE(installer.failureHint(),
                 std::optional(QString("Check the internet connection (and any proxy or firewall), then try again.")));
        // The line that shows the cause is the log's last.
        QCOMPARE(installer.failureLine(), std::optional(0));
        QCOMPARE(installer.log().last(), QString("curl: (18) transfer closed with 1000 bytes remaining to read"));
        QVERIFY(!QFileInfo::exists(installer.settings.tools() + "/cmake.tgz"));
    }

    void startAfterAFailureResetsTheRowsAndKeepsTheRest()
    {
        FakeWorld world;
        Installer& installer = world.installer;
        installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(installer.finished(), runTimeoutMs);
        world.setBuildScript("echo '== 3/8 your game files'\necho 'second run fails'\nexit 1\n");
        installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(!installer.running(), runTimeoutMs);
        QCOMPARE(installer.failure(), std::optional(buildFailed));
        QCOMPARE(installer.buildPart(), 0.25);

        const QStringList earlierLog = installer.log();
        const std::optional<QString> app = installer.installedApp();
        QVERIFY(app);
        world.setBuildScript("echo 'third run'\n" + makeApp);
        installer.start();

        // At once, before the main thread has applied anything from the new run.
        QVERIFY(installer.running());
        QVERIFY(!installer.finished());
        QCOMPARE(installer.failure(), std::nullopt);
        QCOMPARE(states(installer), allWaiting);
        QCOMPARE(details(installer), QStringList(7));
        QCOMPARE(installer.log(), earlierLog);
        QCOMPARE(installer.buildPart(), 0.25);
        QCOMPARE(installer.installedApp(), app);
        QCOMPARE(installer.gameDir(), std::optional(world.game));
        QCOMPARE(installer.workDir(), world.work);

        QTRY_VERIFY_WITH_TIMEOUT(installer.finished(), runTimeoutMs);
        QCOMPARE(installer.log().mid(0, earlierLog.size()), earlierLog);
        QVERIFY(earlierLog.contains("second run fails"));
        QVERIFY(installer.log().indexOf("third run") >= earlierLog.size());
    }

    void stopEndsTheRunAndItsChild()
    {
        FakeWorld world;
        Installer& installer = world.installer;
        world.setBuildScript("echo $$ > build.pid\nsleep 600 & echo $! > sleep.pid\nwait\n" + makeApp);
        installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(!written(world, "sleep.pid").isEmpty(), runTimeoutMs);

        installer.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!installer.running(), runTimeoutMs);
        // A stopped build says so: it did not fail on its own.
        QCOMPARE(installer.failure(), std::optional(QString("The install was stopped")));
        QVERIFY(!installer.finished());
        QCOMPARE(installer.steps().at(6).state, S::waiting);
        QVERIFY(processGone(written(world, "build.pid")));
        QTRY_VERIFY(processGone(written(world, "sleep.pid")));
    }

    void theModelGoesWithoutWaitingForARunHeldUpInTheSystem()
    {
        FakeWorld world;
        // A volume that no longer answers: the question blocks until the test lets it go.
        std::mutex mutex;
        std::condition_variable wake;
        bool asked = false;
        bool answer = false;
        Settings settings = world.installer.settings;
        settings.machine.volumeType = [&](const QString&) -> std::optional<QString> {
            std::unique_lock lock(mutex);
            asked = true;
            wake.notify_all();
            wake.wait(lock, [&] { return answer; });
            return QStringLiteral("exfat"); // ends the run once it has an answer
        };
        auto installer = std::make_unique<Installer>(settings);
        installer->setWorkDir(world.work);
        installer->setGameDir(world.game);
        installer->start();
        {
            std::unique_lock lock(mutex);
            QVERIFY(wake.wait_for(lock, std::chrono::milliseconds(runTimeoutMs), [&] { return asked; }));
        }
        installer.reset();
        {
            // Still held up: the model went without it.
            std::lock_guard lock(mutex);
            QVERIFY(!answer);
            answer = true;
        }
        wake.notify_all();
        // The run then ends on its own and lets its lock go.
        const QString lock = settings.support + "/install.lock";
        QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(lock).size(), 0, runTimeoutMs);
    }
};

QTEST_GUILESS_MAIN(PipelineTest)
#include "pipeline_test.moc"
