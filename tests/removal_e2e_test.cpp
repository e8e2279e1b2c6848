// What a removal may take, with the real program in a sandbox world: a table of places where the
// player's files meet the installer's, each checked on disk before and after, and removals that
// are cut short or fail on one file, then finished by the next.
#include "support/FileContents.h"
#include "support/InstallerRun.h"
#include "support/Processes.h"
#include "support/SandboxWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The app's place in the sandbox's own home. Tests check it before a removal as well as after, so
// that a missing app means the removal took it.
QString appIn(const SandboxWorld& world)
{
    return world.home() + QStringLiteral("/Applications/Quorvale.app");
}

// The whole output as one text for the failure messages, so that a failed check shows what the
// program said.
QString lines(const Run& run)
{
    return run.lines.join(QLatin1Char('\n'));
}

// The path as the program prints it, with the sandbox home written as "~". A path that does not
// contain the home comes back unchanged, which lets callers pass either kind.
QString shown(const SandboxWorld& world, const QString& path)
{
    return QString(path).replace(world.home(), QStringLiteral("~"));
}

// Runs one git command in the folder and gives false when it cannot start, does not end within
// Qt's default 30 seconds, or exits with anything but 0.
bool git(const QString& folder, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The user's and the system's git settings are shut out, so that signing or hooks configured
    // on this machine cannot change the commit. With them goes any configured identity, and a
    // commit needs one: hence the author and committer given here.
    for (const auto& [name, value] : { std::pair { "GIT_CONFIG_GLOBAL", "/dev/null" }, { "GIT_CONFIG_NOSYSTEM", "1" },
                                       { "GIT_AUTHOR_NAME", "Player" }, { "GIT_AUTHOR_EMAIL", "player@example.invalid" },
                                       { "GIT_COMMITTER_NAME", "Player" }, { "GIT_COMMITTER_EMAIL", "player@example.invalid" } })
        environment.insert(QString::fromLatin1(name), QString::fromLatin1(value));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/usr/bin/git"), QStringList { QStringLiteral("-C"), folder } + arguments);
    return process.waitForFinished() && process.exitCode() == 0;
}

// Makes the missing parent folders and replaces a file already there, which is how one row damages
// the installer's record. A QVERIFY that fails in a helper returns from that helper alone; the
// test that called it goes on.
void write(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// Compares device numbers, and gives false when either path cannot be read. A bind mount keeps the
// device number of its source, so only a source on another device looks like another file system
// to the program.
bool sameVolume(const QString& one, const QString& other)
{
    struct stat first {}, second {};
    return ::stat(QFile::encodeName(one).constData(), &first) == 0
        && ::stat(QFile::encodeName(other).constData(), &second) == 0 && first.st_dev == second.st_dev;
}

// A copy of the game's two required paths, as a player may keep one anywhere.
void copyGame(const SandboxWorld& world, const QString& to)
{
    // The target must not exist yet, while its parent must: given an existing folder, cp -R would
    // put the copy inside it instead of making it the copy.
    QCOMPARE(QProcess::execute(QStringLiteral("/bin/cp"), { QStringLiteral("-R"), world.game(), to }), 0);
}

// A repository of the player's that any folder test by file name alone would take for the port.
void playersRepository(const QString& folder)
{
    write(folder + QStringLiteral("/tools/build_mac.sh"), "echo mine\n");
    write(folder + QStringLiteral("/notes.txt"), "my notes\n");
    // The order matters: the repository must exist before files can be added, and a commit with
    // nothing added would fail.
    QVERIFY(git(folder, { QStringLiteral("init"), QStringLiteral("-q") }));
    QVERIFY(git(folder, { QStringLiteral("add"), QStringLiteral("-A") }));
    QVERIFY(git(folder, { QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("mine") }));
}

// Swaps the app's path in the record as plain text and leaves the rest byte for byte as the
// installer wrote it. The record must exist already, with one space after the colon, and the old
// path must hold no escaped quote.
void writeRecordApp(const SandboxWorld& world, const QString& app)
{
    QFile file(world.support() + QStringLiteral("/installed.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray record = file.readAll();
    file.close();
    const qsizetype at = record.indexOf("\"app\": \"");
    QVERIFY(at >= 0);
    // The searched text is 8 characters long, so the path starts at at + 8. In {"app": "/a/b"}, at
    // is 1, the path starts at 9 and the closing quote is at 13, so 13 - 1 - 8 = 4 characters are
    // replaced.
    const qsizetype end = record.indexOf('"', at + 8);
    record.replace(at + 8, end - at - 8, app.toUtf8());
    // Opened anew and emptied first: when the new path is shorter than the old one, the end of the
    // old record would otherwise stay behind the new one.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(record);
}

// Removes without asking, in English, as the checked lines are English. The extras are copied so
// that a caller's mounts stay in force while headless is turned off.
Run uninstall(const SandboxWorld& world, const RunExtras& extras = {})
{
    RunExtras plain = extras;
    plain.headless = false;
    return runInstaller(world, { QStringLiteral("--uninstall"), QStringLiteral("--yes") }, QStringLiteral("en_US"), plain);
}

}

// Each test builds its own SandboxWorld and installs into it, so no state passes from one to the
// next and they may run in any order.
class RemovalEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void onlyWhatIsOursGoes_data();
    void onlyWhatIsOursGoes();
    void cleanKeepsAGameCopyAndAPlayersRepository();
    void aStoppedRemovalIsFinishedByTheNext();
    void aFileThatCannotGoIsSaidAndTheNextRemovalFinishes();

private:
    void install(const SandboxWorld& world);
};

// Qt Test runs this once before the tests and skips them all if it fails, so a missing program
// shows as one failure rather than one for each row.
void RemovalEndToEndTest::initTestCase()
{
    QVERIFY(QFileInfo(QStringLiteral(INSTALLER_PROGRAM)).isExecutable());
}

// The common start: a complete installation whose app, work folder and record the tests then
// alter. The program's output is shown if it fails, since nothing after it would mean much.
void RemovalEndToEndTest::install(const SandboxWorld& world)
{
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    const Run run = runInstaller(world, installOptions(world));
    QVERIFY2(run.status == 0, qPrintable(lines(run)));
}

// Travels through the table as an int and is cast back in the test. A new value needs both a row
// and a case in the switch: without the row it never runs, and without the case no folder of the
// player's is set and the check for an empty tree fails.
enum class Place {
    gameCopyInWork,
    gameLinkedIntoWork,
    linkedSupport,
    otherFileSystemInBuild,
    recordNamesAFolderOfThePlayers,
    recordNamesAnAppOutsideApplications,
    recordRelative,
    recordThroughDotDot,
    workIsAnotherRepository,
    recordUnreadable,
};

// What should be gone afterwards, and the exit status. Leaving something alone on purpose still
// counts as success, so the row with a game copy keeps the work folder and expects 0. Only the
// mounted file system, where the removal tries and cannot finish, expects 1.
void RemovalEndToEndTest::onlyWhatIsOursGoes_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("appGoes");
    QTest::addColumn<bool>("workGoes");
    QTest::addColumn<int>("status");
    QTest::newRow("a game copy inside the work folder") << int(Place::gameCopyInWork) << true << false << 0;
    QTest::newRow("the game folder linked into the work folder") << int(Place::gameLinkedIntoWork) << true << true << 0;
    QTest::newRow("a linked support folder") << int(Place::linkedSupport) << true << true << 0;
    QTest::newRow("another file system inside build/") << int(Place::otherFileSystemInBuild) << true << false << 1;
    // In this row and the next three the record can be read but names the wrong thing. The real
    // app in Applications then stays too, as the removal does not go looking for another one; the
    // work folder still goes.
    QTest::newRow("a record naming a folder of the player's") << int(Place::recordNamesAFolderOfThePlayers) << false << true << 0;
    QTest::newRow("a record naming a Quorvale outside Applications")
        << int(Place::recordNamesAnAppOutsideApplications) << false << true << 0;
    QTest::newRow("a relative record") << int(Place::recordRelative) << false << true << 0;
    QTest::newRow("a record through ..") << int(Place::recordThroughDotDot) << false << true << 0;
    QTest::newRow("a work folder that is another repository") << int(Place::workIsAnotherRepository) << true << false << 0;
    // Unlike a record with a wrong path, one that cannot be read makes the removal search
    // Applications by identifier, so here the app is found and goes.
    QTest::newRow("a record that cannot be read") << int(Place::recordUnreadable) << true << false << 0;
}

void RemovalEndToEndTest::onlyWhatIsOursGoes()
{
    QFETCH(int, row);
    QFETCH(bool, appGoes);
    QFETCH(bool, workGoes);
    QFETCH(int, status);
    if (!installsHere)
        QSKIP("Runs here never install into Applications, so there is no app to remove.");
    SandboxWorld world;
    install(world);
    // Without this, a row that expects the app to be gone would pass even if it had never been
    // installed.
    QVERIFY(QFileInfo(appIn(world) + QStringLiteral("/Contents/Info.plist")).isFile());
    const QString home = world.home();
    QString players;   // a folder of the player's that must come through whole
    QString expected;  // a line the removal must say
    RunExtras extras;
    // Declared outside the switch because the folder is deleted with the object: it has to outlast
    // the run and the comparison after it.
    std::optional<QTemporaryDir> otherVolume;
    const Place place = Place(row);
    switch (place) {
    case Place::gameCopyInWork:
        copyGame(world, world.work() + QStringLiteral("/VORNHOLM"));
        players = world.work() + QStringLiteral("/VORNHOLM");
        expected = QStringLiteral("Left alone: %1 holds your VORNHOLM files (%2)").arg(world.work(), players);
        break;
    case Place::gameLinkedIntoWork:
        // The link sits in a folder that is removed whole, so the comparison is made on the real
        // game folder: a removal that followed the link would empty it.
        QVERIFY(QFile::link(world.game(), world.work() + QStringLiteral("/VORNHOLM")));
        players = world.game();
        break;
    case Place::linkedSupport: {
        // The support folder is moved away and a link takes its place, so the record is still
        // reached through the link. Only the link may go; the folder behind it, with the record
        // and a foreign file, must come through unchanged.
        const QString moved = home + QStringLiteral("/Elsewhere");
        QVERIFY(QDir().rename(world.support(), moved));
        QVERIFY(QFile::link(moved, world.support()));
        write(moved + QStringLiteral("/another app's file"), "keep me\n");
        players = moved;
        expected = QStringLiteral("Removed the link %1 (what it leads to stays)").arg(shown(world, world.support()));
        break;
    }
    case Place::otherFileSystemInBuild: {
        if (const std::optional<QString> why = mountsUnavailable())
            QSKIP(qPrintable(*why));
        // A bind mount shows the same files in two places, so a removal that went down into
        // build/mounted would delete kept.bin here as well. That is why the tree compared is this
        // source and not the mount point.
        otherVolume.emplace(QStringLiteral("/dev/shm/quorvale-test-XXXXXX"));
        if (!otherVolume->isValid() || sameVolume(otherVolume->path(), world.work()))
            QSKIP("no file system of another device to mount from (/dev/shm)");
        write(otherVolume->path() + QStringLiteral("/kept.bin"), "on another file system\n");
        const QString point = world.work() + QStringLiteral("/build/mounted");
        // The mount point must exist before the run, as mount does not create it.
        QVERIFY(QDir().mkpath(point));
        extras.mountsFirst = QStringLiteral("mount --bind '%1' '%2'").arg(otherVolume->path(), point);
        players = otherVolume->path();
        expected = QStringLiteral("FAILED: Could not remove all of %1: check that you may change these files, then try again")
                       .arg(point);
        break;
    }
    case Place::recordNamesAFolderOfThePlayers:
        players = home + QStringLiteral("/Documents/Quorvale.app");
        // The folder bears the app's name but holds only a letter, so the name alone must not be
        // enough to remove it.
        write(players + QStringLiteral("/my letter.txt"), "Dear diary\n");
        writeRecordApp(world, players);
        expected = QStringLiteral("Left alone: ~/Documents/Quorvale.app is not the Quorvale app the installer put there");
        break;
    case Place::recordNamesAnAppOutsideApplications:
        players = home + QStringLiteral("/Documents/Quorvale.app");
        QDir().mkpath(home + QStringLiteral("/Documents"));
        // A true copy of the app, so its contents give no ground for keeping it: what sets it
        // apart is its place outside Applications.
        QCOMPARE(QProcess::execute(QStringLiteral("/bin/cp"), { QStringLiteral("-R"), appIn(world), players }), 0);
        writeRecordApp(world, players);
        break;
    case Place::recordRelative:
        // Runs start in the home folder, where a relative name would lead.
        players = home + QStringLiteral("/Quorvale.app");
        write(players + QStringLiteral("/my letter.txt"), "Dear diary\n");
        writeRecordApp(world, QStringLiteral("Quorvale.app"));
        break;
    case Place::recordThroughDotDot:
        players = home + QStringLiteral("/Documents/Quorvale.app");
        QDir().mkpath(home + QStringLiteral("/Documents"));
        QCOMPARE(QProcess::execute(QStringLiteral("/bin/cp"), { QStringLiteral("-R"), appIn(world), players }), 0);
        // As text this path starts with the Applications folder, yet it leads to
        // Documents/Quorvale.app. A test of the beginning of the path alone would let the player's
        // copy go.
        writeRecordApp(world, home + QStringLiteral("/Applications/../Documents/Quorvale.app"));
        break;
    case Place::workIsAnotherRepository:
        players = home + QStringLiteral("/myproject");
        playersRepository(players);
        expected = QStringLiteral("Left alone: ~/myproject is not the work folder the installer recorded");
        break;
    case Place::recordUnreadable:
        write(world.support() + QStringLiteral("/installed.json"), "{ damaged");
        // No folder of the player's is involved in this row, so the game stands in as the tree
        // that must not change.
        players = world.game();
        expected = QStringLiteral("The installer's record %1 could not be read: Quorvale's app is looked for by its "
                                  "identifier in the Applications folders")
                       .arg(shown(world, world.support() + QStringLiteral("/installed.json")));
        break;
    }
    // Taken after the row's changes and before the run. An empty tree is refused because two empty
    // trees would compare equal and prove nothing.
    const QMap<QString, QByteArray> before = treeOf(players);
    QVERIFY(!before.isEmpty());

    RunExtras plain = extras;
    plain.headless = false;
    QStringList options { QStringLiteral("--uninstall"), QStringLiteral("--yes") };
    // The removal is pointed at the player's repository instead of the installer's work folder, so
    // the latter stays as well, as the table expects.
    if (place == Place::workIsAnotherRepository)
        options += { QStringLiteral("--workdir"), players };
    const Run run = runInstaller(world, options, QStringLiteral("en_US"), plain);

    QVERIFY2(run.endedNormally && run.status == status, qPrintable(lines(run)));
    if (!expected.isEmpty())
        QVERIFY2(run.lines.contains(expected), qPrintable(lines(run)));
    QMap<QString, QByteArray> after = treeOf(players);
    // The lock file is left out on both sides, so a run that makes or drops one in the compared
    // folder does not count as a change to the player's files.
    after.remove(QStringLiteral("install.lock"));
    QMap<QString, QByteArray> kept = before;
    kept.remove(QStringLiteral("install.lock"));
    QCOMPARE(after, kept);
    QCOMPARE(QFileInfo::exists(appIn(world)), !appGoes);
    QCOMPARE(QFileInfo::exists(world.work()), !workGoes);
    QVERIFY(QFileInfo::exists(world.game() + QStringLiteral("/vornholm/workingdir/data/README")));
    // Every "Removed" line comes after every line that says what stays.
    qsizetype lastKept = -1, firstRemoved = run.lines.size();
    // The starting values let the check pass when either kind of line is missing: -1 is below any
    // index, and the list's size is above every one. With "Left alone" at 0 and "Removed" at 1 and
    // 2, it compares 0 with 1.
    for (qsizetype i = 0; i < run.lines.size(); ++i) {
        if (run.lines[i].startsWith(QStringLiteral("Left alone: ")))
            lastKept = i;
        if (run.lines[i].startsWith(QStringLiteral("Removed ")) && firstRemoved == run.lines.size())
            firstRemoved = i;
    }
    QVERIFY2(lastKept < firstRemoved, qPrintable(lines(run)));
    // No line claims what did not happen.
    const QString workRemoved = QStringLiteral("Removed %1 (").arg(shown(world, world.work()));
    // Works both ways: a claim without a removal fails, and so does a removal that is not
    // reported. The " (" that ends the prefix keeps a longer path with the same beginning from
    // matching.
    QCOMPARE(std::any_of(run.lines.cbegin(), run.lines.cend(), [&workRemoved](const QString& line) { return line.startsWith(workRemoved); }),
             workGoes);
    if (status != 0)
        QVERIFY2(!run.lines.last().startsWith(QStringLiteral("Quorvale was removed")), qPrintable(lines(run)));
}

void RemovalEndToEndTest::cleanKeepsAGameCopyAndAPlayersRepository()
{
    SandboxWorld world;
    install(world);
    // Named differently from the copy in the removal table, so keeping it cannot rest on that one
    // folder name.
    const QString game = world.work() + QStringLiteral("/VORNHOLM Steam Edition");
    copyGame(world, game);
    const QString mod = world.work() + QStringLiteral("/mods/mine");
    playersRepository(mod);
    const QMap<QString, QByteArray> gameBefore = treeOf(game);
    const QMap<QString, QByteArray> modBefore = treeOf(mod);

    RunExtras plain;
    plain.headless = false;
    const Run run = runInstaller(world, { QStringLiteral("--clean") }, QStringLiteral("en_US"), plain);

    QCOMPARE(run.status, 0);
    QCOMPARE(treeOf(game), gameBefore);
    QCOMPARE(treeOf(mod), modBefore);
    QVERIFY(!QFileInfo::exists(world.work() + QStringLiteral("/build")));
    // What stays is said first and the space freed last. With no output value(0) gives an empty
    // text and the test ends here, before last() is called on an empty list.
    QVERIFY2(run.lines.value(0).startsWith(QStringLiteral("Left alone: ")), qPrintable(lines(run)));
    QVERIFY2(run.lines.last().startsWith(QStringLiteral("Freed ")), qPrintable(lines(run)));

    // Nothing more to free is said as such, and makes nothing.
    const Run again = runInstaller(world, { QStringLiteral("--clean") }, QStringLiteral("en_US"), plain);
    QCOMPARE(again.status, 0);
    QCOMPARE(again.lines.last(), QStringLiteral("Nothing to free in %1").arg(world.work()));
}

// Ctrl-C in the middle of removing the work folder: ".git" and the record are still there, so
// the next removal knows the folder for the installer's and finishes it.
void RemovalEndToEndTest::aStoppedRemovalIsFinishedByTheNext()
{
    SandboxWorld world;
    install(world);
    const QString many = world.work() + QStringLiteral("/build/many");
    QVERIFY(QDir().mkpath(many));
    // Enough files to keep the removal busy while the loop below watches it, so that the signal
    // lands in the middle.
    const int count = 40'000;
    for (int i = 0; i < count; ++i)
        QFile(many + QStringLiteral("/%1.o").arg(i)).open(QIODevice::WriteOnly);
    RunExtras plain;
    plain.headless = false;
    InstallerProcess removal(world, { QStringLiteral("--uninstall"), QStringLiteral("--yes") }, QStringLiteral("en_US"), plain);
    // QDir counts "." and ".." too, so the full folder gives 40,002 and the loop ends at 39,502,
    // once 500 files are gone. A fresh QDir each time reads the disk again, and the check on the
    // process ends the wait if the program stops early.
    while (QDir(many).count() > count - 500 + 2 && alive(removal.pid()))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    QCOMPARE(::kill(pid_t(removal.pid()), SIGINT), 0);
    const Run stopped = removal.finish();
    // 130 is 128 plus 2, the number of SIGINT: the usual status for a program ended by Ctrl-C.
    QCOMPARE(stopped.status, 130);
    QVERIFY2(QFileInfo(many).isDir(), "the removal ended before it was stopped");
    QVERIFY(QFileInfo(world.work() + QStringLiteral("/.git")).isDir());
    QVERIFY(QFileInfo::exists(world.support() + QStringLiteral("/installed.json")));

    const Run next = uninstall(world);

    QVERIFY2(next.status == 0, qPrintable(lines(next)));
    QCOMPARE(next.lines.last(), QStringLiteral("Quorvale was removed; your VORNHOLM files were not touched"));
    QVERIFY(!QFileInfo::exists(world.work()));
    QVERIFY(!QFileInfo::exists(world.support()));
}

void RemovalEndToEndTest::aFileThatCannotGoIsSaidAndTheNextRemovalFinishes()
{
    SandboxWorld world;
    install(world);
    const QString locked = world.work() + QStringLiteral("/build/locked");
    write(locked + QStringLiteral("/stays.o"), "x");
    RunExtras extras;
    if (::geteuid() == 0) {
        // The administrator may remove anything: a folder mounted read-only stands in.
        if (const std::optional<QString> why = mountsUnavailable())
            QSKIP(qPrintable(*why));
        // Two steps, because a plain bind keeps the source's options and takes "ro" only when
        // remounted. The second removal passes no extras, so it asks for no mount.
        extras.mountsFirst = QStringLiteral("mount --bind '%1' '%1' && mount -o remount,bind,ro '%1'").arg(locked);
    } else {
        // Deleting a file takes write permission on its folder, not on the file. The folder loses
        // only that and can still be listed and entered, so the removal gets as far as stays.o and
        // fails there.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }

    const Run failed = uninstall(world, extras);

    QCOMPARE(failed.status, 1);
    QVERIFY2(failed.lines.last().startsWith(QStringLiteral("FAILED: Could not remove all of %1").arg(locked)),
             qPrintable(lines(failed)));
    QVERIFY2(!failed.lines.contains(QStringLiteral("Quorvale was removed; your VORNHOLM files were not touched")),
             qPrintable(lines(failed)));
    for (const QString& line : failed.lines)
        QVERIFY2(!line.startsWith(QStringLiteral("Removed %1 (").arg(world.work())), qPrintable(line));
    // These two let the next removal recognise the folder as the installer's, so a failed run must
    // leave them in place however much else it has deleted.
    QVERIFY(QFileInfo(world.work() + QStringLiteral("/.git")).isDir());
    QVERIFY(QFileInfo::exists(world.support() + QStringLiteral("/installed.json")));

    // Must come before the second removal, which would otherwise fail on the same file.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const Run next = uninstall(world);

    QVERIFY2(next.status == 0, qPrintable(lines(next)));
    QCOMPARE(next.lines.last(), QStringLiteral("Quorvale was removed; your VORNHOLM files were not touched"));
    QVERIFY(!QFileInfo::exists(world.work()));
    QVERIFY(!QFileInfo::exists(world.support()));
}

// A main without a GUI application, so no display is needed. The .moc file is included because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(RemovalEndToEndTest)
#include "removal_e2e_test.moc"
