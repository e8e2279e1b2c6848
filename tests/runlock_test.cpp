// One run at a time: the lock in the support folder, a second run refused with the holder's
// process id, a lock left by a process that is gone taken over, the child program recorded
// while it runs, and a child that a killed installer left running ended by the next run.
#include "engine/ChildProcess.h"
#include "engine/Installer.h"
#include "engine/Language.h"
#include "engine/Platform.h"
#include "engine/RunLock.h"
#include "support/BuildScript.h"
#include "support/FakeProgram.h"
#include "support/FakeWorld.h"
#include "support/FileContents.h"
#include "support/Processes.h"
#include "support/TempHome.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace {

constexpr int runTimeoutMs = 30000;

QString lockFile(const QString& folder)
{
    return folder + "/install.lock";
}

void writeLockFile(const QString& folder, const QByteArray& contents)
{
    QFile file(lockFile(folder));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

// A program in a session of its own, as the installer starts them; its id, once it runs.
class Detached {
public:
    explicit Detached(const QString& program, const QStringList& arguments = {})
    {
        process_.setChildProcessModifier([] { ::setsid(); });
        process_.start(program, arguments);
        process_.waitForStarted();
        pid_ = pid_t(process_.processId());
    }
    ~Detached()
    {
        if (pid_ > 0)
            ::kill(-pid_, SIGKILL);
        process_.waitForFinished();
    }
    pid_t pid() const { return pid_; }

private:
    QProcess process_;
    pid_t pid_ = 0;
};

QByteArray childLine(pid_t pid, quint64 started)
{
    return "child " + QByteArray::number(pid) + ' ' + QByteArray::number(started) + '\n';
}

}

class RunLockTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { thai = false; }

    void secondTakerLearnsTheHolder()
    {
        TempHome home;
        const QString folder = home.path() + "/support/Quorvale Installer";
        RunLock first;
        QVERIFY(first.take(folder).ok);
        RunLock second;
        const RunLock::Taken refused = second.take(folder);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.holder, std::optional<qint64>(::getpid()));
        first.release();
        QVERIFY(second.take(folder).ok);
    }

    void leftoversOfEndedInstallers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("nothing recorded") << "none";
        QTest::newRow("child still running") << "running";
        QTest::newRow("same id, other process") << "other start";
        QTest::newRow("child gone") << "gone";
        QTest::newRow("unreadable") << "garbage";
    }

    void leftoversOfEndedInstallers()
    {
        QFETCH(QString, kind);
        TempHome home;
        const QString folder = home.make("support");
        Detached child("/bin/sleep", { "60" });
        const quint64 started = platform::processStartTime(child.pid()).value_or(0);
        QVERIFY(started != 0);
        QByteArray contents = "installer 999999\n";
        if (kind == "running")
            contents += childLine(child.pid(), started);
        else if (kind == "other start")
            contents += childLine(child.pid(), started + 1);
        else if (kind == "gone")
            contents += childLine(999999, started);
        else if (kind == "garbage")
            contents = "child x y\n\xff";
        writeLockFile(folder, contents);

        RunLock lock;
        QVERIFY(lock.take(folder).ok); // no process holds it: taken over
        QCOMPARE(lock.leftRunning(), kind == "running" ? std::optional(child.pid()) : std::nullopt);
        QVERIFY(alive(child.pid())); // taking the lock ends nothing by itself
        QCOMPARE(contentsOf(lockFile(folder)), "installer " + QByteArray::number(::getpid()) + "\n");
    }

    // A build's shell that has ended leaves its compilers in its group: what is left is the run's
    // when one of them carries the run's mark, and never when none does.
    void aGroupWhoseLeaderEndedIsKnownByTheRunsMark_data()
    {
        QTest::addColumn<QByteArray>("recorded");
        QTest::addColumn<bool>("left");
        QTest::newRow("the run's mark") << QByteArray("run QUORVALE_INSTALLER_RUN=mark-1\n") << true;
        QTest::newRow("another run's mark") << QByteArray("run QUORVALE_INSTALLER_RUN=mark-2\n") << false;
        QTest::newRow("no mark recorded") << QByteArray() << false;
    }
    void aGroupWhoseLeaderEndedIsKnownByTheRunsMark()
    {
        QFETCH(QByteArray, recorded);
        QFETCH(bool, left);
        TempHome home;
        const QString folder = home.make("support");
        const QString memberFile = home.path() + "/member";
        const QStringList environment = QProcessEnvironment::systemEnvironment().toStringList()
            << "QUORVALE_INSTALLER_RUN=mark-1";
        QString error;
        std::optional<ChildProcess> shell = ChildProcess::start(
            { "/bin/bash", { "-c", QString("sleep 60 & echo $! > '%1'").arg(memberFile) }, environment, std::nullopt,
              false, false },
            error);
        QVERIFY2(shell, qPrintable(error));
        const pid_t group = shell->pid();
        const auto cleanup = qScopeGuard([group] { ::kill(-group, SIGKILL); });
        QVERIFY(shell->wait().succeeded()); // the leader has ended and is reaped
        QTRY_VERIFY(!pidsIn(memberFile).isEmpty());
        QVERIFY(platform::groupRuns(group));
        writeLockFile(folder, "installer 999999\n" + recorded + childLine(group, 12345));

        RunLock lock;
        QVERIFY(lock.take(folder).ok);
        QCOMPARE(lock.leftRunning(), left ? std::optional(group) : std::nullopt);
    }

    void secondRunFailsAtOnce_data()
    {
        QTest::addColumn<bool>("thaiInterface");
        QTest::addColumn<QString>("message");
        QTest::newRow("English") << false << "Another Quorvale Installer is already installing (process %1).";
        QTest::newRow("Thai") << true << "ตัวติดตั้ง Quorvale อีกตัวกำลังติดตั้งอยู่ (โปรเซส %1)";
    }

    void secondRunFailsAtOnce()
    {
        QFETCH(bool, thaiInterface);
        QFETCH(QString, message);
        thai = thaiInterface;
        FakeWorld world;
        RunLock other;
        QVERIFY(other.take(world.installer.settings.support).ok);

        world.installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(!world.installer.running(), runTimeoutMs);
        QCOMPARE(world.installer.failure(), std::optional(message.arg(::getpid())));
        for (const Step& step : world.installer.steps())
            QCOMPARE(step.state, Step::State::waiting);
        QVERIFY(recordedCalls(world.toolsCheck).isEmpty());

        other.release();
        world.installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(world.installer.finished(), runTimeoutMs);
    }

    void theRunningChildIsRecordedAndTheLockIsFreedAtTheEnd()
    {
        FakeWorld world;
        world.setBuildScript("echo \"$QUORVALE_INSTALLER_RUN\" > build.mark\necho $$ > build.pid\n" + waitFor("gate")
                             + makeApp);
        const QString file = lockFile(world.installer.settings.support);
        world.installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(QFile(world.work + "/build.pid").size() > 0, runTimeoutMs);
        const pid_t build = pid_t(pidsIn(world.work + "/build.pid").value(0));
        // The lock names the run's mark, which every child of the run carries.
        const QByteArray mark = contentsOf(world.work + "/build.mark").trimmed();
        QCOMPARE(mark.size(), 32);
        const QByteArray held = "installer " + QByteArray::number(::getpid()) + "\nrun QUORVALE_INSTALLER_RUN=" + mark
            + "\n" + childLine(build, platform::processStartTime(build).value_or(0));
        QCOMPARE(contentsOf(file), held);

        world.home.write("Quorvale/gate");
        QTRY_VERIFY_WITH_TIMEOUT(world.installer.finished(), runTimeoutMs);
        QCOMPARE(contentsOf(file), QByteArray());
        RunLock next;
        QVERIFY(next.take(world.installer.settings.support).ok);
    }

    void childLeftRunningByAKilledInstallerIsEnded()
    {
        FakeWorld world;
        // It ignores the polite request, as a busy build may.
        Detached left(writeProgram(world.fakes, "left", "trap '' TERM; sleep 60 & wait; wait"));
        QTRY_VERIFY(processTree(left.pid()).size() == 2);
        const QList<qint64> tree = processTree(left.pid());
        QDir().mkpath(world.installer.settings.support);
        writeLockFile(world.installer.settings.support,
                      "installer 999999\n" + childLine(left.pid(), platform::processStartTime(left.pid()).value_or(0)));

        world.installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(world.installer.finished(), runTimeoutMs);
        for (qint64 pid : tree)
            QVERIFY(!alive(pid));
        QCOMPARE(world.installer.log().first(),
                 QString("(ending what an earlier installer left running: process %1)").arg(left.pid()));
    }
};

QTEST_GUILESS_MAIN(RunLockTest)
#include "runlock_test.moc"
