// Explaining a failure: the installer's own messages by their id, and each known sign in the
// message or the run's last lines, give their next step, newest first, in the interface
// language; nothing known, no next step.
#include "engine/FailureHints.h"
#include "engine/FailureMessages.h"
#include "support/FakeProgram.h"
#include "support/FakeWorld.h"
#include "support/InThai.h"
#include "support/InstallerRun.h"

#include <QFile>
#include <QTest>

Q_DECLARE_METATYPE(Failed)

namespace {

// Long enough for a whole run on a busy machine; the runs here take a fraction of a second.
constexpr int runTimeoutMs = 30000;

}

class FailureHintsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        thai = false;
    }

    void explains_data()
    {
        QTest::addColumn<Failed>("failure");
        QTest::addColumn<QStringList>("lines"); // newest first
        QTest::addColumn<QString>("beginning");

        const Failed buildFailed = failures::buildFailed();
        const Failed sourceFailed = failures::sourceNotDownloaded();
        QTest::newRow("disk full in the build") << buildFailed
            << QStringList { "ninja: build stopped", "write error: No space left on device" } << "The disk is full";
        QTest::newRow("unknown host") << sourceFailed
            << QStringList { "fatal: unable to access 'https://x/': Could not resolve host: x" }
            << "Check the internet connection";
        QTest::newRow("curl timed out") << failures::downloadFailed("https://x/cmake.tar.gz")
            << QStringList { "curl: (28) Connection timed out after 60000 milliseconds" } << "Check the internet connection";
        QTest::newRow("connection refused") << failures::downloadFailed("https://x/ninja.zip")
            << QStringList { "curl: (7) Failed to connect to x port 443: Connection refused" }
            << "Check the internet connection";
        QTest::newRow("git asks for a user name") << sourceFailed
            << QStringList { "fatal: could not read Username for 'https://github.com': terminal prompts disabled" }
            << "The source repository asks for a sign-in";
        QTest::newRow("broken developer tools") << buildFailed
            << QStringList { "xcrun: error: invalid active developer path (/Library/Developer/CommandLineTools)" }
            << "Apple's Command Line Tools are missing or broken";
        QTest::newRow("tools not installed") << failures::toolsNotInstalled() << QStringList {}
            << "Apple's Command Line Tools are missing or broken";
        QTest::newRow("permission denied") << buildFailed
            << QStringList { "mkdir: cannot create directory 'build': Permission denied" } << "The installer may not write there";
        QTest::newRow("digest mismatch") << failures::downloadMismatch("https://x/cmake.tar.gz")
            << QStringList {} << "A download arrived damaged or changed";
        QTest::newRow("pip cannot find capstone") << failures::capstoneNotInstalled()
            << QStringList { "ERROR: No matching distribution found for capstone" } << "Python could not install capstone";
        QTest::newRow("game file missing") << buildFailed
            << QStringList { "cp: cannot stat 'VORNHOLM/vornholm/workingdir/data': No such file or directory" }
            << "The game folder is missing files";
        QTest::newRow("game file named missing") << buildFailed
            << QStringList { "error: vornholm/workingdir/data is missing" } << "The game folder is missing files";
        QTest::newRow("the build script's game check") << buildFailed
            << QStringList { "build_mac.sh: the only argument must be the game folder (got: x)" }
            << "The game folder is missing files";
        QTest::newRow("capstone missing in the build") << buildFailed
            << QStringList { "ModuleNotFoundError: No module named 'capstone'" } << "Python could not install capstone";
        QTest::newRow("the newest sign counts") << buildFailed
            << QStringList { "write error: No space left on device", "curl: (6) Could not resolve host: x" }
            << "The disk is full";
        QTest::newRow("the message before the lines") << failures::downloadMismatch("https://x/")
            << QStringList { "curl: (6) Could not resolve host: x" } << "A download arrived damaged or changed";
        QTest::newRow("case is ignored") << buildFailed << QStringList { "NO SPACE LEFT ON DEVICE" } << "The disk is full";
        // The system's reason quoted in a message is read like a line, before the lines.
        QTest::newRow("work folder not writable")
            << failures::workFolderNotWritable("~/Quorvale", "Permission denied")
            << QStringList { "curl: (6) Could not resolve host: x" } << "The installer may not write there";
        QTest::newRow("work folder on a full disk") << failures::workFolderNotMade("~/Quorvale", "No space left on device")
            << QStringList {} << "The disk is full";
        QTest::newRow("app on a read-only volume")
            << failures::appNotReplaced("~/Applications/Quorvale.app", "Read-only file system") << QStringList {}
            << "The installer may not write there";
        QTest::newRow("another program's error") << Failed { "Could not create the folder x: Permission denied" }
            << QStringList {} << "The installer may not write there";
    }

    void explains()
    {
        QFETCH(Failed, failure);
        QFETCH(QStringList, lines);
        QFETCH(QString, beginning);
        const std::optional<QString> hint = explainFailure(failure, lines);
        QVERIFY(hint);
        QVERIFY2(hint->startsWith(beginning), qPrintable(*hint));
    }

    void withoutASignThereIsNothing_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("no lines") << QStringList {};
        QTest::newRow("a plain error") << QStringList { "error: linking Quorvale failed" };
        // The ordinary lines of a good build name the game's files and Python's packages.
        QTest::newRow("a good build's lines")
            << QStringList { "reading vornholm_en and data", "capstone 5.0.1", "pipe opened", "== 3/8 your game files" };
        // A missing file of the build's own is no sign of missing game files.
        QTest::newRow("a missing object file") << QStringList { "clang: error: no such file or directory: 'foo.o'" };
        QTest::newRow("make without its file") << QStringList { "make: *** No such file or directory.  Stop." };
        QTest::newRow("a compiler's missing character")
            << QStringList { "main.c:3:9: warning: missing terminating '\"' character" };
    }

    void withoutASignThereIsNothing()
    {
        QFETCH(QStringList, lines);
        QCOMPARE(explainFailure(failures::buildFailed(), lines), std::nullopt);
        // A message that already says what to do needs nothing more.
        QCOMPARE(explainFailure(failures::gameNotFound(), lines), std::nullopt);
    }

    // The installer's own messages that have a next step keep it whatever their wording: each
    // carries its id, and the hint follows the id alone.
    void ownMessagesKeepTheirHints_data()
    {
        QTest::addColumn<Failed>("failure");
        QTest::addColumn<QString>("beginning");
        QTest::newRow("tools not installed") << failures::toolsNotInstalled()
                                             << "Apple's Command Line Tools are missing or broken";
        QTest::newRow("digest mismatch") << failures::downloadMismatch("https://x/ninja.zip")
                                         << "A download arrived damaged or changed";
        QTest::newRow("capstone") << failures::capstoneNotInstalled() << "Python could not install capstone";
    }

    void ownMessagesKeepTheirHints()
    {
        QFETCH(Failed, failure);
        QFETCH(QString, beginning);
        QVERIFY(failure.id);
        const std::optional<QString> hint = explainFailure(Failed { "Reworded entirely", failure.id }, {});
        QVERIFY(hint);
        QVERIFY2(hint->startsWith(beginning), qPrintable(*hint));
        QCOMPARE(explainFailure(failure, {}), hint);
        // The wording alone is no sign: a hint that followed it would be lost by a rewording.
        QCOMPARE(explainFailure(Failed { failure.message }, {}), std::nullopt);
    }

    // A whole run that ends with one of those messages shows its next step, in either language.
    void aRunEndingWithAnOwnMessageShowsItsHint_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<bool>("inThai");
        QTest::addColumn<QString>("message"); // its beginning
        QTest::addColumn<QString>("beginning");
        QTest::newRow("tools") << "tools" << false << "The Command Line Tools were not installed"
                               << "Apple's Command Line Tools are missing or broken";
        QTest::newRow("tools in Thai") << "tools" << true << "ยังไม่ได้ติดตั้ง Command Line Tools"
                                       << "Command Line Tools ของ Apple";
        QTest::newRow("digest") << "digest" << false << "The download does not match its checksum: "
                                << "A download arrived damaged or changed";
        QTest::newRow("digest in Thai") << "digest" << true << "ไฟล์ที่ดาวน์โหลดไม่ตรงกับที่ควรเป็น: "
                                        << "ไฟล์ที่ดาวน์โหลดมาเสียหาย";
        QTest::newRow("capstone") << "capstone" << false << "Python's capstone could not be installed"
                                  << "Python could not install capstone";
        QTest::newRow("capstone in Thai") << "capstone" << true << "ติดตั้ง Python capstone ไม่สำเร็จ"
                                          << "Python ติดตั้ง capstone ไม่ได้";
    }

    void aRunEndingWithAnOwnMessageShowsItsHint()
    {
        QFETCH(QString, trouble);
        QFETCH(bool, inThai);
        QFETCH(QString, message);
        QFETCH(QString, beginning);
        thai = inThai;
        FakeWorld world;
        Settings& settings = world.installer.settings;
        const QString tools = settings.tools();
        if (trouble == "tools") {
            settings.programs.toolsCheck = { { writeProgram(world.fakes, "no-compiler", "exit 1"), {} } };
            settings.toolsDeadline = std::chrono::milliseconds(50);
            settings.toolsPoll = std::chrono::milliseconds(5);
        } else if (trouble == "digest") {
            // A download that arrives whole but is not the pinned file.
            QVERIFY(QFile::remove(tools + "/bin/ninja"));
            settings.programs.curl = writeProgram(world.fakes, "curl",
                                                  "while [ $# -gt 1 ]; do [ \"$1\" = -o ] && echo other > \"$2\"; shift; done");
        } else {
            QVERIFY(QFile::remove(tools + "/venv/bin/python3"));
        }

        world.installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(world.installer.failure(), runTimeoutMs);

        QVERIFY2(world.installer.failure()->startsWith(message), qPrintable(*world.installer.failure()));
        QVERIFY(world.installer.failureHint());
        QVERIFY2(world.installer.failureHint()->startsWith(beginning), qPrintable(*world.installer.failureHint()));
    }

    // The real program, headless: the next step is the line just before the last one.
    void headlessPrintsTheNextStepBeforeTheEnd()
    {
        SandboxWorld world;
        QVERIFY2(world.isValid(), qPrintable(world.error()));
        // Nothing listens on the discard port of this machine: git's connection is refused.
        const Run run = runInstaller(world, { "--workdir", world.work(), "--repo", "http://127.0.0.1:9/port.git" });
        QVERIFY(run.endedNormally);
        QCOMPARE(run.status, 1);
        QVERIFY(run.lines.size() >= 2);
        QVERIFY2(run.lines.last().startsWith("FAILED: "), qPrintable(run.lines.last()));
        QCOMPARE(run.lines.at(run.lines.size() - 2),
                 QStringLiteral("Next step: Check the internet connection (and any proxy or firewall), then try again."));
    }

    void thaiMessagesAndHintsAreThai_data()
    {
        QTest::addColumn<Failed>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("beginning");
        // A message is written in the language of the moment it is made.
        const InThai inThai;
        QTest::newRow("digest") << failures::downloadMismatch("https://x/")
                                << "ไฟล์ที่ดาวน์โหลดไม่ตรงกับที่ควรเป็น: https://x/" << "ไฟล์ที่ดาวน์โหลดมาเสียหาย";
        QTest::newRow("capstone") << failures::capstoneNotInstalled() << "ติดตั้ง Python capstone ไม่สำเร็จ"
                                  << "Python ติดตั้ง capstone ไม่ได้";
        QTest::newRow("tools") << failures::toolsNotInstalled() << "ยังไม่ได้ติดตั้ง Command Line Tools"
                               << "Command Line Tools ของ Apple";
        QTest::newRow("disk full") << failures::workFolderNotMade("~/Quorvale", "No space left on device")
                                   << "สร้างโฟลเดอร์ที่เก็บซอร์ส ~/Quorvale ไม่ได้: No space left on device" << "ดิสก์เต็ม";
    }

    void thaiMessagesAndHintsAreThai()
    {
        QFETCH(Failed, failure);
        QFETCH(QString, message);
        QFETCH(QString, beginning);
        const InThai inThai;
        QCOMPARE(failure.message, message);
        const std::optional<QString> hint = explainFailure(failure, {});
        QVERIFY(hint);
        QVERIFY2(hint->startsWith(beginning), qPrintable(*hint));
        QVERIFY(nextStepLine(*hint).startsWith(QStringLiteral("ควรทำต่อ: ")));
    }

    void headlessLineNamesTheNextStep()
    {
        QCOMPARE(nextStepLine(QStringLiteral("Check it.")), QStringLiteral("Next step: Check it."));
    }
};

QTEST_GUILESS_MAIN(FailureHintsTest)
#include "failure_hints_test.moc"
