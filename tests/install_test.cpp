// The install step: copying the built app into a writable Applications folder or the user's
// own, skipping the copy, and the ways a copy or the replacement of the old app can fail
// without leaving a broken app or a half copy behind.
#include "engine/Installer.h"
#include "engine/Language.h"
#include "support/FakeProgram.h"
#include "support/FileContents.h"
#include "support/LongPath.h"
#include "support/StagingOwners.h"
#include "engine/steps/Steps.h"
#include "support/StepThread.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <cerrno>
#include <climits>
#include <system_error>

namespace {

// Runs the install step on a home folder with a one-file built app, then compares the folder
// trees, the step's row, the log and installedApp() with what the case should leave. Every test
// makes its own World and changes its settings before runStep, which returns std::nullopt on
// success and the failure message otherwise. The row's state is waited for, as it may change only
// after runStep has returned. The programs and system calls of the step are settings, so a test
// can replace the copy, the clone or the swap and make it fail. The interface language is global
// and is the one state the tests share.
const QString executable = "Contents/MacOS/Quorvale";
// The leading dot hides the staging copy in folder listings. What follows the prefix differs from
// run to run, so the tests compare only the start of a name or build it with stagingName().
const QString stagingPrefix = ".Quorvale.app.installing-";

// The order of the members matters: work is made through home, built is derived from work, and the
// installer, declared last, is destroyed before the home it works in.
struct World {
    TempHome home;
    QString work = home.make("Quorvale");
    QString built = work + "/build/macos/Quorvale.app";
    Installer installer;

    World()
    {
        // This path is relative to the home and must spell the same place as built. The contents
        // "new build" are what later tells this app from an "old build".
        home.write("Quorvale/build/macos/Quorvale.app/" + executable, "new build");
        installer.setWorkDir(work);
    }

    // The install step is the seventh row, counted from 0. A step put in before it moves this
    // number.
    const Step& row() const { return installer.steps().at(6); }

    // A writable shared Applications folder holding an older app.
    QString applicationsWithOldApp()
    {
        // Also points the installer at the folder, so a test calls this before it runs the step.
        installer.settings.applications = home.make("Shared Applications");
        home.write("Shared Applications/Quorvale.app/" + executable, "old build");
        // The new build has no such file, so it would show up in a tree comparison if the new app
        // were merged into the old one.
        home.write("Shared Applications/Quorvale.app/Contents/Resources/old.txt", "old resource");
        return installer.settings.applications;
    }
};

// A stand-in for the copy program (called with "-R", the source and the destination) that
// runs these shell lines.
Command copyProgram(const TempHome& home, const QString& body)
{
    // With "-R" as $1, the shell lines find the source in $2 and the destination in $3. A body
    // that is to fail ends with its own exit, as "exit 1" does.
    return { recordingProgram(home.path() + "/bin", "copy", 0, body), { "-R" } };
}

}

class InstallTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every row, also after one that failed, so a Thai row cannot change
    // the messages that the next one expects.
    void cleanup() { thai = false; }

    // Each row puts something else under the app's name; all three must give way to the new build.
    void replacesTheCopyInApplications_data()
    {
        QTest::addColumn<QString>("standing"); // what stands at the destination before
        QTest::newRow("an older app") << "app";
        QTest::newRow("a file") << "file";
        QTest::newRow("a link to a folder elsewhere") << "link";
    }

    void replacesTheCopyInApplications()
    {
        QFETCH(QString, standing);
        World world;
        world.installer.settings.applications = world.home.make("Shared Applications");
        const QString dest = world.home.path() + "/Shared Applications/Quorvale.app";
        const QString elsewhere = world.home.make("Elsewhere");
        // Placed at the same relative path as the app's executable, so a copy written through the
        // link would turn "kept" into "new build".
        world.home.write("Elsewhere/" + executable, "kept");
        if (standing == "app") {
            world.home.write("Shared Applications/Quorvale.app/" + executable, "old build");
            world.home.write("Shared Applications/Quorvale.app/Contents/stale.txt");
        } else if (standing == "file") {
            world.home.write("Shared Applications/Quorvale.app", "not an app");
        } else {
            // The first argument is what the link points to, the second the link itself.
            QVERIFY(QFile::link(elsewhere, dest));
        }

        QCOMPARE(runStep(world.installer, steps::install), std::nullopt);
        QTRY_COMPARE(world.row().state, Step::State::done);
        // The row shows the path with the home shortened to ~, while installedApp() gives it in
        // full.
        QCOMPARE(world.row().detail, QString("~/Shared Applications/Quorvale.app"));
        QCOMPARE(world.installer.installedApp(), std::optional(dest));
        // Exactly the new build, not merged into what stood there, and no staging copy beside it.
        QCOMPARE(treeOf(world.home.path() + "/Shared Applications"), treeOf(world.home.path() + "/Quorvale/build/macos"));
        // The link itself must have been replaced and not followed: the destination is a real
        // folder now, and the folder it pointed to still has its file.
        QVERIFY(!QFileInfo(dest).isSymLink());
        QCOMPARE(contentsOf(elsewhere + "/" + executable), QByteArray("kept"));
    }

    // The app is cloned into the staging folder where the volume allows, copied only when the
    // volume refuses clones, and the log says which; any other failure of the clone is one.
    void clonesWhereTheVolumeAllows_data()
    {
        QTest::addColumn<int>("cloneError"); // 0: the clone works
        QTest::addColumn<bool>("copied");
        QTest::addColumn<QString>("said");   // the log line that says which way was taken
        QTest::addColumn<bool>("installed");
        QTest::newRow("cloned") << 0 << false << "Cloned ~/Quorvale/build/macos/Quorvale.app (no copy: the clone shares its blocks)" << true;
        // EXDEV and ENOTSUP lead to the copy program, and the app still gets installed. EACCES
        // below ends the step instead: the copy program is not called and the old app stays.
        QTest::newRow("another volume") << EXDEV << true << "(~/Quorvale/build/macos/Quorvale.app cannot be cloned here: Invalid cross-device link; copying it with " << true;
        QTest::newRow("no clones on this volume") << ENOTSUP << true << "(~/Quorvale/build/macos/Quorvale.app cannot be cloned here: " << true;
        QTest::newRow("clone refused for another reason") << EACCES << false << "(could not clone ~/Quorvale/build/macos/Quorvale.app: " << false;
    }

    void clonesWhereTheVolumeAllows()
    {
        QFETCH(int, cloneError);
        QFETCH(bool, copied);
        QFETCH(QString, said);
        QFETCH(bool, installed);
        World world;
        const QString applications = world.applicationsWithOldApp();
        // A copy program that really copies, and whose calls can be counted afterwards.
        const QString copy = recordingProgram(world.home.path() + "/bin", "copy", 0, "/bin/cp -R \"$2\" \"$3\"");
        world.installer.settings.programs.copyApp = { copy, { "-R" } };
        QStringList clones;
        // Stands in for the clone and notes both paths. With an error set it touches nothing on
        // disk and only reports the error.
        world.installer.settings.machine.cloneApp = [&clones, cloneError](const QString& from, const QString& to) {
            clones = { from, to };
            if (cloneError != 0)
                return std::error_code(cloneError, std::generic_category());
            // The exit status of cp becomes the error code: 0 means success, and any other value
            // counts as a failed clone.
            return std::error_code(QProcess::execute("/bin/cp", { "-R", from, to }), std::generic_category());
        };

        const std::optional<QString> failure = runStep(world.installer, steps::install);

        QCOMPARE(failure.has_value(), !installed);
        // value() gives an empty string if the clone was never asked for, so the comparison fails
        // instead of reading past the end of the list.
        QCOMPARE(clones.value(0), world.built);
        QVERIFY(clones.value(1).startsWith(applications + "/" + stagingPrefix));
        QCOMPARE(recordedCalls(copy).size(), copied ? 1 : 0);
        // filter() keeps the lines that contain the text, so exactly one line must say which way
        // was taken.
        QTRY_COMPARE(world.installer.log().filter(said).size(), 1);
        QCOMPARE(contentsOf(applications + "/Quorvale.app/" + executable), QByteArray(installed ? "new build" : "old build"));
    }

    void usesTheUsersOwnFolderWhenApplicationsIsNotWritable()
    {
        World world;
        // The tests run as any user, root included, for whom every existing folder is
        // writable; a missing folder is not writable for anyone (as /Applications on Linux).
        world.installer.settings.applications = world.home.path() + "/No Applications";
        // The test does not make this Applications folder; the step has to.
        const QString dest = world.home.path() + "/Applications/Quorvale.app";

        QCOMPARE(runStep(world.installer, steps::install), std::nullopt);
        QTRY_COMPARE(world.row().state, Step::State::done);
        QCOMPARE(world.row().detail, QString("~/Applications/Quorvale.app"));
        QCOMPARE(world.installer.installedApp(), std::optional(dest));
        QCOMPARE(contentsOf(dest + "/" + executable), QByteArray("new build"));
        // Falling back must not create the shared folder that was missing.
        QVERIFY(!QFile::exists(world.installer.settings.applications));
    }

    void skipsTheCopyWhenInstallingIsOff()
    {
        World world;
        // This folder is there and writable, so only the switch below can be the reason that
        // nothing is put into it.
        world.installer.settings.applications = world.home.make("Shared Applications");
        world.installer.installToApplications = false;

        QCOMPARE(runStep(world.installer, steps::install), std::nullopt);
        QTRY_COMPARE(world.row().state, Step::State::skipped);
        QCOMPARE(world.row().detail, QString());
        // With no copy made, the app to use is the one in the build folder.
        QCOMPARE(world.installer.installedApp(), std::optional(world.built));
        QVERIFY(QDir(world.home.path() + "/Shared Applications").isEmpty());
        QVERIFY(!QFile::exists(world.home.path() + "/Applications"));
    }

    void failedCopyIsReportedInEnglish_data()
    {
        QTest::addColumn<bool>("thaiInterface");
        QTest::newRow("English") << false;
        QTest::newRow("Thai") << true;
    }

    void failedCopyIsReportedInEnglish()
    {
        QFETCH(bool, thaiInterface);
        // Set before the World is made, so the installer has the language from its start. The
        // message expected below is English in both rows.
        thai = thaiInterface;
        World world;
        world.installer.settings.applications = world.home.make("Shared Applications");
        // Exits with 1 and has no shell lines of its own, so it leaves nothing at the destination.
        const QString copy = recordingProgram(world.home.path() + "/bin", "copy", 1);
        world.installer.settings.programs.copyApp = { copy, { "-R" } };
        const QString dest = world.home.path() + "/Shared Applications/Quorvale.app";

        QCOMPARE(runStep(world.installer, steps::install), QString("could not copy the app"));
        QTRY_COMPARE(world.row().state, Step::State::failed);
        QCOMPARE(world.row().detail, QString());
        // The copy goes to a hidden staging name beside the destination, never onto it.
        const QList<QStringList> calls = recordedCalls(copy);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].mid(0, 2), (QStringList { "-R", world.built }));
        QVERIFY2(calls[0].value(2).startsWith(world.home.path() + "/Shared Applications/" + stagingPrefix)
                     && calls[0].value(2) != dest,
                 qPrintable(calls[0].value(2)));
        QCOMPARE(world.installer.installedApp(), std::nullopt);
    }

    // The first two rows fail by exit status. The last two exit with 0 and still lack the
    // executable at its place, so the step has to look at the result as well.
    void failedCopyKeepsTheOldApp_data()
    {
        QTest::addColumn<QString>("copy"); // the copy program's shell lines
        QTest::newRow("copy fails at once") << "exit 1";
        QTest::newRow("copy fails halfway") << "mkdir -p \"$3/Contents/MacOS\"; printf half > \"$3/Contents/Info.plist\"; exit 1";
        QTest::newRow("copy leaves no executable") << "mkdir -p \"$3/Contents\"; printf x > \"$3/Contents/Info.plist\"";
        // As $3 exists already, cp puts the app inside it: the executable ends up at
        // $3/Quorvale.app/Contents/MacOS/Quorvale and not at $3/Contents/MacOS/Quorvale.
        QTest::newRow("copy puts the app inside the name") << "mkdir -p \"$3\" && /bin/cp -R \"$2\" \"$3\"";
    }

    void failedCopyKeepsTheOldApp()
    {
        QFETCH(QString, copy);
        World world;
        const QString applications = world.applicationsWithOldApp();
        world.installer.settings.programs.copyApp = copyProgram(world.home, copy);
        const QMap<QString, QByteArray> before = treeOf(applications);

        QCOMPARE(runStep(world.installer, steps::install), QString("could not copy the app"));
        QTRY_COMPARE(world.row().state, Step::State::failed);
        QCOMPARE(world.row().detail, QString());
        // One call: the copy was tried, and not tried again after it failed.
        QCOMPARE(recordedCalls(world.installer.settings.programs.copyApp.program).size(), 1);
        // The whole folder is compared, so a half copy left under a staging name fails the test
        // just as a damaged old app would.
        QCOMPARE(treeOf(applications), before);
        QCOMPARE(world.installer.installedApp(), std::nullopt);
    }

    // The place for the copy cannot be made: the reason is in the log before the usual message,
    // and the copy is never started.
    void copyPlaceThatCannotBeMadeIsExplained_data()
    {
        QTest::addColumn<QString>("applications"); // "own is a file" or "shared, path too long"
        QTest::addColumn<QString>("reason");
        QTest::newRow("the user's own Applications is a file") << "own is a file" << "Not a directory";
        QTest::newRow("no room for the name in the shared folder's path") << "shared, path too long" << "File name too long";
    }

    void copyPlaceThatCannotBeMadeIsExplained()
    {
        QFETCH(QString, applications);
        QFETCH(QString, reason);
        World world;
        QString folder;
        if (applications == "own is a file") {
            // The missing shared folder sends the step to the user's own Applications, and there a
            // plain file is in the way.
            world.installer.settings.applications = world.home.path() + "/No Applications";
            folder = world.home.write("Applications", "not a folder");
        } else {
            // Leaves 20 characters up to PATH_MAX. The folder itself can be made, but the staging
            // prefix alone has 25, so the path of the staging copy is too long.
            folder = folderOfLength(world.home, PATH_MAX - 20);
            world.installer.settings.applications = folder;
        }
        world.installer.settings.programs.copyApp = copyProgram(world.home, "exit 0");
        // Taken after the copy program is written, since that lies in the same home and would
        // otherwise count as a change.
        const QMap<QString, QByteArray> before = treeOf(world.home.path());

        QCOMPARE(runStep(world.installer, steps::install), QString("could not copy the app"));
        QTRY_COMPARE(world.row().state, Step::State::failed);
        // The log shortens the home to ~: for a home /h and the folder /h/Applications it says
        // ~/Applications.
        const QString said = "(could not make a folder for the copy in ~" + folder.mid(world.home.path().size()) + ": "
            + reason + ")";
        QVERIFY2(world.installer.log().contains(said), qPrintable(world.installer.log().join('\n')));
        QVERIFY(recordedCalls(world.installer.settings.programs.copyApp.program).isEmpty());
        QCOMPARE(treeOf(world.home.path()), before);
    }

    // What runs that have ended left goes. Staging of a run that goes on (another user's
    // installer copying into the shared folder now) stays, as does staging that earlier versions
    // named without an owner, and names that only look alike.
    void leftoversOfEndedRunsAreRemoved()
    {
        World world;
        const QString applications = world.applicationsWithOldApp();
        const StagingOwner ended = endedProcess();
        // Leftovers come in three forms, a folder, a file and a link, and none of them is in the
        // expected tree below.
        world.home.write("Shared Applications/" + stagingName(stagingPrefix, ended) + "/Quorvale.app/" + executable, "half");
        world.home.write("Shared Applications/" + stagingName(stagingPrefix, ended, "file"), "half");
        const QString elsewhere = world.home.make("Elsewhere");
        world.home.write("Elsewhere/keep.txt", "kept");
        // The owner here shares its process id with this running test but is an earlier process,
        // so a match of the id alone must not save the leftover. The link has to go without
        // touching the folder behind it.
        QVERIFY(QFile::link(elsewhere, applications + "/" + stagingName(stagingPrefix, earlierProcessWithThisId(), "link")));
        // Has to stay alive until the step has run; as a local object it lasts to the end of the
        // test.
        const RunningProcess otherInstaller;
        const QString copying = stagingName(stagingPrefix, otherInstaller.owner());
        world.home.write("Shared Applications/" + copying + "/Quorvale.app/" + executable, "copying");
        const QString unowned = stagingPrefix + "a1B2c3";
        world.home.write("Shared Applications/" + unowned + "/Quorvale.app/" + executable, "older version");
        world.home.write("Shared Applications/.DS_Store", "finder");
        // Shares ".Quorvale.app." with the staging names but not the whole prefix, so it has to
        // stay.
        world.home.write("Shared Applications/.Quorvale.app.other/file", "other");
        world.home.write("Shared Applications/Other.app/Contents/MacOS/Other", "other app");

        QCOMPARE(runStep(world.installer, steps::install), std::nullopt);
        QTRY_COMPARE(world.row().state, Step::State::done);
        // The tree maps each path to the file's contents, or to "folder" for a folder. The old
        // app's old.txt is not listed, as the new build replaces the old one whole.
        QMap<QString, QByteArray> expected {
            { ".DS_Store", "finder" },
            { ".Quorvale.app.other", "folder" },
            { ".Quorvale.app.other/file", "other" },
            { "Other.app", "folder" },
            { "Other.app/Contents", "folder" },
            { "Other.app/Contents/MacOS", "folder" },
            { "Other.app/Contents/MacOS/Other", "other app" },
            { "Quorvale.app", "folder" },
            { "Quorvale.app/Contents", "folder" },
            { "Quorvale.app/Contents/MacOS", "folder" },
            { "Quorvale.app/Contents/MacOS/Quorvale", "new build" },
        };
        // Both staging copies that stay add five entries each: the staging folder, the three
        // folders below it and the executable with its own contents.
        for (const auto& [name, contents] : { std::pair(copying, "copying"), std::pair(unowned, "older version") }) {
            for (const QString& folder : { "", "/Quorvale.app", "/Quorvale.app/Contents", "/Quorvale.app/Contents/MacOS" })
                expected.insert(name + folder, "folder");
            expected.insert(name + "/Quorvale.app/" + executable, contents);
        }
        QCOMPARE(treeOf(applications), expected);
        QCOMPARE(contentsOf(elsewhere + "/keep.txt"), QByteArray("kept"));
    }

    // EPERM and EACCES give the advice about App Management; EBUSY stands for the other errors,
    // which are reported with the path and the system's text. Both kinds have a Thai row.
    void refusedReplacementKeepsTheOldApp_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("thaiInterface");
        QTest::addColumn<QString>("message");

        const QString appManagement = "macOS did not allow replacing the old Quorvale: allow Quorvale Installer (or "
                                      "the terminal app you run it from) in System Settings › Privacy & Security › "
                                      "App Management, then try again";
        const QString appManagementThai = "macOS ไม่อนุญาตให้แทนที่ Quorvale ตัวเดิม: เปิดสิทธิ์ให้ Quorvale Installer "
                                          "(หรือแอปเทอร์มินัลที่ใช้อยู่) ใน การตั้งค่าระบบ › ความเป็นส่วนตัวและความปลอดภัย › "
                                          "การจัดการแอป (System Settings › Privacy & Security › App Management) "
                                          "แล้วลองอีกครั้ง";
        // Asked from the system rather than written out, because its wording differs between
        // platforms. This is the generic category's text for EBUSY, the same category that the
        // refused swap uses.
        const QString busy = QString::fromStdString(std::make_error_code(std::errc::device_or_resource_busy).message());
        QTest::newRow("not permitted") << EPERM << false << appManagement;
        QTest::newRow("access denied") << EACCES << false << appManagement;
        QTest::newRow("not permitted, Thai") << EPERM << true << appManagementThai;
        QTest::newRow("another reason")
            << EBUSY << false << "Could not replace ~/Shared Applications/Quorvale.app: " + busy;
        QTest::newRow("another reason, Thai")
            << EBUSY << true << "แทนที่ ~/Shared Applications/Quorvale.app ไม่สำเร็จ: " + busy;
    }

    // The system refuses to put the new app in the old one's place.
    void refusedReplacementKeepsTheOldApp()
    {
        QFETCH(int, error);
        QFETCH(bool, thaiInterface);
        QFETCH(QString, message);
        thai = thaiInterface;
        World world;
        const QString applications = world.applicationsWithOldApp();
        const QMap<QString, QByteArray> before = treeOf(applications);
        QStringList swapped;
        // Refuses the swap without moving anything. The executable is read during the call,
        // because the staging copy is gone once the step has ended.
        world.installer.settings.machine.swapInto = [&](const QString& from, const QString& to) {
            // The copy is complete when the swap is asked for.
            swapped = { from, to, QString::fromUtf8(contentsOf(from + "/" + executable)) };
            return std::error_code(error, std::generic_category());
        };

        QCOMPARE(runStep(world.installer, steps::install), message);
        QTRY_COMPARE(world.row().state, Step::State::failed);
        QCOMPARE(world.row().detail, QString());
        // The new app was meant for the old one's own name, and the swap was asked for only with a
        // finished copy.
        QCOMPARE(swapped.value(1), applications + "/Quorvale.app");
        QCOMPARE(swapped.value(2), QString("new build"));
        // An unchanged tree shows two things: the old app is whole, and the finished staging copy
        // was removed after the refusal.
        QCOMPARE(treeOf(applications), before);
        QCOMPARE(world.installer.installedApp(), std::nullopt);
    }
};

// Runs without a display, on a QCoreApplication.
QTEST_GUILESS_MAIN(InstallTest)
#include "install_test.moc"
