// The real program, killed outright (the whole process tree, SIGKILL) at a moment inside each
// step, then run again: the second run reaches DONE with the newest source and a complete app,
// and the user's own files are as they were. An installer killed alone leaves its build, which
// the next run ends, even when that run is itself ended meanwhile. Stand-ins hold each step at a known point: a
// server that never answers pip, a git filter that never returns, a build that waits.
#include "support/Archives.h"
#include "support/FileContents.h"
#include "support/InstallerRun.h"
#include "support/Processes.h"
#include "support/SandboxWorld.h"
#include "support/SilentServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// The user's own files around the installer's: a note at home, the desktop's hidden file in
// the work folder, another app beside Quorvale.
QStringList ownFiles(const SandboxWorld& world)
{
    return { world.home() + "/notes.txt", world.work() + "/.DS_Store",
             world.home() + "/Applications/Other.app/Contents/Info.txt" };
}

QString appIn(const SandboxWorld& world)
{
    return world.home() + "/Applications/Quorvale.app";
}

bool printedLine(const QByteArray& output, const QString& line)
{
    return QString::fromUtf8(output).split('\n').contains(line);
}

// Where a run is held until it is killed, and how the test knows it got there.
struct Hold {
    RunExtras extras;
    std::function<bool(InstallerProcess&)> reached;
};

// Holds git while it writes the file it checks out last, through a filter its environment names.
Hold inGitCheckout(const QString& marker)
{
    Hold hold;
    hold.extras.environment.insert("GIT_CONFIG_COUNT", "1");
    hold.extras.environment.insert("GIT_CONFIG_KEY_0", "filter.pause.smudge");
    hold.extras.environment.insert("GIT_CONFIG_VALUE_0", "touch '" + marker + "'; sleep 600");
    hold.reached = [marker](InstallerProcess&) { return QFileInfo::exists(marker); };
    return hold;
}

Hold atLine(const QString& line)
{
    Hold hold;
    hold.reached = [line](InstallerProcess& run) { return printedLine(run.output(), line); };
    return hold;
}

}

class RecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void killedInAStepThenRunAgain_data();
    void killedInAStepThenRunAgain();
    void secondInstallerFailsAtOnce();
    void buildOfAKilledInstallerIsEndedByTheNextRun();
    void signalWhileEndingTheBuildOfAKilledInstaller_data();
    void signalWhileEndingTheBuildOfAKilledInstaller();

private:
    QTemporaryDir wheels_;
};

void RecoveryTest::initTestCase()
{
#ifndef Q_OS_LINUX
    QSKIP("the runs expect the Linux stand-ins");
#endif
    QVERIFY(makeCapstoneWheel(wheels_.path()));
}

void RecoveryTest::killedInAStepThenRunAgain_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<bool>("installedBefore"); // a whole run and a new version come first
    QTest::newRow("checking the compiler tools") << "tools check" << false;
    QTest::newRow("Rosetta 2") << "rosetta" << false;
    QTest::newRow("making the Python environment") << "python" << false;
    QTest::newRow("looking at the game") << "game" << false;
    QTest::newRow("first clone, writing files") << "checkout" << false;
    QTest::newRow("update, writing files") << "checkout" << true;
    QTest::newRow("build") << "build" << false;
    QTest::newRow("first install") << "install" << false;
    QTest::newRow("replacing the app") << "install" << true;
}

void RecoveryTest::killedInAStepThenRunAgain()
{
    QFETCH(QString, moment);
    QFETCH(bool, installedBefore);
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    for (const QString& file : ownFiles(world)) {
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QFile own(file);
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("the user's own " + file.toUtf8());
    }
    const QStringList options = sandboxOptions(world);
    int newest = 1;
    if (installedBefore) {
        QCOMPARE(runInstaller(world, options).status, 0);
        QVERIFY2(world.publishNewVersion(), qPrintable(world.error()));
        newest = 2;
    }

    // Pip finds capstone only where the second run looks.
    RunExtras again;
    again.environment.insert("PIP_NO_INDEX", "1");
    again.environment.insert("PIP_FIND_LINKS", wheels_.path());
    SilentServer silent;
    QVERIFY(silent.listening());
    const QString marker = world.home() + "/../held";
    Hold hold;
    if (moment == "tools check")
        hold = atLine("[1/7] Apple's Command Line Tools: running");
    else if (moment == "rosetta")
        hold = atLine("[2/7] Rosetta 2: skipped Not needed on an Intel Mac");
    else if (moment == "python") {
        QVERIFY(QDir(world.tools() + "/venv").removeRecursively());
        hold.reached = [&silent](InstallerProcess&) { return silent.contacted(); };
        hold.extras.environment.insert("PIP_NO_INDEX", "1");
        hold.extras.environment.insert("PIP_FIND_LINKS", silent.url({}));
    } else if (moment == "game")
        hold = atLine("[4/7] Your VORNHOLM files: running");
    else if (moment == "checkout")
        hold = inGitCheckout(marker);
    else if (moment == "build") {
        hold.extras.environment.insert("SANDBOX_PAUSE", marker);
        hold.reached = [marker](InstallerProcess&) { return pidsIn(marker).size() == 2; };
    } else if (moment == "install") {
        // The copy has no point to hold it at; a large app makes it last while the test looks.
        hold = atLine("[7/7] Install into Applications: running");
        hold.extras.environment.insert("SANDBOX_BIG_APP", "100");
    }

    InstallerProcess held(world, options, "en_US", hold.extras);
    QTRY_VERIFY_WITH_TIMEOUT(hold.reached(held), 60'000);
    const QList<qint64> tree = processTree(held.pid());
    killTree(held.pid());
    held.finish();
    for (qint64 pid : tree)
        QTRY_VERIFY(!alive(pid));
    // Whatever the moment, an app in Applications is a whole one.
    if (QFileInfo::exists(appIn(world)))
        QVERIFY(QFileInfo(appIn(world) + "/Contents/MacOS/Quorvale").isExecutable());

    const Run run = runInstaller(world, options, "en_US", again);

    QVERIFY(run.endedNormally);
    QVERIFY2(run.lines.contains(QString("port version %1").arg(newest)), qPrintable(run.lines.join('\n')));
    QCOMPARE(run.lines.last(), QString("DONE"));
    QCOMPARE(run.status, 0);
    QVERIFY(QFileInfo(appIn(world) + "/Contents/MacOS/Quorvale").isExecutable());
    QCOMPARE(contentsOf(appIn(world) + "/Contents/VERSION").trimmed(), QByteArray::number(newest));
    QVERIFY(!QFileInfo::exists(appIn(world) + "/Quorvale.app"));
    for (const QString& file : ownFiles(world))
        QCOMPARE(contentsOf(file), "the user's own " + file.toUtf8());
    // Nothing of the interrupted run is left beside the user's files.
    QCOMPARE(QDir(world.home() + "/Applications").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList { "Other.app", "Quorvale.app" }));
    const QStringList hiddenInWork
        = QDir(world.work()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name).filter(QRegularExpression("^\\."));
    QCOMPARE(hiddenInWork, (QStringList { ".DS_Store", ".git", ".gitattributes" }));
    QCOMPARE(QDir(world.tools()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList { "CMake.app", "bin", "venv" }));
}

// A run of the real program that its build script holds until it is ended.
class HeldRun {
public:
    // A build that ignores termination is ended only by force, after the grace time.
    explicit HeldRun(const SandboxWorld& world, bool ignoresTermination = false)
        : pidFile_(world.home() + "/../build.pids")
        , installer_(world, sandboxOptions(world), "en_US", holding(pidFile_, ignoresTermination))
    {
    }

    InstallerProcess& installer() { return installer_; }
    // The build script's process id and its child's once the build is held; before, none.
    QList<qint64> build() const { return pidsIn(pidFile_); }

private:
    static RunExtras holding(const QString& pidFile, bool ignoresTermination)
    {
        RunExtras extras;
        extras.environment.insert("SANDBOX_PAUSE", pidFile);
        if (ignoresTermination)
            extras.environment.insert("SANDBOX_IGNORE_TERM", "1");
        return extras;
    }

    QString pidFile_;
    InstallerProcess installer_;
};

void RecoveryTest::secondInstallerFailsAtOnce()
{
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    HeldRun first(world);
    QTRY_COMPARE_WITH_TIMEOUT(first.build().size(), 2, 60'000);
    const QList<qint64> build = first.build();

    const Run second = runInstaller(world, sandboxOptions(world));

    QVERIFY(second.endedNormally);
    const QStringList expected { "Next step: Let the other installer finish, or quit it, then try again.",
                                 QString("FAILED: Another Quorvale Installer is already installing (process %1).")
                                     .arg(first.installer().pid()) };
    QCOMPARE(second.lines, expected);
    QCOMPARE(second.status, 1);
    QVERIFY(alive(build[0]) && alive(build[1])); // the first run's build goes on
    ::kill(pid_t(first.installer().pid()), SIGTERM);
    QCOMPARE(first.installer().finish().status, 143);
}

void RecoveryTest::buildOfAKilledInstallerIsEndedByTheNextRun()
{
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    HeldRun first(world);
    QTRY_COMPARE_WITH_TIMEOUT(first.build().size(), 2, 60'000);
    const QList<qint64> build = first.build();
    // The installer alone is killed; its build runs on without it.
    ::kill(pid_t(first.installer().pid()), SIGKILL);
    QVERIFY(!first.installer().finish().endedNormally);
    QVERIFY(alive(build[0]) && alive(build[1]));

    const Run next = runInstaller(world, sandboxOptions(world));

    QVERIFY(next.endedNormally);
    QCOMPARE(next.lines.first(), QString("(ending what an earlier installer left running: process %1)").arg(build[0]));
    QCOMPARE(next.lines.last(), QString("DONE"));
    QVERIFY(!alive(build[0]) && !alive(build[1]));
}

void RecoveryTest::signalWhileEndingTheBuildOfAKilledInstaller_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("Ctrl-C: the build ends with the run") << int(SIGINT);
    QTest::newRow("killed outright: the next run ends the build") << int(SIGKILL);
}

void RecoveryTest::signalWhileEndingTheBuildOfAKilledInstaller()
{
    QFETCH(int, signal);
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    // The build ignores the polite request, so ending it takes the whole grace time.
    HeldRun first(world, true);
    QTRY_COMPARE_WITH_TIMEOUT(first.build().size(), 2, 60'000);
    const QList<qint64> build = first.build();
    const auto cleanup = qScopeGuard([&build] {
        for (qint64 pid : build)
            if (alive(pid))
                ::kill(pid_t(pid), SIGKILL);
    });
    ::kill(pid_t(first.installer().pid()), SIGKILL);
    QVERIFY(!first.installer().finish().endedNormally);
    const QString ending = QString("(ending what an earlier installer left running: process %1)").arg(build[0]);

    InstallerProcess second(world, sandboxOptions(world));
    QTRY_VERIFY_WITH_TIMEOUT(printedLine(second.output(), ending), 30'000);
    QCOMPARE(::kill(pid_t(second.pid()), signal), 0);
    const Run stopped = second.finish();

    if (signal == SIGINT) {
        QVERIFY(stopped.endedNormally);
        QCOMPARE(stopped.status, 130);
        QVERIFY(!alive(build[0]) && !alive(build[1]));
        return;
    }
    // Killed within the grace time: the build runs on, and the lock still names it.
    QVERIFY(!stopped.endedNormally);
    QVERIFY(alive(build[0]) && alive(build[1]));
    QVERIFY2(contentsOf(world.support() + "/install.lock").contains("\nchild " + QByteArray::number(build[0]) + ' '),
             contentsOf(world.support() + "/install.lock").constData());
    const Run next = runInstaller(world, sandboxOptions(world));
    QVERIFY(next.endedNormally);
    QCOMPARE(next.lines.first(), ending);
    QCOMPARE(next.lines.last(), QString("DONE"));
    QVERIFY(!alive(build[0]) && !alive(build[1]));
}

QTEST_GUILESS_MAIN(RecoveryTest)
#include "recovery_test.moc"
