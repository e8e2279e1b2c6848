// Keeping the computer awake: the helper starts with the run, is handed this process's id,
// and is gone when the run ends, whichever way it ends.
#include "engine/ChildProcess.h"
#include "engine/ChildSet.h"
#include "support/BuildScript.h"
#include "support/FakeProgram.h"
#include "support/FakeWorld.h"
#include "support/FileContents.h"

#include <QFile>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

constexpr int runTimeoutMs = 30000;

bool processGone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// A helper that writes its process id and arguments, then stays until it is ended.
struct FakeHelper {
    explicit FakeHelper(FakeWorld& world)
        : record(world.fakes + "/awake.out")
    {
        const QString program = writeProgram(world.fakes, "awake",
                                             "echo $$ \"$@\" > \"" + record + ".new\"\nmv \"" + record + ".new\" \""
                                                 + record + "\"\nexec sleep 600");
        world.installer.settings.programs.keepAwake = Command { program, { "-i", "-w" } };
    }

    QStringList words() const { return QString::fromUtf8(contentsOf(record)).trimmed().split(' '); }
    bool started() const { return words().size() == 4; }
    pid_t pid() const { return pid_t(words().value(0).toInt()); }

    QString record;
};

}

class KeepAwakeTest : public QObject {
    Q_OBJECT

private slots:
    void helperLivesWhileTheBuildRunsAndEndsWithSuccess()
    {
        FakeWorld world;
        const FakeHelper helper(world);
        world.setBuildScript("touch held; while [ -e held ]; do sleep 0.05; done\n" + makeApp);
        world.installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(world.work + "/held"), runTimeoutMs);
        QTRY_VERIFY(helper.started());
        QCOMPARE(helper.words().mid(1), (QStringList { "-i", "-w", QString::number(::getpid()) }));
        QVERIFY(!processGone(helper.pid()));

        QFile::remove(world.work + "/held");
        QTRY_VERIFY_WITH_TIMEOUT(world.installer.finished(), runTimeoutMs);
        QVERIFY(processGone(helper.pid()));
    }

    void helperEndsWithAFailure()
    {
        FakeWorld world;
        const FakeHelper helper(world);
        world.setBuildScript("exit 3\n");
        world.installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(!world.installer.running(), runTimeoutMs);
        QCOMPARE(world.installer.failure(), std::optional(buildFailed));
        QVERIFY(helper.started());
        QVERIFY(processGone(helper.pid()));
    }

    // stop() is quitting from the window; ending the children is what an ending signal does
    // before the process exits.
    void helperEndsWhenTheRunIsEnded_data()
    {
        QTest::addColumn<bool>("byStop");
        QTest::newRow("stop()") << true;
        QTest::newRow("ending the children") << false;
    }

    void helperEndsWhenTheRunIsEnded()
    {
        QFETCH(bool, byStop);
        FakeWorld world;
        const FakeHelper helper(world);
        // The build marks that it runs: its row turns running a moment before the script starts,
        // and children ended before it starts would leave it to run its ten minutes.
        const QString buildRuns = world.fakes + "/build-runs";
        world.setBuildScript(QString("touch '%1'\nexec sleep 600\n").arg(buildRuns));
        world.installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(buildRuns), runTimeoutMs);
        QTRY_VERIFY(helper.started());
        if (byStop)
            world.installer.stop();
        else
            ChildSet::process().endAll();
        QTRY_VERIFY_WITH_TIMEOUT(!world.installer.running(), runTimeoutMs);
        QVERIFY(processGone(helper.pid()));
    }

    void aHelperThatCannotStartChangesNothing()
    {
        FakeWorld world;
        world.installer.settings.programs.keepAwake = Command { world.fakes + "/missing", {} };
        world.installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(world.installer.finished(), runTimeoutMs);
    }
};

QTEST_GUILESS_MAIN(KeepAwakeTest)
#include "keep_awake_test.moc"
