// Life after the first install, with the real program in a sandbox world: the update check,
// freeing the build's room and removing everything, from the command line; what each prints,
// its exit status, and what it leaves on disk.
#include "support/FileContents.h"
#include "support/InstallerRun.h"
#include "support/Processes.h"
#include "support/SandboxWorld.h"
#include "support/SilentServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <csignal>

namespace {

// Runs the installer program as a separate process against a throwaway SandboxWorld, one world per
// test. A test usually performs a full install, disturbs something (the server, the checkout, a
// stray file), takes snapshots with treeOf or git, runs one action through act, and compares the
// Run it gets back and the disk with those snapshots. Where installsHere is false no app reaches
// Applications, so the expectations about it are dropped, moved to the build's copy, or the test
// is skipped. Exit statuses tell the outcomes apart: 0 for success, 100 for an update waiting, 1
// for a failure, and 128 plus the signal's number for an interrupted run.
QString installedApp(const SandboxWorld& world)
{
    return world.home() + QStringLiteral("/Applications/Quorvale.app");
}

QStringList work(const SandboxWorld& world)
{
    return { QStringLiteral("--workdir"), world.work() };
}

// An action without "--headless", as a user types it.
Run act(const SandboxWorld& world, const QStringList& options, const QString& language = QStringLiteral("en_US"))
{
    // Cleared here, so a test that does want --headless has to pass it among its own options.
    RunExtras plain;
    plain.headless = false;
    return runInstaller(world, options, language, plain);
}

// git's one-line answer in the folder.
QString gitAnswer(const QString& folder, const QStringList& arguments)
{
    QProcess git;
    git.start(QStringLiteral("/usr/bin/git"), QStringList { QStringLiteral("-C"), folder } + arguments);
    git.waitForFinished();
    // Only standard output is returned, so a git command that fails reads as an empty string.
    // Trimming works on the ends of the whole answer: a first line that starts with a space, as in
    // git's short status, loses it.
    return QString::fromUtf8(git.readAllStandardOutput()).trimmed();
}

// The name may be any ref, not just HEAD. A ref that does not exist gives an empty string, so a
// caller that relies on one has to check for that.
QString shortHead(const QString& folder, const QString& name = QStringLiteral("HEAD"))
{
    return gitAnswer(folder, { QStringLiteral("rev-parse"), QStringLiteral("--short"), name });
}

// The folder's files, without what git keeps in ".git".
QMap<QString, QByteArray> filesOf(const QString& folder)
{
    QMap<QString, QByteArray> files = treeOf(folder);
    // Both tests are needed: the exact name drops the folder's own entry and the prefix with its
    // slash drops what lies inside, while a file such as .gitignore is kept. A check fetches into
    // .git, so comparing that folder too would report a change that is expected.
    files.removeIf([](const auto& entry) {
        return entry.key() == QStringLiteral(".git") || entry.key().startsWith(QStringLiteral(".git/"));
    });
    return files;
}

// Joins the whole output for use as a failure message, so a failed check shows what the installer
// said.
QString lines(const Run& run)
{
    return run.lines.join(QLatin1Char('\n'));
}

}

class LifeEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void upToDate_data();
    void upToDate();
    void oneNewChangeIsShownAndNothingElseChanges();
    void anUpdateBuiltButNotInstalledCounts();
    void unreachableServer();
    void serverNamingNoBranch();
    void notInstalledYet_data();
    void notInstalledYet();
    void noCheckoutToCheck();
    void signalEndsTheCheck();

    void cleanFreesTheBuildAndALaterRunStillFinishes();
    void cleanRefusesAFolderThatIsNoCheckout();

    void uninstallWithoutYesListsAndRemovesNothing();
    void uninstallWithYesRemovesAllButTheGame();
    void uninstallLeavesAFolderThatIsNoCheckout();
    void noRemovalDuringAnInstall();

private:
    // A world with one finished install.
    void install(const SandboxWorld& world);
};

void LifeEndToEndTest::initTestCase()
{
    // Qt Test runs none of the tests when this slot fails, so a program that was not built gives
    // one clear failure instead of one in every test.
    QVERIFY(QFileInfo(QStringLiteral(INSTALLER_PROGRAM)).isExecutable());
}

void LifeEndToEndTest::install(const SandboxWorld& world)
{
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    // Calls runInstaller directly, not act, because act would turn off the headless setting that
    // an unattended install relies on.
    const Run run = runInstaller(world, installOptions(world));
    QVERIFY2(run.status == 0, qPrintable(lines(run)));
}

void LifeEndToEndTest::upToDate_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << "en_US" << "Quorvale is up to date (%1)";
    QTest::newRow("Thai") << "th_TH" << "Quorvale เป็นรุ่นล่าสุดแล้ว (%1)";
}

void LifeEndToEndTest::upToDate()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    SandboxWorld world;
    install(world);

    const Run run = act(world, QStringList { QStringLiteral("--check-update") } + work(world), language);

    QVERIFY(run.endedNormally);
    // The whole list is compared, so any extra line of output fails the test too. The hash is
    // asked of git in the checkout, not written down, since each world makes its own commits.
    QCOMPARE(run.lines, QStringList { text.arg(shortHead(world.work())) });
    QCOMPARE(run.status, 0);
}

void LifeEndToEndTest::oneNewChangeIsShownAndNothingElseChanges()
{
    SandboxWorld world;
    install(world);
    QVERIFY2(world.publishNewVersion(), qPrintable(world.error()));
    // A tracked file the player deleted: the check repairs nothing, so it stays deleted.
    QVERIFY(QFile::remove(world.work() + QStringLiteral("/VERSION")));
    const QString head = gitAnswer(world.work(), { QStringLiteral("rev-parse"), QStringLiteral("HEAD") });
    const QMap<QString, QByteArray> files = filesOf(world.work());
    // Without an install the app to watch is the one the build left in the work folder.
    const QString app = installsHere ? installedApp(world) : world.work() + QStringLiteral("/build/macos/Quorvale.app");
    const QMap<QString, QByteArray> appBefore = treeOf(app);

    const Run run = act(world, QStringList { QStringLiteral("--check-update"), QStringLiteral("--headless") } + work(world));

    QVERIFY(run.endedNormally);
    // The check leaves the commit it fetched under this ref, without moving HEAD. It can only be
    // read after the run, and the line printed must carry its short hash.
    const QString newest = shortHead(world.work(), QStringLiteral("refs/quorvale/incoming"));
    QVERIFY(!newest.isEmpty());
    QCOMPARE(run.lines, QStringList { QStringLiteral("An update is available: Next version (%1)").arg(newest) });
    // A status of its own lets a script tell a waiting update from being up to date (0) and from a
    // failed check (1).
    QCOMPARE(run.status, 100);
    // The checkout, its files and the installed app are as they were.
    QCOMPARE(gitAnswer(world.work(), { QStringLiteral("rev-parse"), QStringLiteral("HEAD") }), head);
    // Git prints " D VERSION", with the D in the second column: deleted in the work tree but not
    // staged. gitAnswer trims the leading space, hence the text expected here.
    QCOMPARE(gitAnswer(world.work(), { QStringLiteral("status"), QStringLiteral("--porcelain") }),
             QStringLiteral("D VERSION\n?? build/"));
    QCOMPARE(filesOf(world.work()), files);
    QCOMPARE(treeOf(app), appBefore);
}

void LifeEndToEndTest::anUpdateBuiltButNotInstalledCounts()
{
    if (!installsHere)
        QSKIP("Runs here never install, so nothing is recorded.");
    SandboxWorld world;
    install(world);
    QVERIFY2(world.publishNewVersion(), qPrintable(world.error()));
    // This run takes the checkout to the new version and builds it but leaves the installed app
    // alone, so HEAD and what is recorded as installed now differ.
    QCOMPARE(runInstaller(world, sandboxOptions(world) + QStringList { QStringLiteral("--no-install") }).status, 0);

    const Run run = act(world, QStringList { QStringLiteral("--check-update") } + work(world));

    // The hash expected is HEAD's own: the check has to compare the server with what was
    // installed, because comparing it with the checkout would find nothing new.
    QCOMPARE(run.lines, QStringList { QStringLiteral("An update is available: Next version (%1)").arg(shortHead(world.work())) });
    QCOMPARE(run.status, 100);
}

void LifeEndToEndTest::unreachableServer()
{
    SandboxWorld world;
    install(world);
    // The world's server is a repository folder on disk, so renaming it is enough to make git's
    // fetch fail.
    QVERIFY(QDir().rename(world.repoPath(), world.repoPath() + QStringLiteral(".gone")));

    const Run run = act(world, QStringList { QStringLiteral("--check-update") } + work(world));

    QVERIFY(run.endedNormally);
    QCOMPARE(run.status, 1);
    // Only the start is compared: after "fatal: " come git's own words, which vary with its
    // version and the path.
    QVERIFY2(run.lines.last().startsWith(
                 QStringLiteral("FAILED: Could not reach Quorvale's server to check for an update: fatal: ")),
             qPrintable(lines(run)));
}

// The server answers, but its HEAD leads to no branch: that is said, and the network is not blamed.
void LifeEndToEndTest::serverNamingNoBranch()
{
    SandboxWorld world;
    install(world);
    // Points the repository's HEAD at a branch that does not exist. The repository can still be
    // read, so this has to be told apart from a server that cannot be reached.
    QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/git"),
                               { QStringLiteral("-C"), world.repoPath(), QStringLiteral("symbolic-ref"), QStringLiteral("HEAD"),
                                 QStringLiteral("refs/heads/gone") }),
             0);

    const Run run = act(world, QStringList { QStringLiteral("--check-update") } + work(world));

    QVERIFY(run.endedNormally);
    QCOMPARE(run.status, 1);
    // The advice is printed first and the failure stays the closing line. The parentheses keep the
    // comma between the two strings from being read as another argument of the macro.
    QCOMPARE(run.lines,
             (QStringList { QStringLiteral("Next step: The port's repository may be in the middle of a change, or have "
                                           "moved: try again later; if it stays so, look for a newer installer on the "
                                           "project's page."),
                            QStringLiteral("FAILED: Quorvale's server answered, but names no version to fetch (its HEAD "
                                           "names no branch)") }));
}

void LifeEndToEndTest::notInstalledYet_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("text");
    const QString english = QStringLiteral("FAILED: Quorvale is not installed yet: install it first (quorvale-installer "
                                           "--headless, or the installer's window), then check for updates");
    QTest::newRow("the usual work folder") << "en_US" << QStringList {} << english;
    // Giving a folder must not change the answer: having no install is reported ahead of anything
    // about the folder.
    QTest::newRow("a work folder given") << "en_US" << QStringList { "--workdir", "elsewhere" } << english;
    QTest::newRow("Thai") << "th_TH" << QStringList {}
                          << "FAILED: ยังไม่ได้ติดตั้ง Quorvale: ติดตั้งก่อน (quorvale-installer --headless "
                             "หรือเปิดหน้าต่างตัวติดตั้ง) แล้วจึงตรวจหาอัปเดต";
}

// A player who never installed is not sent looking for a work folder.
void LifeEndToEndTest::notInstalledYet()
{
    QFETCH(QString, language);
    QFETCH(QStringList, options);
    QFETCH(QString, text);
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));

    const Run run = act(world, QStringList { QStringLiteral("--check-update") } + options, language);

    QCOMPARE(run.lines, QStringList { text });
    QCOMPARE(run.status, 1);
    // A check that fails must not create the folder it looked in.
    QVERIFY(!QFileInfo::exists(world.home() + QStringLiteral("/Quorvale")));
}

// Installed, but the work folder given holds no checkout: the player is told which folder to give.
void LifeEndToEndTest::noCheckoutToCheck()
{
    if (!installsHere)
        QSKIP("Runs here never install, so nothing is recorded.");
    SandboxWorld world;
    install(world);
    // The path is only named and never created, so the last check can show that the run did not
    // make it either. It lies under the home folder, which is why the message shortens it to
    // ~/Other.
    const QString other = world.home() + QStringLiteral("/Other");

    const Run run = act(world, { QStringLiteral("--check-update"), QStringLiteral("--workdir"), other });

    QCOMPARE(run.lines.last(), QStringLiteral("FAILED: %1 holds no checkout of Quorvale's source: pass --workdir with "
                                              "the folder Quorvale was built in")
                                   .arg(QStringLiteral("~/Other")));
    QCOMPARE(run.status, 1);
    QVERIFY(!QFileInfo::exists(other));
}

// A server that never answers holds git up: Ctrl-C ends the check and git with it.
void LifeEndToEndTest::signalEndsTheCheck()
{
    SandboxWorld world;
    install(world);
    SilentServer server;
    QVERIFY(server.listening());
    // Redirects the finished checkout's origin, so the install itself still ran against the normal
    // repository and only the check meets the silent server.
    QCOMPARE(QProcess::execute(QStringLiteral("/usr/bin/git"),
                               { QStringLiteral("-C"), world.work(), QStringLiteral("remote"), QStringLiteral("set-url"),
                                 QStringLiteral("origin"), server.url(QStringLiteral("port.git")) }),
             0);
    RunExtras plain;
    plain.headless = false;
    // Started in the background instead of through act, which returns only when the run has ended;
    // the signal has to arrive while git is waiting.
    InstallerProcess check(world, QStringList { QStringLiteral("--check-update") } + work(world), QStringLiteral("th_TH"),
                           plain);
    // Contact with the server proves that git is running and stuck. A signal sent earlier could
    // end the installer before there was any git to stop.
    QTRY_VERIFY_WITH_TIMEOUT(server.contacted(), 30'000);
    // Taken before the signal, because once the installer is gone its children can no longer be
    // found through it.
    const QList<qint64> tree = processTree(check.pid());
    // With the installer alone in the list, the final loop would prove nothing about git.
    QVERIFY(tree.size() > 1);

    // The signal goes to the installer's process only, not to its group as a terminal's Ctrl-C
    // would, so git ends only if the installer sees to it.
    QCOMPARE(::kill(pid_t(check.pid()), SIGINT), 0);
    const Run run = check.finish();

    QVERIFY(run.endedNormally);
    // 128 + 2, SIGINT's number. The run also ended normally, so the installer caught the signal
    // and exited by itself.
    QCOMPARE(run.status, 130);
    // The closing line, in the player's language.
    QCOMPARE(run.lines, QStringList { QStringLiteral("FAILED: ถูกหยุด") });
    for (qint64 pid : tree)
        QVERIFY(!alive(pid));
}

void LifeEndToEndTest::cleanFreesTheBuildAndALaterRunStillFinishes()
{
    SandboxWorld world;
    install(world);
    const QString build = world.work() + QStringLiteral("/build");
    QVERIFY(QFileInfo(build).isDir());
    // An ignored file beside the tracked ones, and a hidden file of the user's at the top.
    QFile exclude(world.work() + QStringLiteral("/.git/info/exclude"));
    // This is git's ignore list for one checkout; using it makes *.o ignored without altering a
    // tracked file, which would show up in the status below.
    QVERIFY(exclude.open(QIODevice::Append));
    exclude.write("*.o\n");
    exclude.close();
    QVERIFY(QFile(world.work() + QStringLiteral("/tools/cache.o")).open(QIODevice::WriteOnly));
    // Untracked but not ignored, so it stands for something the user put there, which cleaning
    // must leave. The build folder is untracked as well, yet it goes.
    QVERIFY(QFile(world.work() + QStringLiteral("/.DS_Store")).open(QIODevice::WriteOnly));
    const QString tracked = gitAnswer(world.work(), { QStringLiteral("ls-files") });
    const QMap<QString, QByteArray> appBefore = installsHere ? treeOf(installedApp(world)) : QMap<QString, QByteArray>();

    const Run run = act(world, QStringList { QStringLiteral("--clean") } + work(world));

    QVERIFY(run.endedNormally);
    QCOMPARE(run.status, 0);
    // One line for the build folder, one for the ignored file and one for the total freed.
    QCOMPARE(run.lines.size(), 3);
    QVERIFY2(run.lines[0].startsWith(QStringLiteral("Removed %1 (").arg(build)), qPrintable(lines(run)));
    QVERIFY2(run.lines[1].startsWith(QStringLiteral("Removed %1/tools/cache.o (").arg(world.work())), qPrintable(lines(run)));
    QVERIFY2(run.lines[2].startsWith(QStringLiteral("Freed ")) && run.lines[2].endsWith(QStringLiteral(" in ") + world.work()),
             qPrintable(lines(run)));
    QVERIFY(!QFileInfo::exists(build));
    QVERIFY(!QFileInfo::exists(world.work() + QStringLiteral("/tools/cache.o")));
    QVERIFY(QFileInfo::exists(world.work() + QStringLiteral("/.DS_Store")));
    QCOMPARE(gitAnswer(world.work(), { QStringLiteral("ls-files") }), tracked);
    // With --ignored git also lists ignored files, so this single line shows that the build and
    // the object file are gone, that no tracked file changed, and that the user's file is still
    // there.
    QCOMPARE(gitAnswer(world.work(), { QStringLiteral("status"), QStringLiteral("--porcelain"), QStringLiteral("--ignored") }),
             QStringLiteral("?? .DS_Store"));
    if (installsHere)
        QCOMPARE(treeOf(installedApp(world)), appBefore);

    // Cleaning has to leave a checkout that can be built again, so the same install is repeated
    // and must produce the app in the build folder anew.
    const Run again = runInstaller(world, installOptions(world));
    QCOMPARE(again.lines.last(), QStringLiteral("DONE"));
    QCOMPARE(again.status, 0);
    QVERIFY(QFileInfo(build + QStringLiteral("/macos/Quorvale.app/Contents/MacOS/Quorvale")).isExecutable());
}

void LifeEndToEndTest::cleanRefusesAFolderThatIsNoCheckout()
{
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    // A build folder with a file in it but no .git beside it: the name alone must not be enough
    // for cleaning to delete it.
    QVERIFY(QDir().mkpath(world.work() + QStringLiteral("/build")));
    QVERIFY(QFile(world.work() + QStringLiteral("/build/notes.txt")).open(QIODevice::WriteOnly));
    const QMap<QString, QByteArray> before = treeOf(world.work());

    const Run run = act(world, QStringList { QStringLiteral("--clean") } + work(world), QStringLiteral("th_TH"));

    QCOMPARE(run.lines, QStringList { QStringLiteral("FAILED: %1 ไม่มีซอร์สโค้ดของ Quorvale: ระบุ --workdir "
                                                     "เป็นโฟลเดอร์ที่ใช้ build Quorvale")
                                          .arg(world.work()) });
    QCOMPARE(run.status, 1);
    QCOMPARE(treeOf(world.work()), before);
}

void LifeEndToEndTest::uninstallWithoutYesListsAndRemovesNothing()
{
    SandboxWorld world;
    install(world);
    // Taken after the install and before the run, so even a file that the listing itself wrote
    // would show as a difference.
    const QMap<QString, QByteArray> home = treeOf(world.home());
    const QMap<QString, QByteArray> workBefore = treeOf(world.work());

    const Run run = act(world, QStringList { QStringLiteral("--uninstall") } + work(world));

    QVERIFY(run.endedNormally);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.lines.value(0), QStringLiteral("Would remove:"));
    QStringList listed;
    if (installsHere)
        listed.append(QStringLiteral("  ~/Applications/Quorvale.app: the app, "));
    listed.append(QStringLiteral("  %1: the source and the build's files, ").arg(world.work()));
    // replace changes the string it is called on, so it works on a copy of the path. Paths under
    // the home folder are printed with ~.
    listed.append(QStringLiteral("  %1: the installer's tools, Python environment and records, ")
                      .arg(QString(world.support()).replace(world.home(), QStringLiteral("~"))));
    // The two extra lines are the heading and the closing note: five lines with an installed app,
    // four without.
    QCOMPARE(run.lines.size(), listed.size() + 2);
    // Entry i is on line i + 1, below the heading. The sizes vary, so only the path and
    // description at the start and the unit's closing B are compared.
    for (int i = 0; i < listed.size(); ++i)
        QVERIFY2(run.lines[i + 1].startsWith(listed[i]) && run.lines[i + 1].endsWith(QStringLiteral("B")),
                 qPrintable(run.lines[i + 1]));
    QCOMPARE(run.lines.last(), QStringLiteral("Nothing was removed: add --yes to remove these. Your VORNHOLM files stay "
                                              "where they are."));
    QCOMPARE(treeOf(world.home()), home);
    QCOMPARE(treeOf(world.work()), workBefore);
}

void LifeEndToEndTest::uninstallWithYesRemovesAllButTheGame()
{
    SandboxWorld world;
    install(world);
    const QMap<QString, QByteArray> game = treeOf(world.game());

    const Run run = act(world, QStringList { QStringLiteral("--uninstall"), QStringLiteral("--yes") } + work(world));

    QVERIFY(run.endedNormally);
    QCOMPARE(run.status, 0);
    QStringList removed;
    if (installsHere)
        removed.append(QStringLiteral("Removed ~/Applications/Quorvale.app ("));
    removed.append(QStringLiteral("Removed %1 (").arg(world.work()));
    removed.append(QStringLiteral("Removed %1 (").arg(QString(world.support()).replace(world.home(), QStringLiteral("~"))));
    // There is no heading this time, only the closing line: four lines with an installed app,
    // three without.
    QCOMPARE(run.lines.size(), removed.size() + 1);
    for (int i = 0; i < removed.size(); ++i)
        QVERIFY2(run.lines[i].startsWith(removed[i]), qPrintable(run.lines[i]));
    QCOMPARE(run.lines.last(), QStringLiteral("Quorvale was removed; your VORNHOLM files were not touched"));
    QVERIFY(!QFileInfo::exists(world.work()));
    QVERIFY(!QFileInfo::exists(world.support()));
    QVERIFY(!QFileInfo::exists(installedApp(world)));
    // The game's folder is compared by content, not just for being there, since the closing line
    // promises that it was not touched.
    QCOMPARE(treeOf(world.game()), game);

    // Nothing is left to remove, and saying so leaves nothing behind either.
    const Run again = act(world, QStringList { QStringLiteral("--uninstall"), QStringLiteral("--yes") } + work(world));
    QCOMPARE(again.lines, QStringList { QStringLiteral("Nothing of Quorvale to remove") });
    QCOMPARE(again.status, 0);
    // The second run must not recreate the support folder that the first one removed, for example
    // by opening a record or a lock in it.
    QVERIFY(!QFileInfo::exists(world.support()));
}

void LifeEndToEndTest::uninstallLeavesAFolderThatIsNoCheckout()
{
    SandboxWorld world;
    install(world);
    // The game's files inside a folder the installer did not make: neither goes.
    const QString other = world.home() + QStringLiteral("/Games");
    QVERIFY(QDir().mkpath(other + QStringLiteral("/saves")));
    const QMap<QString, QByteArray> before = treeOf(other);

    // --yes agrees to the removal, but a folder given by hand still has to match the one recorded
    // at install time.
    const Run run = act(world, { QStringLiteral("--uninstall"), QStringLiteral("--yes"), QStringLiteral("--workdir"), other });

    QCOMPARE(run.status, 0);
    QVERIFY2(run.lines.contains(QStringLiteral("Left alone: ~/Games is not the work folder the installer recorded")), qPrintable(lines(run)));
    QCOMPARE(treeOf(other), before);
    // The real work folder stays as well, since another was named for this run; the support folder
    // still goes.
    QVERIFY(QFileInfo::exists(world.work() + QStringLiteral("/.git")));
    QVERIFY(!QFileInfo::exists(world.support()));
}

// An install holds the run lock: a removal meanwhile fails at once and removes nothing.
void LifeEndToEndTest::noRemovalDuringAnInstall()
{
    SandboxWorld world;
    install(world);
    // Placed beside the home folder, not in it, so that the file does not turn up in the snapshots
    // of home compared below.
    const QString pidFile = world.home() + QStringLiteral("/../build.pids");
    RunExtras paused;
    paused.environment.insert(QStringLiteral("SANDBOX_PAUSE"), pidFile);
    InstallerProcess running(world, installOptions(world), QStringLiteral("en_US"), paused);
    // Two process numbers in the file mean the second install has reached its build and is held
    // there, so it has the lock when the removal starts.
    QTRY_VERIFY_WITH_TIMEOUT(pidsIn(pidFile).size() == 2, 30'000);
    const QList<qint64> build = pidsIn(pidFile);
    // Runs on every way out, including a failed check, so the paused build processes do not
    // outlive the test.
    const auto cleanup = qScopeGuard([&build] {
        for (qint64 pid : build)
            if (alive(pid))
                ::kill(pid_t(pid), SIGKILL);
    });
    // Taken once the install is paused, so what it wrote on the way there is already included and
    // any difference comes from the removal.
    const QMap<QString, QByteArray> home = treeOf(world.home());

    const Run run = act(world, QStringList { QStringLiteral("--uninstall"), QStringLiteral("--yes") } + work(world));

    // The message must name the process that holds the lock, which is the paused installer and not
    // the one that was refused.
    QCOMPARE(run.lines.last(),
             QStringLiteral("FAILED: Another Quorvale Installer is already installing (process %1).").arg(running.pid()));
    QCOMPARE(run.status, 1);
    QCOMPARE(treeOf(world.home()), home);
    QCOMPARE(::kill(pid_t(running.pid()), SIGTERM), 0);
    // 128 + 15, SIGTERM's number: the paused install was still running after the refused removal
    // and ended only when told to.
    QCOMPARE(running.finish().status, 143);
}

QTEST_GUILESS_MAIN(LifeEndToEndTest)
#include "life_e2e_test.moc"
