// The build-tools step's decisions and failures, with stand-in programs that record their
// calls; the downloads come from a local server through the real curl where a test needs them.
#include "support/Archives.h"
#include "support/BuildToolsFixture.h"
#include "support/FakeProgram.h"
#include "support/FileContents.h"
#include "support/LongPath.h"
#include "support/StagingOwners.h"
#include "support/TempHome.h"

#include "engine/Installer.h"
#include "engine/steps/Steps.h"
#include "engine/Language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <climits>

namespace {

// A stand-in for the environment's python3: the import check gives importStatus, anything
// else (pip) gives otherStatus.
QString venvPython(const QString& path, int importStatus, int otherStatus)
{
    // The program is written under the path's own folder and name. The added shell line answers -c
    // before the general status is reached: with statuses 1 and 0, "-c import capstone" exits with
    // 1 and "-m pip install" with 0.
    const QFileInfo info(path);
    return recordingProgram(info.path(), info.fileName(), otherStatus,
                            QStringLiteral("[ \"$1\" = -c ] && exit %1").arg(importStatus));
}

// This must be the prefix the step itself uses; with another one, stagingLeft would find nothing
// and its checks would pass without testing anything.
const QString stagingPrefix = QStringLiteral(".unpacking-");

// The names in the tools folder that an unpack left behind.
QStringList stagingLeft(const QString& tools)
{
    // The names start with a dot, so they are listed only with the Hidden flag; System adds links
    // that lead nowhere.
    return QDir(tools).entryList({ stagingPrefix + "*" }, QDir::AllEntries | QDir::Hidden | QDir::System);
}

}

class BuildToolsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void secondRunDoesNothing();
    void onlyNinjaIsMissing();
    void wrongNinjaDigest();
    void failures_data();
    void failures();
    void environmentWithoutCapstoneIsMadeAgain();
    void toolsFolderCannotBeMade_data();
    void toolsFolderCannotBeMade();
    void unpackFolderCannotBeMade();
    void incompleteCMakeFromAnOlderRunIsReplaced();
    void cutShortUnpackLeavesNothingInPlace_data();
    void cutShortUnpackLeavesNothingInPlace();
    void leftoversOfEndedRunsAreRemoved();

private:
    // Downloads from the local server; every program a stand-in that fails and records its
    // calls, so that a call no test expects shows.
    Settings fakeSettings() const;
    // Usable only after init, which finds the tools folder of the current test.
    QString tool(const QString& relative) const { return tools_ + "/" + relative; }

    // The server lives through all the tests; the home and the two paths below are set anew for
    // each one.
    std::unique_ptr<ToolDownloads> downloads_;
    std::unique_ptr<TempHome> home_;
    QString fake_;
    QString tools_;
};

void BuildToolsTest::initTestCase()
{
    downloads_ = std::make_unique<ToolDownloads>();
    QVERIFY(downloads_->ready());
}

// Runs before every test and every data row. The home comes first, because both the folder of fake
// programs and the installer's tools folder lie in it; the check stops a test whose tools folder
// is outside the temporary home.
void BuildToolsTest::init()
{
    home_ = std::make_unique<TempHome>();
    fake_ = home_->make(QStringLiteral("fake"));
    tools_ = Installer().settings.tools();
    QVERIFY(tools_.startsWith(home_->path()));
}

void BuildToolsTest::cleanup()
{
    // The language is global, so a Thai row has to be undone here, where it happens even after a
    // failed check.
    thai = false;
    home_.reset();
}

Settings BuildToolsTest::fakeSettings() const
{
    Settings settings;
    // Gives the addresses and digests of the local server; a test that really downloads replaces
    // only the programs it needs with the system's.
    downloads_->serveInto(settings);
    settings.programs.curl = recordingProgram(fake_, QStringLiteral("curl"), 1);
    settings.programs.tar = recordingProgram(fake_, QStringLiteral("tar"), 1);
    settings.programs.unzip = recordingProgram(fake_, QStringLiteral("unzip"), 1);
    settings.programs.python3 = recordingProgram(fake_, QStringLiteral("python3"), 1);
    return settings;
}

// With all three parts in place the step downloads, unpacks and installs nothing, and its row goes
// straight from running to done.
void BuildToolsTest::secondRunDoesNothing()
{
    placeCMake(tools_);
    placeNinja(tools_);
    // The import check succeeds and anything else fails, so a needless pip call would show both in
    // the record and as a failed run.
    const QString python = venvPython(tool("venv/bin/python3"), 0, 1);
    const Settings settings = fakeSettings();
    Installer installer(settings);

    QStringList printed;
    const Ending ending = buildToolsHeadless(installer, &printed);

    QCOMPARE(ending.kind, Ending::Kind::returned);
    QCOMPARE(printed, (QStringList { toolsRow("running"), toolsRow("done") }));
    // One import of capstone is all that is asked of the environment.
    QCOMPARE(recordedCalls(python), (QList<QStringList> { { "-c", "import capstone" } }));
    for (const QString& program : { settings.programs.curl, settings.programs.tar, settings.programs.unzip,
                                    settings.programs.python3 })
        QVERIFY2(recordedCalls(program).isEmpty(), qPrintable(program));
}

void BuildToolsTest::onlyNinjaIsMissing()
{
    // CMake and the environment are in place, which leaves Ninja as the only work.
    placeCMake(tools_);
    venvPython(tool("venv/bin/python3"), 0, 1);
    Settings settings = fakeSettings();
    // Only curl and unzip are real here; tar and python3 still fail and record, so using either
    // would show.
    settings.programs.curl = QStringLiteral("/usr/bin/curl");
    settings.programs.unzip = QStringLiteral("/usr/bin/unzip");
    Installer installer(settings);

    QStringList printed;
    const Ending ending = buildToolsHeadless(installer, &printed);

    QCOMPARE(ending.kind, Ending::Kind::returned);
    QCOMPARE(printed, (QStringList { toolsRow("running"), toolsRow("running", "ninja"), "downloading " + settings.ninjaURL,
                                     toolsRow("done") }));
    QCOMPARE(outputOf(tool("bin/ninja")), QStringLiteral("1.12.1"));
    // The archive is removed once the program is in place.
    QVERIFY(!QFile::exists(tool("ninja.zip")));
    QVERIFY(recordedCalls(settings.programs.tar).isEmpty());
}

void BuildToolsTest::wrongNinjaDigest()
{
    placeCMake(tools_);
    Settings settings = fakeSettings();
    settings.programs.curl = QStringLiteral("/usr/bin/curl");
    // The digest of the other archive is a well-formed value that cannot match, so the download
    // itself succeeds and only the comparison fails.
    settings.ninjaSHA = downloads_->cmakeSHA();
    Installer installer(settings);

    const Ending ending = runOnThread(installer, steps::buildTools);

    QCOMPARE(failedMessage(ending), QStringLiteral("The downloaded Ninja is not the expected file"));
    // The step leaves its row as it was; the pipeline fails it with the run.
    QTRY_COMPARE(installer.steps()[2].detail, QStringLiteral("ninja"));
    QCOMPARE(installer.steps()[2].state, Step::State::running);
    // The rejected archive is deleted, so a later run cannot pick it up.
    QVERIFY(!QFileInfo::exists(tool("ninja.zip")));
    // The log gives the address, the digest found and the digest expected, in that order.
    QVERIFY(installer.log().contains("(the file from " + settings.ninjaURL + " has the SHA-256 digest "
                                     + downloads_->ninjaSHA() + ", not " + settings.ninjaSHA + ")"));
    // The digest is checked before the archive is opened: unzip was never started.
    QVERIFY(recordedCalls(settings.programs.unzip).isEmpty());
}

void BuildToolsTest::failures_data()
{
    QTest::addColumn<QString>("failing"); // the one program that fails
    QTest::addColumn<bool>("inThai");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("archiveLeft"); // empty: none

    const QString python = QStringLiteral("Python's capstone could not be installed");
    // An archive that matched its digest stays when only the unpacking failed, unlike one with a
    // wrong digest.
    QTest::newRow("tar") << "tar" << false << "cmake could not be unpacked" << "cmake" << "cmake.tgz";
    // This message is the same in both languages, while the one for capstone is translated.
    QTest::newRow("tar in Thai") << "tar" << true << "cmake could not be unpacked" << "cmake" << "cmake.tgz";
    QTest::newRow("unzip") << "unzip" << false << "ninja could not be unpacked" << "ninja" << "ninja.zip";
    // Making the environment and installing into it fail with the same message; the number of
    // recorded calls tells them apart.
    QTest::newRow("venv") << "venv" << false << python << "Python + capstone" << "";
    QTest::newRow("pip") << "pip" << false << python << "Python + capstone" << "";
    QTest::newRow("pip in Thai") << "pip" << true << "ติดตั้ง Python capstone ไม่สำเร็จ" << "Python + capstone" << "";
}

// Each part fails on its own program; the parts before it are in place already.
void BuildToolsTest::failures()
{
    QFETCH(QString, failing);
    QFETCH(bool, inThai);
    QFETCH(QString, message);
    QFETCH(QString, detail);
    QFETCH(QString, archiveLeft);
    thai = inThai;
    // The step works in the order CMake, Ninja, Python, so the parts before the failing one are
    // put in place for it to get that far.
    if (failing != "tar")
        placeCMake(tools_);
    if (failing == "venv" || failing == "pip")
        placeNinja(tools_);
    // The import check fails in every row, so the step sees an environment without capstone and
    // goes on to make it again. Only the pip row makes the install fail too.
    const QString python = venvPython(tool("venv/bin/python3"), 1, failing == "pip" ? 1 : 0);
    Settings settings = fakeSettings();
    settings.programs.curl = QStringLiteral("/usr/bin/curl");
    // The system's python3 makes the environment, so its failure is the "venv" row.
    settings.programs.python3 = recordingProgram(fake_, QStringLiteral("python3"), failing == "venv" ? 1 : 0);
    Installer installer(settings);

    const Ending ending = runOnThread(installer, steps::buildTools);

    QCOMPARE(failedMessage(ending), message);
    QTRY_COMPARE(installer.steps()[2].detail, detail);
    QCOMPARE(installer.steps()[2].state, Step::State::running);
    if (!archiveLeft.isEmpty())
        QVERIFY(QFile::exists(tool(archiveLeft)));
    // pip runs only in an environment that was made.
    QCOMPARE(recordedCalls(python).size(), failing == "venv" ? 1 : failing == "pip" ? 2 : 0);
}

void BuildToolsTest::environmentWithoutCapstoneIsMadeAgain()
{
    placeCMake(tools_);
    placeNinja(tools_);
    // The import fails and pip succeeds. The fake python3 below does not really clear the folder,
    // so this program stays in place and records the calls from before and after.
    const QString python = venvPython(tool("venv/bin/python3"), 1, 0);
    Settings settings = fakeSettings();
    settings.programs.python3 = recordingProgram(fake_, QStringLiteral("python3"), 0);
    Installer installer(settings);

    QStringList printed;
    const Ending ending = buildToolsHeadless(installer, &printed);

    QCOMPARE(ending.kind, Ending::Kind::returned);
    QCOMPARE(printed, (QStringList { toolsRow("running"), toolsRow("running", "Python + capstone"), toolsRow("done") }));
    // --clear empties an environment that is already there, so nothing of the old one is mixed
    // into the new.
    QCOMPARE(recordedCalls(settings.programs.python3), (QList<QStringList> { { "-m", "venv", "--clear", tool("venv") } }));
    const QList<QStringList> expected {
        { "-c", "import capstone" },
        { "-m", "pip", "install", "-q", "--disable-pip-version-check", "capstone" },
    };
    // The order matters: first the look, then the install with the environment's own python.
    QCOMPARE(recordedCalls(python), expected);
}

void BuildToolsTest::toolsFolderCannotBeMade_data()
{
    QTest::addColumn<bool>("inThai");
    QTest::addColumn<QString>("message"); // %1: the tools' bin folder
    // The reason after the colon is the system's own text and stays in English in the Thai row
    // too.
    QTest::newRow("English") << false << "Could not create the folder %1: Not a directory";
    QTest::newRow("Thai") << true << "สร้างโฟลเดอร์ %1 ไม่ได้: Not a directory";
}

void BuildToolsTest::toolsFolderCannotBeMade()
{
    QFETCH(bool, inThai);
    QFETCH(QString, message);
    thai = inThai;
    // A file where the installer's own folder should be.
    const QString support = Settings().support;
    // The parent folder is made first, because opening a file for writing does not make the
    // folders above it.
    QVERIFY(QDir().mkpath(QFileInfo(support).path()));
    QVERIFY(QFile(support).open(QIODevice::WriteOnly));
    const Settings settings = fakeSettings();
    Installer installer(settings);

    const Ending ending = runOnThread(installer, steps::buildTools);

    // Messages write the home as ~. With a home of /h and a bin folder at /h/x/bin, mid drops the
    // first two characters and the message says ~/x/bin.
    QCOMPARE(failedMessage(ending), message.arg("~" + tool("bin").mid(home_->path().size())));
    // Here the row itself becomes failed, with no part named on it, while a failing part leaves
    // the row running.
    QTRY_COMPARE(installer.steps()[2].state, Step::State::failed);
    QCOMPARE(installer.steps()[2].detail, QString());
    // The folder is made before anything is fetched, so no download is spent on a run that cannot
    // store it.
    QVERIFY(recordedCalls(settings.programs.curl).isEmpty());
}

// The tools folder is there but the unpack folder beside the tools cannot be made: the reason
// is in the log before the usual message, and nothing is unpacked.
void BuildToolsTest::unpackFolderCannotBeMade()
{
    Settings settings = fakeSettings();
    // The support path stops 30 short of the longest path. That leaves room for the tools folder
    // with its bin and cmake.tgz, which the checks below find, but not for the longer name of the
    // unpack folder.
    settings.support = folderOfLength(*home_, PATH_MAX - 30);
    settings.programs.curl = QStringLiteral("/usr/bin/curl");
    const QString tools = settings.tools();
    Installer installer(settings);

    const Ending ending = runOnThread(installer, steps::buildTools);

    QCOMPARE(failedMessage(ending), QStringLiteral("cmake could not be unpacked"));
    const QString said = "(could not make a folder to unpack cmake in ~" + tools.mid(home_->path().size())
        + ": File name too long)";
    QTRY_VERIFY2(installer.log().contains(said), qPrintable(installer.log().join('\n')));
    QVERIFY(QFileInfo(tools + "/bin").isDir());
    // The download is complete and stays; only the unpacking did not take place.
    QCOMPARE(sha256OfFile(tools + "/cmake.tgz"), downloads_->cmakeSHA());
    // Without a folder to unpack in, tar is not started at all.
    QVERIFY(recordedCalls(settings.programs.tar).isEmpty());
}

void BuildToolsTest::incompleteCMakeFromAnOlderRunIsReplaced()
{
    // CMake.app exists but has no bin/cmake in it, so the folder alone must not count as an
    // installed CMake.
    writeProgram(tool("CMake.app/Contents/share"), QStringLiteral("stale"), QStringLiteral("exit 0"));
    placeNinja(tools_);
    venvPython(tool("venv/bin/python3"), 0, 1);
    Settings settings = fakeSettings();
    settings.programs.curl = QStringLiteral("/usr/bin/curl");
    settings.programs.tar = QStringLiteral("/usr/bin/tar");
    Installer installer(settings);

    const Ending ending = runOnThread(installer, steps::buildTools);

    QCOMPARE(ending.kind, Ending::Kind::returned);
    QCOMPARE(outputOf(tool("CMake.app/Contents/bin/cmake")), QStringLiteral("cmake version 3.31.6"));
    // The old folder is replaced as a whole; unpacking over it would have kept this file.
    QVERIFY(!QFile::exists(tool("CMake.app/Contents/share/stale")));
    // Neither the archive nor an unpack folder is left beside the tools; Hidden is needed to see
    // the latter.
    QCOMPARE(QDir(tools_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList { "bin", "CMake.app", "venv" }));
}

void BuildToolsTest::cutShortUnpackLeavesNothingInPlace_data()
{
    QTest::addColumn<QString>("unpacker");
    QTest::addColumn<QString>("body"); // the stand-in's shell lines; its last argument is where it unpacks
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("placed");  // what goes into place in the tools folder
    QTest::addColumn<QString>("program"); // in the tools folder

    const QString cmake = QStringLiteral("CMake.app/Contents/bin/cmake");
    // The fake tar finds its target folder in its fourth argument and the fake unzip in its fifth,
    // so these rows depend on the order in which the step passes the arguments.
    QTest::newRow("tar stops halfway")
        << "tar" << "mkdir -p \"$4/CMake.app/Contents/bin\"; printf half > \"$4/CMake.app/Contents/Info.plist\"; exit 2"
        << "cmake could not be unpacked" << "CMake.app" << cmake;
    // The body has no exit of its own, so the program ends with 0. The exit status alone is not
    // enough: the program must also be in what was unpacked.
    QTest::newRow("tar ends well without the program")
        << "tar" << "mkdir -p \"$4/CMake.app/Contents/bin\"" << "cmake could not be unpacked" << "CMake.app" << cmake;
    QTest::newRow("unzip stops halfway")
        << "unzip" << "mkdir -p \"$5\"; printf half > \"$5/ninja\"; exit 2" << "ninja could not be unpacked"
        << "bin/ninja" << "bin/ninja";
    QTest::newRow("unzip ends well without the program")
        << "unzip" << "mkdir -p \"$5\"" << "ninja could not be unpacked" << "bin/ninja" << "bin/ninja";
}

// An unpack that stops partway puts nothing where the step looks for the program, so the next
// run unpacks again instead of taking a broken tool for an installed one.
void BuildToolsTest::cutShortUnpackLeavesNothingInPlace()
{
    QFETCH(QString, unpacker);
    QFETCH(QString, body);
    QFETCH(QString, message);
    QFETCH(QString, placed);
    QFETCH(QString, program);
    // Ninja's turn comes only when CMake is there. In the tar rows CMake is left out, so the step
    // meets the fake tar first.
    if (unpacker == "unzip")
        placeCMake(tools_);
    venvPython(tool("venv/bin/python3"), 0, 1);
    Settings settings = fakeSettings();
    settings.programs.curl = QStringLiteral("/usr/bin/curl");
    // The status 0 applies only when the body does not exit by itself; the "stops halfway" rows
    // leave with 2 before it is reached.
    const QString cutShort = recordingProgram(fake_, unpacker, 0, body);
    (unpacker == "tar" ? settings.programs.tar : settings.programs.unzip) = cutShort;

    Installer first(settings);
    QCOMPARE(failedMessage(runOnThread(first, steps::buildTools)), message);
    // The unpacker did run, once, so the missing tool below comes from its result and not from an
    // earlier failure.
    QCOMPARE(recordedCalls(cutShort).size(), 1);
    QVERIFY(!QFileInfo::exists(tool(placed)));
    // The partly filled unpack folder is removed by the failed run itself.
    QCOMPARE(stagingLeft(tools_), QStringList());

    // The second installer has the same folders but the system's tar and unzip, as if the
    // installer were started again.
    settings.programs.tar = QStringLiteral("/usr/bin/tar");
    settings.programs.unzip = QStringLiteral("/usr/bin/unzip");
    Installer next(settings);
    QCOMPARE(runOnThread(next, steps::buildTools).kind, Ending::Kind::returned);
    // The program is really run: a half-written file in its place would print nothing.
    QVERIFY(!outputOf(tool(program)).isEmpty());
    QCOMPARE(stagingLeft(tools_), QStringList());
}

// What runs that have ended left goes. Staging of a run that goes on, staging that earlier
// versions named without an owner, and every other name in the tools folder stay.
void BuildToolsTest::leftoversOfEndedRunsAreRemoved()
{
    placeCMake(tools_);
    placeNinja(tools_);
    venvPython(tool("venv/bin/python3"), 0, 1);
    // A staging name carries its owner, the process that made it. This owner has ended, so the
    // folder and the file named after it below are leftovers.
    const StagingOwner ended = endedProcess();
    writeProgram(tool(stagingName(stagingPrefix, ended) + "/CMake.app/Contents/bin"), QStringLiteral("cmake"),
                 QStringLiteral("exit 0"));
    home_->write(QStringLiteral("elsewhere/keep.txt"), "kept");
    // Two cases in one name. The owner has this process's id but was an earlier process, so the id
    // alone must not make it count as running. And it is a link: removing it must take away the
    // link and leave the folder it leads to.
    QVERIFY(QFile::link(home_->path() + "/elsewhere", tool(stagingName(stagingPrefix, earlierProcessWithThisId(), "link"))));
    QVERIFY(QFile(tool(stagingName(stagingPrefix, ended, "file"))).open(QIODevice::WriteOnly));
    // The name resembles the prefix but does not start with it, so it is not staging.
    QVERIFY(QFile(tool(".unpacked-notes")).open(QIODevice::WriteOnly));
    // The process must still be running while the step looks at its folder, so this object is kept
    // until the end of the test.
    const RunningProcess otherRun;
    const QString unpacking = stagingName(stagingPrefix, otherRun.owner());
    // write takes a path relative to the home, so the home's path and the slash after it are cut
    // off the tools path.
    home_->write(tools_.mid(home_->path().size() + 1) + "/" + unpacking + "/bin/ninja", "unpacking");
    // Nothing in this name tells who made it, so the step cannot know whether its run has ended
    // and leaves it alone.
    const QString unowned = stagingPrefix + "a1B2c3";
    home_->write(tools_.mid(home_->path().size() + 1) + "/" + unowned + "/bin/ninja", "older version");
    const Settings settings = fakeSettings();
    Installer installer(settings);

    QCOMPARE(runOnThread(installer, steps::buildTools).kind, Ending::Kind::returned);

    const QStringList left = QDir(tools_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // Compared as sets, because only which names remain matters, not their order.
    QCOMPARE(QSet<QString>(left.begin(), left.end()),
             (QSet<QString> { unowned, unpacking, ".unpacked-notes", "bin", "CMake.app", "venv" }));
    // The contents are checked as well as the names, since a folder that was emptied or made again
    // would still be listed.
    QCOMPARE(contentsOf(tool(unpacking + "/bin/ninja")), QByteArray("unpacking"));
    QCOMPARE(contentsOf(tool(unowned + "/bin/ninja")), QByteArray("older version"));
    // The file behind the removed link is still there.
    QVERIFY(QFile::exists(home_->path() + "/elsewhere/keep.txt"));
    for (const QString& program : { settings.programs.curl, settings.programs.tar, settings.programs.unzip })
        QVERIFY2(recordedCalls(program).isEmpty(), qPrintable(program));
}

QTEST_MAIN(BuildToolsTest)
#include "buildtools_test.moc"
