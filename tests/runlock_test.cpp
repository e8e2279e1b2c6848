// One run at a time: the lock in the support folder, a second run refused with the holder's
// process id and what the holder is doing, a lock that cannot be used never taken for a free one, a lock left by a process
// that is gone taken over, the child program recorded while it runs, and a child that a killed
// installer left running ended by the next run, and named by the lock until it has ended.
#include "engine/Attempt.h"
#include "engine/ChildProcess.h"
#include "engine/Installer.h"
#include "engine/Language.h"
#include "engine/RunHost.h"
#include "engine/platform/Platform.h"
#include "engine/RunLock.h"
#include "engine/actions/BuildFiles.h"
#include "engine/actions/Removal.h"
#include "engine/actions/Rollback.h"
#include "engine/actions/UpdateCheck.h"
#include "support/BuildScript.h"
#include "support/FakeProgram.h"
#include "support/FakeWorld.h"
#include "support/FileContents.h"
#include "support/InstallerRun.h"
#include "support/OtherUser.h"
#include "support/Processes.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <future>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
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

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Lets a program run as the other user reach the world's support folder and own it.
bool openWorldTo(const SandboxWorld& world, const OtherUser& user)
{
    return letPass(QFileInfo(world.home()).path()) && giveTo(world.support(), user);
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

    // What the holder does is read from its lock, also from a lock an older installer wrote: a
    // "check" line, or none for a run.
    void theHoldersActivityIsReadFromItsLock_data()
    {
        QTest::addColumn<QByteArray>("lines"); // after the holder's own line
        QTest::addColumn<int>("doing");
        QTest::newRow("an older run's") << QByteArray() << int(LockActivity::run);
        QTest::newRow("an older run's, with its child")
            << QByteArray("run QUORVALE_INSTALLER_RUN=mark-1\nchild 1 2\n") << int(LockActivity::run);
        QTest::newRow("an older check's") << QByteArray("check\n") << int(LockActivity::check);
        QTest::newRow("a removal's") << QByteArray("uninstall\n") << int(LockActivity::removing);
        QTest::newRow("freeing room, with a mark")
            << QByteArray("clean\nrun QUORVALE_INSTALLER_RUN=mark-1\n") << int(LockActivity::freeingRoom);
        QTest::newRow("going back") << QByteArray("rollback\n") << int(LockActivity::goingBack);
        QTest::newRow("a word as a mark is no activity")
            << QByteArray("run uninstall\n") << int(LockActivity::run);
    }

    void theHoldersActivityIsReadFromItsLock()
    {
        QFETCH(QByteArray, lines);
        QFETCH(int, doing);
        TempHome home;
        const QString folder = home.make("support");
        RunLock holder;
        QVERIFY(holder.take(folder).ok);
        // Written over while the lock is held, as that installer left it.
        writeLockFile(folder, "installer 4242\n" + lines);
        RunLock second;
        const RunLock::Taken refused = second.take(folder);
        QVERIFY(!refused.ok);
        QCOMPARE(refused.holder, std::optional<qint64>(4242));
        QCOMPARE(int(refused.holderDoes), doing);
    }

    // Each action names in the lock what it does, whether it changes things or only looks (a
    // lock file is there, so the looks take it too).
    void eachActionNamesWhatItDoes_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("doing");
        QTest::newRow("update check") << "check" << int(LockActivity::check);
        QTest::newRow("freeing room") << "clean" << int(LockActivity::freeingRoom);
        QTest::newRow("what a removal would remove") << "plan removal" << int(LockActivity::removing);
        QTest::newRow("removal") << "remove" << int(LockActivity::removing);
        QTest::newRow("what going back would do") << "plan rollback" << int(LockActivity::goingBack);
        QTest::newRow("going back") << "rollback" << int(LockActivity::goingBack);
    }

    void eachActionNamesWhatItDoes()
    {
        QFETCH(QString, action);
        QFETCH(int, doing);
        FakeWorld world;
        const QString support = world.installer.settings.support;
        QVERIFY(QDir().mkpath(support));
        writeLockFile(support, {});
        std::promise<RunLock::Taken> met;
        world.installer.perform([&](RunHost& host) {
            // Nothing here is installed: the actions fail once they hold the lock, and keep it.
            attempt([&] {
                if (action == "check")
                    checkForUpdate(host);
                else if (action == "clean")
                    freeBuildFiles(host);
                else if (action == "plan removal")
                    planRemoval(host);
                else if (action == "remove")
                    planRemoval(host, true);
                else if (action == "plan rollback")
                    planRollback(host);
                else
                    rollBack(host);
            });
            RunLock other;
            met.set_value(other.take(support));
        });
        const RunLock::Taken taken = met.get_future().get();
        QVERIFY(!taken.ok);
        QCOMPARE(taken.holder, std::optional<qint64>(::getpid()));
        QCOMPARE(int(taken.holderDoes), doing);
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
        const bool left = kind == "running";
        QCOMPARE(lock.leftRunning(), left ? std::optional(child.pid()) : std::nullopt);
        QVERIFY(alive(child.pid())); // taking the lock ends nothing by itself
        // The lock names what is left until it has ended, also after this run is gone.
        const QByteArray holder = "installer " + QByteArray::number(::getpid()) + "\n";
        const QByteArray named = left ? childLine(child.pid(), started) : QByteArray();
        QCOMPARE(contentsOf(lockFile(folder)), holder + named);
        lock.release();
        QCOMPARE(contentsOf(lockFile(folder)), left ? holder + named : QByteArray());
        RunLock next;
        QVERIFY(next.take(folder).ok);
        QCOMPARE(next.leftRunning(), left ? std::optional(child.pid()) : std::nullopt);
        next.leftEnded();
        QCOMPARE(contentsOf(lockFile(folder)), holder);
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
        // The leader ends and is reaped by hand: the runner's own wait would end the group with
        // it, which is what an installer killed outright never got to do.
        int status = -1;
        QCOMPARE(::waitpid(group, &status, 0), group);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QTRY_VERIFY(!pidsIn(memberFile).isEmpty());
        QVERIFY(platform::groupRuns(group));
        // A member just started may not show its environment yet: the test begins once it does.
        QTRY_VERIFY(platform::groupMemberHas(group, "QUORVALE_INSTALLER_RUN=mark-1"));
        writeLockFile(folder, "installer 999999\n" + recorded + childLine(group, 12345));

        RunLock lock;
        QVERIFY(lock.take(folder).ok);
        QCOMPARE(lock.leftRunning(), left ? std::optional(group) : std::nullopt);
    }

    // A lock file that cannot be opened or locked fails the run at once, with the reason and
    // what to do; it never counts as free. "$LOCK" stands for the lock file as shown, "$FOLDER"
    // for the support folder. Permissions stop no root, so as root the rows about them run the
    // program as another user.
    void lockThatCannotBeUsedFailsTheRun_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        const QString english = "The installer's lock file %1 cannot be used (%2): remove what is in its place, or "
                                "make its folder one your user may write to, then try again.";
        const QString thai = "ใช้ไฟล์ล็อกของตัวติดตั้ง %1 ไม่ได้ (%2) ลบสิ่งที่อยู่ตรงนั้นออก "
                             "หรือทำให้ผู้ใช้ของคุณเขียนโฟลเดอร์นั้นได้ แล้วลองใหม่อีกครั้ง";
        const QString englishSudo
            = "The installer's lock file %1 cannot be used: it or its folder belongs to the user %2, left by a run "
              "with sudo. Give the folder back to your user with sudo chown -R \"$USER\" \"%3\", then try again.";
        const QString thaiSudo = "ใช้ไฟล์ล็อกของตัวติดตั้ง %1 ไม่ได้ เพราะไฟล์นี้หรือโฟลเดอร์ของมันเป็นของผู้ใช้ %2 "
                                 "ที่เหลือจากการรันด้วย sudo คืนโฟลเดอร์ให้ผู้ใช้ของคุณด้วยคำสั่ง "
                                 "sudo chown -R \"$USER\" \"%3\" แล้วลองใหม่อีกครั้ง";
        QTest::newRow("a folder in its place") << "folder" << "en_US" << english.arg("$LOCK", reason(EISDIR));
        QTest::newRow("a folder in its place, Thai") << "folder" << "th_TH" << thai.arg("$LOCK", reason(EISDIR));
        QTest::newRow("a file in place of its folder")
            << "file for folder" << "en_US" << english.arg("$LOCK", reason(ENOTDIR));
        QTest::newRow("an unreadable file") << "unreadable" << "en_US" << english.arg("$LOCK", reason(EACCES));
        QTest::newRow("a file left by sudo") << "sudo" << "en_US" << englishSudo.arg("$LOCK", "root", "$FOLDER");
        QTest::newRow("a file left by sudo, Thai") << "sudo" << "th_TH" << thaiSudo.arg("$LOCK", "root", "$FOLDER");
    }

    void lockThatCannotBeUsedFailsTheRun()
    {
        QFETCH(QString, kind);
        QFETCH(QString, language);
        QFETCH(QString, message);
        const std::optional<OtherUser> other = otherUser();
        if (kind == "sudo" && !other)
            QSKIP("Only root can leave a lock file that another user's run meets.");
        SandboxWorld world;
        QVERIFY2(world.isValid(), qPrintable(world.error()));
        const QString file = lockFile(world.support());
        RunExtras extras;
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(file));
        } else if (kind == "file for folder") {
            QVERIFY(QDir(world.support()).removeRecursively());
            QFile inTheWay(world.support());
            QVERIFY(inTheWay.open(QIODevice::WriteOnly));
        } else if (kind == "unreadable") {
            // A file of the program's own user that it may neither read nor write.
            writeLockFile(world.support(), "installer 999999\n");
            if (other) {
                QVERIFY(openWorldTo(world, *other));
                extras.user = other;
            }
            QVERIFY(::chmod(QFile::encodeName(file).constData(), 0) == 0);
        } else {
            // As a first run with sudo leaves it: the folder and the file are root's.
            writeLockFile(world.support(), {});
            QVERIFY(letPass(QFileInfo(world.home()).path()));
            extras.user = other;
        }

        const Run run = runInstaller(world, sandboxOptions(world), language, extras);

        QVERIFY(run.endedNormally);
        QCOMPARE(run.status, 1);
        const QString shown = "~/Data/Quorvale Installer/install.lock";
        QCOMPARE(run.lines.last(), "FAILED: " + message.replace("$LOCK", shown).replace("$FOLDER", world.support()));
        // Nothing of a run began: no step row, no work folder.
        QVERIFY2(run.lines.filter(QRegularExpression("^\\[\\d/7\\]")).isEmpty(), qPrintable(run.lines.join('\n')));
        QVERIFY(!QFileInfo::exists(world.work()));
    }

    // What an earlier installer left running that this user may not end (a run with sudo left
    // it) fails the run, which builds nothing beside it, and the lock still names it.
    void programLeftRunningThatCannotBeEndedFailsTheRun()
    {
        const std::optional<OtherUser> other = otherUser();
        if (!other)
            QSKIP("Only root can leave a program running that another user's run cannot end.");
        SandboxWorld world;
        QVERIFY2(world.isValid(), qPrintable(world.error()));
        Detached left("/bin/sleep", { "60" });
        if (!seesProcess(*other, left.pid()))
            QSKIP("This system hides other users' processes, so no run of another user could know this one.");
        const QByteArray named = childLine(left.pid(), platform::processStartTime(left.pid()).value_or(0));
        writeLockFile(world.support(), "installer 999999\n" + named);
        QVERIFY(openWorldTo(world, *other));
        RunExtras extras;
        extras.user = other;

        const Run run = runInstaller(world, sandboxOptions(world), "en_US", extras);

        QVERIFY(run.endedNormally);
        QCOMPARE(run.status, 1);
        const QString process = QString::number(left.pid());
        QCOMPARE(run.lines,
                 (QStringList { "(ending what an earlier installer left running: process " + process + ")",
                                "FAILED: A program an earlier installer left running (process " + process
                                    + ") could not be ended: end it, and everything it started, with sudo kill -KILL "
                                      "-- -" + process + ", or restart the computer, then try again." }));
        QVERIFY(alive(left.pid()));
        QVERIFY(contentsOf(lockFile(world.support())).endsWith("\n" + named));
        QVERIFY(!QFileInfo::exists(world.work()));
    }

    // The failure names what the other installer is doing (an update check is waited for
    // instead, below).
    void secondRunFailsAtOnce_data()
    {
        QTest::addColumn<int>("doing");
        QTest::addColumn<bool>("thaiInterface");
        QTest::addColumn<QString>("message");
        const auto row = [](const char* name, LockActivity doing, bool inThai, const QString& message) {
            QTest::newRow(name) << int(doing) << inThai << message;
        };
        row("English", LockActivity::run, false, "Another Quorvale Installer is already installing (process %1).");
        row("Thai", LockActivity::run, true, "ตัวติดตั้ง Quorvale อีกตัวกำลังติดตั้งอยู่ (โปรเซส %1)");
        row("freeing room", LockActivity::freeingRoom, false, "Another Quorvale Installer is freeing up space (process %1).");
        row("freeing room, Thai", LockActivity::freeingRoom, true, "ตัวติดตั้ง Quorvale อีกตัวกำลังคืนพื้นที่อยู่ (โปรเซส %1)");
        row("removing", LockActivity::removing, false, "Another Quorvale Installer is removing Quorvale (process %1).");
        row("removing, Thai", LockActivity::removing, true, "ตัวติดตั้ง Quorvale อีกตัวกำลังลบ Quorvale อยู่ (โปรเซส %1)");
        row("going back", LockActivity::goingBack, false,
            "Another Quorvale Installer is going back to the previous version (process %1).");
        row("going back, Thai", LockActivity::goingBack, true,
            "ตัวติดตั้ง Quorvale อีกตัวกำลังย้อนกลับไปรุ่นก่อนหน้าอยู่ (โปรเซส %1)");
    }

    void secondRunFailsAtOnce()
    {
        QFETCH(int, doing);
        QFETCH(bool, thaiInterface);
        QFETCH(QString, message);
        thai = thaiInterface;
        FakeWorld world;
        RunLock other;
        QVERIFY(other.take(world.installer.settings.support, LockActivity(doing)).ok);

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

    // An update check of another installer holds the lock: the run says so and waits for it,
    // instead of failing as "already installing".
    void aRunWaitsForAnotherInstallersUpdateCheck()
    {
        FakeWorld world;
        RunLock check;
        QVERIFY(check.take(world.installer.settings.support, LockActivity::check).ok);

        world.installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(world.installer.log().contains("(waiting for another installer's update check to end)"),
                                 runTimeoutMs);
        QVERIFY(world.installer.running());
        QVERIFY(recordedCalls(world.toolsCheck).isEmpty());
        check.release();
        QTRY_VERIFY_WITH_TIMEOUT(!world.installer.running(), runTimeoutMs);
        QCOMPARE(world.installer.failure(), std::nullopt);
        QVERIFY(world.installer.finished());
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
