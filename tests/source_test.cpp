// The source step against real git and a repository made on disk by each test: fresh clones,
// updates, and the work folders the step refuses.
#include "engine/Installer.h"
#include "engine/Language.h"
#include "support/FakeProgram.h"
#include "support/FileContents.h"
#include "support/HttpServer.h"
#include "support/SmallVolume.h"
#include "support/SourceWorld.h"
#include "support/StagingOwners.h"
#include "engine/steps/Steps.h"
#include "support/StepThread.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>

namespace {

using World = SourceWorld;

// The row is found by its place, index 4, so a step put in or taken out ahead of the source step
// makes these checks read another row. QTRY_COMPARE evaluates the whole expression again on each
// poll and so fetches the row afresh.
const Step& sourceRow(const Installer& installer)
{
    return installer.steps().at(4);
}

// Compared as a whole with the step's failure, so a change of wording in the step must be made
// here too. It is expected both for a visible file and for a hidden one that clashes with the
// checkout.
const QString notEmpty = "The chosen folder is not empty: choose an empty one";
// %1: the address.
const QString notFoundAt = "Could not download the source from %1: nothing was found at that address (or it asks for a "
                           "sign-in)";

}

// Each test builds its own SourceWorld, changes its settings before asking it for an installer,
// and runs only the source step. The step's result is compared as soon as it returns (nullopt is
// success, a string is the message shown), while the row is polled, so no test relies on the row
// being up to date at that moment.
class SourceTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test and each data row, also after a failed one. The language
    // is a global that some rows switch to Thai; left on, it would make later comparisons with
    // English messages fail.
    void cleanup() { thai = false; }

    void clonesShallowlyIntoAMissingFolder()
    {
        World world;
        // Neither a nor b exists, so the step has to make the parent folders as well.
        world.work = world.home.path() + "/a/b/Quorvale";
        auto installer = world.installer();
        QCOMPARE(runStep(*installer, steps::source), std::nullopt);
        QTRY_COMPARE(sourceRow(*installer).state, Step::State::done);
        QCOMPARE(sourceRow(*installer).detail, QString("~/a/b/Quorvale"));
        QCOMPARE(contentsOf(world.work + "/README.md"), QByteArray("first\n"));
        // The clone goes through a hidden staging folder in the work folder, named for the run
        // that owns it, which is gone afterwards.
        // One clone; what else git is asked afterwards only reads what it made, for the record.
        const QList<QStringList> calls = recordedCalls(world.recordingGit);
        QCOMPARE(std::count_if(calls.cbegin(), calls.cend(), [](const QStringList& call) { return call.contains("clone"); }), 1);
        // The -c settings stand before "clone" because git takes them there, for that one run. The
        // two low-speed values make git give up an HTTP transfer that stays under 1 byte a second
        // for 60 seconds, and "--" ends the options, so the address after it can't be read as one.
        const QStringList expected = { "-c", "http.lowSpeedLimit=1", "-c", "http.lowSpeedTime=60",
                                       "-c", "core.autocrlf=false", "-c", "core.eol=lf", "clone",
                                       "--depth", "1", "-q", "--", world.settings.repo };
        QCOMPARE(calls[0].mid(0, expected.size()), expected);
        // The one argument more is the folder to clone into.
        QCOMPARE(calls[0].size(), expected.size() + 1);
        // The path is escaped because its dots would otherwise match any character. Of the six
        // letters or digits at the end only the shape is checked.
        const QString owned = world.work + "/" + stagingName(".quorvale-clone-", thisProcess(), "");
        QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(owned) + "[A-Za-z0-9]{6}$")
                     .match(calls[0].last())
                     .hasMatch(),
                 qPrintable(calls[0].last()));
        // The set must match exactly and hidden names are part of it, so a staging folder left
        // behind would fail here.
        QCOMPARE(namesIn(world.work), (QSet<QString> { ".git", ".gitignore", "README.md", "tools" }));
        // The work folder and its parents a and b did not exist when the step asked, so both
        // questions went to the home folder, the nearest one that did.
        QCOMPARE(world.askedType, world.home.path());
        QCOMPARE(world.askedSpace, world.home.path());
        QProcess count;
        count.start("/usr/bin/git", { "-C", world.work, "rev-list", "--count", "HEAD" });
        QVERIFY(count.waitForFinished());
        // With a depth of 1 the history ends at the newest commit, so the count is 1 however many
        // commits the server has.
        QCOMPARE(count.readAllStandardOutput().trimmed(), QByteArray("1"));
    }

    void updatesAnExistingCheckoutWithoutChecks()
    {
        World world;
        QCOMPARE(runStep(*world.installer(), steps::source), std::nullopt);
        QVERIFY(world.publish({ { "NEWS", "third" } }, "third"));
        // Neither the volume type nor the space matter for an update.
        world.settings.machine.volumeType = [](const QString&) { return std::optional<QString>("exfat"); };
        // 1 GB is far below the 15 GB a fresh clone needs, and exfat is refused for one, so either
        // check would stop this run if it were made.
        world.settings.machine.availableBytes = [](const QString&) { return std::optional<double>(1e9); };
        const QString gate = world.home.path() + "/gate";
        // This git waits until the gate file exists, then becomes the real git with the same
        // arguments. It holds the step at its first git call; without it the update could be over
        // before the row is seen at "Updating".
        world.settings.programs.git = recordingProgram(
            world.home.path() + "/bin", "gated-git", 0,
            "while [ ! -e '" + gate + "' ]; do sleep 0.02; done; exec /usr/bin/git \"$@\"");
        auto installer = world.installer();

        // The step runs on a thread of its own, so this one can watch the row and then open the
        // gate. The gate must be opened before join(), which would otherwise wait for a git that
        // is itself waiting.
        StepThread step(*installer, steps::source);
        QTRY_COMPARE(sourceRow(*installer).detail, QString("Updating"));
        world.home.write("gate");
        QCOMPARE(failureOf(step.join()), std::nullopt);
        QTRY_COMPARE(sourceRow(*installer).state, Step::State::done);
        QCOMPARE(sourceRow(*installer).detail, QString("~/Quorvale"));
        QCOMPARE(contentsOf(world.work + "/NEWS"), QByteArray("third"));
        QVERIFY(cleanAtUpstream(world));
        QCOMPARE(installer->warning(), std::nullopt);
    }

    // The server cannot be reached: the version already here is built, and the row and the
    // run's warning say so, with git's own reason in the log.
    void failedUpdateBuildsWhatIsThereAndSaysSo()
    {
        World world;
        QCOMPARE(runStep(*world.installer(), steps::source), std::nullopt);
        // The checkout is complete by now; only the place it would update from is gone.
        QVERIFY(QDir(world.bare).removeRecursively());
        auto installer = world.installer();
        QCOMPARE(runStep(*installer, steps::source), std::nullopt);
        QTRY_COMPARE(sourceRow(*installer).state, Step::State::done);
        QCOMPARE(sourceRow(*installer).detail, QString("~/Quorvale (not updated)"));
        QCOMPARE(installer->warning(), QString("Built the version already here: the update could not be downloaded"));
        // contains() on a string list looks for a whole entry, so git's line has to reach the log
        // unaltered.
        QVERIFY2(installer->log().contains("fatal: '" + world.bare + "' does not appear to be a git repository"),
                 qPrintable(installer->log().join('\n')));
        QVERIFY(QFile::exists(world.work + "/README.md"));
    }

    void refusesSomeFileSystems_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("thaiInterface");
        QTest::addColumn<QString>("message");
        const QString englishEnd
            = ", which the build can't use: choose the Mac's own drive, or a drive formatted APFS or Mac OS Extended";
        const QString thaiEnd
            = " ซึ่ง build ไม่ได้ เลือกไดรฟ์ในเครื่อง หรือไดรฟ์ที่ฟอร์แมตเป็น APFS / Mac OS Extended";
        QTest::newRow("exfat") << "exfat" << false << "This drive is exfat" + englishEnd;
        QTest::newRow("msdos") << "msdos" << false << "This drive is msdos" + englishEnd;
        QTest::newRow("ntfs") << "ntfs" << false << "This drive is ntfs" + englishEnd;
        QTest::newRow("msdos, Thai") << "msdos" << true << "ไดรฟ์นี้เป็นแบบ msdos" + thaiEnd;
        // The refused names are matched with their case: "exfat" is refused and "ExFAT" is not. As
        // the ext4 row shows too, a type that is not on the list is let through.
        QTest::newRow("other letter case") << "ExFAT" << false << "";
        QTest::newRow("ext4") << "ext4" << false << "";
    }

    void refusesSomeFileSystems()
    {
        QFETCH(QString, type);
        QFETCH(bool, thaiInterface);
        QFETCH(QString, message);
        thai = thaiInterface;
        World world;
        world.settings.machine.volumeType = [type](const QString&) { return std::optional(type); };
        checkOutcome(world, message);
    }

    void refusesTooLittleSpace_data()
    {
        QTest::addColumn<std::optional<double>>("bytes");
        QTest::addColumn<bool>("thaiInterface");
        QTest::addColumn<QString>("message");
        const QString english = "Not enough space: 15 GB needed, %1 GB free (choose another place, such as an external drive)";
        // Sizes are in GB of 1e9 bytes and the free space is rounded down: 14.6e9 gives 14.
        // Rounding to the nearest would say that 15 GB are needed and 15 GB are free.
        QTest::newRow("14.6 GB is shown as 14, never as the 15 needed") << std::optional(14.6e9) << false << english.arg(14);
        QTest::newRow("2.4 GB, Thai") << std::optional(2.4e9) << true
                                      << "พื้นที่ว่างไม่พอ: ต้องการ 15 GB แต่มี 2 GB (เลือกที่เก็บอื่นได้ เช่นไดรฟ์ภายนอก)";
        // An unknown size and exactly zero share this message, since freeing space would not help
        // on such a volume.
        const QString noSpace = "~/Quorvale is on a volume with no space to give (apfs): choose a folder on the Mac's own "
                                "drive, or on an external drive with 15 GB free";
        QTest::newRow("volume cannot be asked") << std::optional<double>() << false << noSpace;
        QTest::newRow("volume with nothing to give, such as /proc") << std::optional(0.0) << false << noSpace;
        QTest::newRow("nothing to give, Thai") << std::optional(0.0) << true
                                               << "~/Quorvale อยู่บนไดรฟ์ที่ไม่มีพื้นที่ว่างให้ใช้ (apfs): "
                                                  "เลือกโฟลเดอร์บนไดรฟ์ในเครื่อง หรือไดรฟ์ภายนอกที่มีที่ว่าง 15 GB";
        // 1e6 bytes is 0.001 GB and is shown as 0, yet it is more than zero, so the ordinary
        // message applies and not the one for a volume with nothing to give.
        QTest::newRow("a little space is a full disk") << std::optional(1e6) << false << english.arg(0);
        // The limit itself is enough: only less than 15 GB is refused.
        QTest::newRow("exactly 15 GB") << std::optional(15e9) << false << "";
    }

    void refusesTooLittleSpace()
    {
        QFETCH(std::optional<double>, bytes);
        QFETCH(bool, thaiInterface);
        QFETCH(QString, message);
        thai = thaiInterface;
        World world;
        world.settings.machine.availableBytes = [bytes](const QString&) { return bytes; };
        checkOutcome(world, message);
    }

    void refusesAFolderWithFiles()
    {
        World world;
        world.home.write("Quorvale/.DS_Store", "finder");
        world.home.write("Quorvale/notes.txt", "mine");
        auto installer = world.installer();
        QCOMPARE(runStep(*installer, steps::source), notEmpty);
        QTRY_COMPARE(sourceRow(*installer).state, Step::State::failed);
        // The hidden file is still there as well: a refusal removes nothing.
        QCOMPARE(namesIn(world.work), (QSet<QString> { ".DS_Store", "notes.txt" }));
        QVERIFY(recordedCalls(world.recordingGit).isEmpty());
    }

    void clonesBesideHiddenFiles()
    {
        World world;
        // A folder that holds only hidden files counts as empty, as long as none of them has a
        // name the checkout needs.
        world.home.write("Quorvale/.DS_Store", "finder");
        auto installer = world.installer();
        QCOMPARE(runStep(*installer, steps::source), std::nullopt);
        QTRY_COMPARE(sourceRow(*installer).state, Step::State::done);
        QCOMPARE(namesIn(world.work), (QSet<QString> { ".DS_Store", ".git", ".gitignore", "README.md", "tools" }));
        QCOMPARE(contentsOf(world.work + "/.DS_Store"), QByteArray("finder"));
        QProcess status;
        status.start("/usr/bin/git", { "-C", world.work, "status", "--porcelain" });
        QVERIFY(status.waitForFinished());
        // The one line is the user's own file, untracked. Any file of the checkout that was lost
        // or changed on its way out of the staging folder would add another.
        QCOMPARE(status.readAllStandardOutput(), QByteArray("?? .DS_Store\n"));
    }

    void leavesHiddenFilesWhoseNameTheCheckoutNeeds()
    {
        World world;
        // A hidden file alone would be accepted, but the repository has a .gitignore of its own,
        // and putting that in place would overwrite the user's. The checks below also show that
        // nothing of the clone stays behind.
        world.home.write("Quorvale/.gitignore", "mine");
        auto installer = world.installer();
        QCOMPARE(runStep(*installer, steps::source), notEmpty);
        QTRY_COMPARE(sourceRow(*installer).state, Step::State::failed);
        QCOMPARE(namesIn(world.work), QSet<QString> { ".gitignore" });
        QCOMPARE(contentsOf(world.work + "/.gitignore"), QByteArray("mine"));
    }

    void failedCloneIsReported_data()
    {
        QTest::addColumn<bool>("thaiInterface");
        QTest::addColumn<QString>("message");
        QTest::newRow("English") << false << notFoundAt;
        QTest::newRow("Thai") << true
                              << "ดาวน์โหลดซอร์สจาก %1 ไม่สำเร็จ: ไม่พบที่เก็บซอร์สที่ที่อยู่นั้น (หรือที่เก็บขอให้ลงชื่อเข้าใช้)";
    }

    void failedCloneIsReported()
    {
        QFETCH(bool, thaiInterface);
        QFETCH(QString, message);
        thai = thaiInterface;
        World world;
        world.settings.repo = "file://" + world.home.path() + "/missing.git";
        auto installer = world.installer();
        QCOMPARE(runStep(*installer, steps::source), message.arg(world.settings.repo));
        QTRY_COMPARE(sourceRow(*installer).state, Step::State::failed);
        QCOMPARE(sourceRow(*installer).detail, QString());
    }

    // The disk fills during a fresh clone: the failure names the full disk, not the internet.
    void fullDiskDuringTheCloneSaysSo()
    {
        World world;
        world.work = world.home.path() + "/volume/Quorvale";
        const SmallVolume volume(world.home.path() + "/volume", 1 << 20);
        if (!volume.mounted())
            QSKIP("this system lets no test mount a small volume");
        // 2 MiB can't fit on the volume of 1 MiB. The space check doesn't stop the step first,
        // because it gets the world's made-up figure and not the real size of this volume.
        QVERIFY(world.publish({ { "data.bin", QByteArray(2 << 20, 'x') } }, "big"));
        auto installer = world.installer();
        QCOMPARE(runStep(*installer, steps::source),
                 QString("Could not write the source into ~/volume/Quorvale: the disk is full: free some space, "
                         "then try again"));
        QCOMPARE(namesIn(world.work), QSet<QString>());
    }

    // git never waits for a password: a server asking for a sign-in fails the clone at once,
    // whatever password helper the user's environment names.
    void signInIsNeverAskedFor()
    {
        World world;
        const QString asked = world.home.path() + "/asked";
        // If git ran this helper, it would leave the file "asked" behind and then hold the clone
        // up for ten minutes.
        const QString helper
            = writeProgram(world.home.path() + "/bin", "askpass", "echo asked > '" + asked + "'\nexec sleep 600");
        const QList<QByteArray> names { "GIT_ASKPASS", "SSH_ASKPASS", "DISPLAY" };
        QList<std::optional<QByteArray>> saved;
        for (const QByteArray& name : names) {
            // An unset variable is saved as nullopt, apart from one set to an empty value, so that
            // it is unset again afterwards and not left empty.
            saved.append(qEnvironmentVariableIsSet(name.constData()) ? std::optional(qgetenv(name.constData())) : std::nullopt);
            qputenv(name.constData(), name == "DISPLAY" ? QByteArray(":0") : helper.toUtf8());
        }
        // The guard also runs when a failed check returns early, so the changed environment never
        // reaches the next test.
        const auto restore = qScopeGuard([&names, &saved] {
            for (qsizetype i = 0; i < names.size(); ++i) {
                if (saved[i])
                    qputenv(names[i].constData(), *saved[i]);
                else
                    qunsetenv(names[i].constData());
            }
        });
        const HttpServer server(401);
        QVERIFY(server.listening());
        world.settings.repo = server.url("port.git");

        auto installer = world.installer();
        // A server that wants a sign-in gets the same message as a missing repository, which is
        // why the text mentions both.
        QCOMPARE(runStep(*installer, steps::source), notFoundAt.arg(world.settings.repo));
        QVERIFY(!QFile::exists(asked));
        QTRY_VERIFY2(installer->log().join('\n').contains("could not read Username"), qPrintable(installer->log().join('\n')));
    }

    void userSettingsDoNotChangeTheCheckout_data()
    {
        QTest::addColumn<bool>("inEnvironment");
        QTest::newRow("the user's settings file") << false;
        QTest::newRow("settings in the environment") << true;
    }

    // Line endings the user's own git settings ask for never reach the checkout: the build
    // script stays as committed, and a later update finds nothing changed.
    void userSettingsDoNotChangeTheCheckout()
    {
        QFETCH(bool, inEnvironment);
        World world;
        QVERIFY(world.publish({ { "tools/build_mac.sh", "#!/bin/bash\necho one\n" } }, "lines"));
        const auto restore = qScopeGuard([] {
            for (const char* name : { "GIT_CONFIG_COUNT", "GIT_CONFIG_KEY_0", "GIT_CONFIG_VALUE_0" })
                qunsetenv(name);
        });
        if (inEnvironment) {
            // A count of 1 makes git read the pair numbered 0. Settings given this way override
            // the settings files, but a -c on the command line overrides them in turn.
            qputenv("GIT_CONFIG_COUNT", "1");
            qputenv("GIT_CONFIG_KEY_0", "core.autocrlf");
            qputenv("GIT_CONFIG_VALUE_0", "true");
        } else {
            world.home.write(".gitconfig", "[core]\n\tautocrlf = true\n");
        }
        // The setting bites a plain git here.
        QVERIFY(git({ "clone", "-q", world.bare, world.home.path() + "/plain" }));
        QCOMPARE(contentsOf(world.home.path() + "/plain/tools/build_mac.sh"), QByteArray("#!/bin/bash\r\necho one\r\n"));

        QCOMPARE(runStep(*world.installer(), steps::source), std::nullopt);
        QCOMPARE(contentsOf(world.work + "/tools/build_mac.sh"), QByteArray("#!/bin/bash\necho one\n"));
        // The second version changes the same script, so the update has to replace a file whose
        // line endings would count as a local change if they had been converted.
        QVERIFY(world.publish({ { "tools/build_mac.sh", "#!/bin/bash\necho two\n" } }, "more lines"));
        auto installer = world.installer();
        QCOMPARE(runStep(*installer, steps::source), std::nullopt);
        QCOMPARE(installer->warning(), std::nullopt);
        QCOMPARE(contentsOf(world.work + "/tools/build_mac.sh"), QByteArray("#!/bin/bash\necho two\n"));
    }

    void repositoryBeginningWithADashIsNoOption()
    {
        World world;
        QVERIFY(git({ "clone", "-q", "--bare", world.seed, world.home.path() + "/-port.git" }));
        const QString previous = QDir::currentPath();
        // The address is a relative name, so it is only found from the folder that holds the
        // repository.
        QDir::setCurrent(world.home.path());
        world.settings.repo = "-port.git";
        auto installer = world.installer();
        const std::optional<QString> failure = runStep(*installer, steps::source);
        // The folder is put back before the result is checked, because a failed QCOMPARE returns
        // at once and would leave later tests in this world's folder.
        QDir::setCurrent(previous);
        QCOMPARE(failure, std::nullopt);
        QCOMPARE(contentsOf(world.work + "/README.md"), QByteArray("first\n"));
    }

    void measuresTheNearestExistingFolder()
    {
        World world;
        Installer installer(world.settings);
        // Neither "missing" nor "deeper" exists, so the question climbs to the home folder, whose
        // made-up 500 GB comes back.
        QCOMPARE(hostFor(installer)->freeGB(world.home.path() + "/missing/deeper"), std::optional(500.0));
        QCOMPARE(world.askedSpace, world.home.path());
        installer.settings.machine.availableBytes = [](const QString&) { return std::optional<double>(); };
        // A volume that can't be asked gives nullopt, not 0.
        QCOMPARE(hostFor(installer)->freeGB(world.home.path()), std::nullopt);
    }

private:
    // An empty message means the clone must succeed; otherwise the step fails before git runs.
    void checkOutcome(World& world, const QString& message)
    {
        // A failed check in here returns from this helper only, not from the test. Both callers
        // call it last, so nothing of theirs runs on after a failure.
        auto installer = world.installer();
        const std::optional<QString> failure = runStep(*installer, steps::source);
        if (message.isEmpty()) {
            QCOMPARE(failure, std::nullopt);
            QVERIFY(QFile::exists(world.work + "/README.md"));
            return;
        }
        QCOMPARE(failure, message);
        QTRY_COMPARE(sourceRow(*installer).state, Step::State::failed);
        QCOMPARE(sourceRow(*installer).detail, QString());
        QVERIFY(recordedCalls(world.recordingGit).isEmpty());
        // A refusal comes before the work folder is made, so none is left behind.
        QVERIFY(!QFile::exists(world.work));
    }
};

QTEST_GUILESS_MAIN(SourceTest)
#include "source_test.moc"
