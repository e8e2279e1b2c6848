// What the installer remembers of what it made, and what it never touches, with the real
// program in a sandbox world: the actions start from the recorded work folder, a player's commit
// survives a run, another repository is refused untouched, the shell's git variables and the
// player's git settings stay where they belong.
#include "support/FileContents.h"
#include "support/InstallerRun.h"
#include "support/SandboxWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <algorithm>

namespace {

// Runs the installer program against a SandboxWorld and compares what it printed, its exit status,
// the commits in the git folders and snapshots of whole folders. A test builds its own world,
// usually fills it through install or playersRepository, runs the program again and then looks at
// what changed. install passes the full options of the world, while act passes just the given
// ones, so an action has to find the work folder from what an earlier run recorded. gitAnswer
// serves both sides: it makes the player's commits and reads back the hashes to compare.
QString lines(const Run& run)
{
    return run.lines.join(QLatin1Char('\n'));
}

// Runs git in the folder and gives its trimmed output, or the text "(failed)" when it exits with
// another status than 0.
QString gitAnswer(const QString& folder, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The global and system settings of the machine are shut out so they cannot change the result.
    // The author and committer are then set here, because git needs an identity to make a commit.
    for (const auto& [name, value] : { std::pair { "GIT_CONFIG_GLOBAL", "/dev/null" }, { "GIT_CONFIG_NOSYSTEM", "1" },
                                       { "GIT_AUTHOR_NAME", "Player" }, { "GIT_AUTHOR_EMAIL", "player@example.invalid" },
                                       { "GIT_COMMITTER_NAME", "Player" }, { "GIT_COMMITTER_EMAIL", "player@example.invalid" } })
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    QProcess git;
    git.setProcessEnvironment(environment);
    git.start(QStringLiteral("/usr/bin/git"), QStringList { QStringLiteral("-C"), folder } + arguments);
    git.waitForFinished();
    return git.exitCode() == 0 ? QString::fromUtf8(git.readAllStandardOutput()).trimmed() : QStringLiteral("(failed)");
}

// Makes missing parent folders and replaces a file that is already there. The file is closed when
// the function returns, so a program started next sees all of it.
void write(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// A repository of the player's holding what a test by file name alone would take for the port.
QString playersRepository(const SandboxWorld& world)
{
    const QString folder = world.home() + QStringLiteral("/myproject");
    write(folder + QStringLiteral("/tools/build_mac.sh"), "echo mine\n");
    write(folder + QStringLiteral("/notes.txt"), "my notes\n");
    gitAnswer(folder, { QStringLiteral("init"), QStringLiteral("-q") });
    gitAnswer(folder, { QStringLiteral("add"), QStringLiteral("-A") });
    // With everything committed the repository has a HEAD and a clean tree, so a later difference
    // comes from the test or from the installer.
    gitAnswer(folder, { QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("mine") });
    return folder;
}

// The language is fixed to en_US because the callers compare English text.
Run act(const SandboxWorld& world, const QStringList& options)
{
    RunExtras plain;
    // The runs made through install keep the default of RunExtras instead.
    plain.headless = false;
    return runInstaller(world, options, QStringLiteral("en_US"), plain);
}

}

class RecordEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void everyActionStartsFromTheRecordedWorkFolder();
    void aPlayersCommitSurvivesARun_data();
    void aPlayersCommitSurvivesARun();
    void anotherRepositoryIsRefusedUntouched_data();
    void anotherRepositoryIsRefusedUntouched();
    void gitVariablesOfTheShellReachNoRepository();
    void theBuildSeesThePlayersGitSettings();
    void actionsThatChangeNothingMakeNothing();

private:
    void install(const SandboxWorld& world, const QStringList& extra = {}, const RunExtras& extras = {});
};

void RecordEndToEndTest::initTestCase()
{
    // A failure in initTestCase makes Qt Test skip the other tests, so a missing program is
    // reported once.
    QVERIFY(QFileInfo(QStringLiteral(INSTALLER_PROGRAM)).isExecutable());
}

// A failed check here returns from this helper alone, not from the test that called it. A test
// that must not go on after a failed install asks QTest::currentTestFailed, as
// gitVariablesOfTheShellReachNoRepository does.
void RecordEndToEndTest::install(const SandboxWorld& world, const QStringList& extra, const RunExtras& extras)
{
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    const Run run = runInstaller(world, installOptions(world) + extra, QStringLiteral("en_US"), extras);
    QVERIFY2(run.status == 0, qPrintable(lines(run)));
}

// Installed into a work folder of the player's choosing: no action needs to be told it again.
void RecordEndToEndTest::everyActionStartsFromTheRecordedWorkFolder()
{
    SandboxWorld world;
    install(world);
    // The install went to the folder given in the options, so nothing may appear under this name
    // in the home folder.
    QVERIFY(!QFileInfo::exists(world.home() + QStringLiteral("/Quorvale")));

    const Run check = act(world, { QStringLiteral("--check-update") });
    QCOMPARE(check.lines, QStringList { QStringLiteral("Quorvale is up to date (%1)")
                                            .arg(gitAnswer(world.work(), { QStringLiteral("rev-parse"), QStringLiteral("--short"), QStringLiteral("HEAD") })) });

    // Without --yes the run lists what it would remove; the clean after it still needs the work
    // folder.
    const Run listed = act(world, { QStringLiteral("--uninstall") });
    const QString workLine = QStringLiteral("  %1: the source and the build's files, ").arg(world.work());
    // Just the start of the line is compared, as the text after the comma is not fixed by this
    // test.
    QVERIFY2(std::any_of(listed.lines.cbegin(), listed.lines.cend(),
                         [&workLine](const QString& line) { return line.startsWith(workLine); }),
             qPrintable(lines(listed)));

    const Run clean = act(world, { QStringLiteral("--clean") });
    QCOMPARE(clean.status, 0);
    QVERIFY2(clean.lines.last().endsWith(QStringLiteral(" in ") + world.work()), qPrintable(lines(clean)));
    QVERIFY(!QFileInfo::exists(world.work() + QStringLiteral("/build")));

    // Comes last because it removes the work folder that the actions before it read.
    const Run removed = act(world, { QStringLiteral("--uninstall"), QStringLiteral("--yes") });
    QVERIFY2(removed.status == 0, qPrintable(lines(removed)));
    QVERIFY(!QFileInfo::exists(world.work()));
}

void RecordEndToEndTest::aPlayersCommitSurvivesARun_data()
{
    QTest::addColumn<bool>("upstreamMoves");
    QTest::newRow("no new commit upstream") << false;
    QTest::newRow("a new commit upstream") << true;
}

void RecordEndToEndTest::aPlayersCommitSurvivesARun()
{
    QFETCH(bool, upstreamMoves);
    SandboxWorld world;
    install(world);
    write(world.work() + QStringLiteral("/mod.txt"), "my mod\n");
    gitAnswer(world.work(), { QStringLiteral("add"), QStringLiteral("mod.txt") });
    gitAnswer(world.work(), { QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("My mod") });
    // The hash of the player's commit, which HEAD must still show after the run.
    const QString mine = gitAnswer(world.work(), { QStringLiteral("rev-parse"), QStringLiteral("HEAD") });
    // Published after the player's commit, so the two histories part: each side has a commit the
    // other lacks.
    if (upstreamMoves)
        QVERIFY2(world.publishNewVersion(), qPrintable(world.error()));

    const Run run = runInstaller(world, installOptions(world));

    QVERIFY2(run.status == 0, qPrintable(lines(run)));
    QCOMPARE(gitAnswer(world.work(), { QStringLiteral("rev-parse"), QStringLiteral("HEAD") }), mine);
    QCOMPARE(contentsOf(world.work() + QStringLiteral("/mod.txt")), QByteArray("my mod\n"));
    // The notice is the line before the last: with 10 lines the index is 8. value gives an empty
    // string when there are too few lines, so the comparison fails instead of the program
    // stopping. The one arg call fills both places marked %1.
    QCOMPARE(run.lines.value(run.lines.size() - 2),
             QStringLiteral("Built your own version in %1: the work folder has commits of yours, so the update was not "
                            "applied (to go back to Quorvale's version: git -C %1 reset --hard refs/quorvale/incoming, "
                            "which takes your commits off the branch)")
                 .arg(world.work()));

    // The way back the line gives leads to the port's newest version, which the next run keeps.
    gitAnswer(world.work(), { QStringLiteral("reset"), QStringLiteral("-q"), QStringLiteral("--hard"), QStringLiteral("refs/quorvale/incoming") });
    const Run back = runInstaller(world, installOptions(world));
    QVERIFY2(back.status == 0 && back.lines.filter(QStringLiteral("Built your own version")).isEmpty(), qPrintable(lines(back)));
    // Holds for both rows: with a new version published, the ref must lead to that one and not to
    // the version first installed.
    QCOMPARE(gitAnswer(world.work(), { QStringLiteral("rev-parse"), QStringLiteral("HEAD") }),
             gitAnswer(world.repoPath(), { QStringLiteral("rev-parse"), QStringLiteral("HEAD") }));
}

void RecordEndToEndTest::anotherRepositoryIsRefusedUntouched_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << "en_US" << "FAILED: ~/myproject holds another git repository: choose an empty folder";
    QTest::newRow("Thai") << "th_TH" << "FAILED: ~/myproject มี git repository อื่นอยู่: เลือกโฟลเดอร์ว่าง";
}

void RecordEndToEndTest::anotherRepositoryIsRefusedUntouched()
{
    // Both rows expect the same refusal and differ in the language of the message, which shows the
    // home folder as ~.
    QFETCH(QString, language);
    QFETCH(QString, text);
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    const QString project = playersRepository(world);
    // A deleted file and a change not committed, which an update's repair would bring back or undo.
    QVERIFY(QFile::remove(project + QStringLiteral("/notes.txt")));
    write(project + QStringLiteral("/tools/build_mac.sh"), "echo changed\n");
    // Git takes this file as a sign that another git is changing the index. An installer that
    // cleared it away to get on would show up in the comparison of the trees.
    write(project + QStringLiteral("/.git/index.lock"), "");
    // Taken after the changes above, so it holds the player's unfinished state and not the last
    // commit.
    const QMap<QString, QByteArray> before = treeOf(project);

    // The options are written out here because the work folder has to be the player's project.
    const Run run = runInstaller(world, { QStringLiteral("--workdir"), project, QStringLiteral("--repo"), world.repoURL() },
                                 language);

    QCOMPARE(run.status, 1);
    QCOMPARE(run.lines.last(), text);
    QCOMPARE(treeOf(project), before);
}

// GIT_DIR and GIT_WORK_TREE left set in the shell name another repository: the run uses the
// work folder alone, and that repository stays as it was.
void RecordEndToEndTest::gitVariablesOfTheShellReachNoRepository()
{
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    const QString project = playersRepository(world);
    const QMap<QString, QByteArray> before = treeOf(project);
    RunExtras shell;
    shell.environment.insert(QStringLiteral("GIT_DIR"), project + QStringLiteral("/.git"));
    shell.environment.insert(QStringLiteral("GIT_WORK_TREE"), project);
    // Names the index file git would write to, so a run that obeyed it could change the project's
    // index even while working in another folder.
    shell.environment.insert(QStringLiteral("GIT_INDEX_FILE"), project + QStringLiteral("/.git/index"));

    install(world, {}, shell);
    // Stops here if the install failed, since its own checks cannot end this test.
    QVERIFY(!QTest::currentTestFailed());
    // The first run had to clone and this one finds the work folder in place, so the variables are
    // tried on both paths.
    const Run again = runInstaller(world, installOptions(world), QStringLiteral("en_US"), shell);

    QVERIFY2(again.status == 0, qPrintable(lines(again)));
    QCOMPARE(treeOf(project), before);
    QCOMPARE(gitAnswer(world.work(), { QStringLiteral("rev-parse"), QStringLiteral("HEAD") }),
             gitAnswer(world.repoPath(), { QStringLiteral("rev-parse"), QStringLiteral("HEAD") }));
}

// A proxy or a name set in ~/.gitconfig is for the git the build runs; the installer's own git
// reads none of it.
void RecordEndToEndTest::theBuildSeesThePlayersGitSettings()
{
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    // The address rewritten to lead nowhere: the installer's clone would fail if it read this.
    write(world.home() + QStringLiteral("/.gitconfig"),
          "[user]\n\tname = Player Name\n[url \"file:///nowhere/\"]\n\tinsteadOf = " + world.repoURL().toUtf8() + "\n");
    RunExtras build;
    // Asks the sandbox's build to print the git user name it sees, which the last check looks for.
    build.environment.insert(QStringLiteral("SANDBOX_SHOW_GIT_USER"), QStringLiteral("1"));

    const Run run = runInstaller(world, installOptions(world), QStringLiteral("en_US"), build);

    QVERIFY2(run.status == 0, qPrintable(lines(run)));
    // The name stands in the same file as the rewritten address, so this line together with status
    // 0 shows that the build read the file and the clone did not.
    QVERIFY2(run.lines.contains(QStringLiteral("git user: Player Name")), qPrintable(lines(run)));
}

void RecordEndToEndTest::actionsThatChangeNothingMakeNothing()
{
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    // Removed before the snapshot, so the actions start with nothing recorded.
    QVERIFY(QDir(world.support()).removeRecursively());
    const QMap<QString, QByteArray> before = treeOf(world.home());

    // The snapshot is not renewed between the actions, so something left by one of them fails the
    // comparison right after it.
    for (const QStringList& options : { QStringList { QStringLiteral("--uninstall") },
                                        QStringList { QStringLiteral("--uninstall"), QStringLiteral("--yes") },
                                        QStringList { QStringLiteral("--check-update") } }) {
        const Run run = act(world, options);
        // The exit status is left open here: the test asks that the program ended by itself and
        // changed nothing.
        QVERIFY2(run.endedNormally, qPrintable(options.join(' ')));
        QCOMPARE(treeOf(world.home()), before);
    }
}

// Runs the tests on a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(RecordEndToEndTest)
#include "record_e2e_test.moc"
