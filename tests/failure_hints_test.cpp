// Explaining a failure: each known sign in the message or the run's last lines gives its next
// step, newest first, in the interface language; no sign, no next step.
#include "engine/FailureHints.h"
#include "support/InThai.h"
#include "support/InstallerRun.h"

#include <QTest>

class FailureHintsTest : public QObject {
    Q_OBJECT

private slots:
    void explains_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("lines"); // newest first
        QTest::addColumn<QString>("beginning");

        const QString buildFailed = QStringLiteral("The build failed: see the log below (“Save the log”)");
        const QString sourceFailed = QStringLiteral("Could not download the source (check the internet connection)");
        QTest::newRow("disk full in the build") << buildFailed
            << QStringList { "ninja: build stopped", "write error: No space left on device" } << "The disk is full";
        QTest::newRow("unknown host") << sourceFailed
            << QStringList { "fatal: unable to access 'https://x/': Could not resolve host: x" }
            << "Check the internet connection";
        QTest::newRow("curl timed out") << "Download failed: https://x/cmake.tar.gz"
            << QStringList { "curl: (28) Connection timed out after 60000 milliseconds" } << "Check the internet connection";
        QTest::newRow("connection refused") << "Download failed: https://x/ninja.zip"
            << QStringList { "curl: (7) Failed to connect to x port 443: Connection refused" }
            << "Check the internet connection";
        QTest::newRow("git asks for a user name") << sourceFailed
            << QStringList { "fatal: could not read Username for 'https://github.com': terminal prompts disabled" }
            << "The source repository asks for a sign-in";
        QTest::newRow("broken developer tools") << buildFailed
            << QStringList { "xcrun: error: invalid active developer path (/Library/Developer/CommandLineTools)" }
            << "Apple's Command Line Tools are missing or broken";
        QTest::newRow("tools not installed") << "The Command Line Tools were not installed" << QStringList {}
            << "Apple's Command Line Tools are missing or broken";
        QTest::newRow("permission denied") << buildFailed
            << QStringList { "mkdir: cannot create directory 'build': Permission denied" } << "The installer may not write there";
        QTest::newRow("digest mismatch") << "The download does not match its checksum: https://x/cmake.tar.gz"
            << QStringList {} << "A download arrived damaged or changed";
        QTest::newRow("pip cannot find capstone") << "Python's capstone could not be installed"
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
        QTest::newRow("the message before the lines") << "The download does not match its checksum: https://x/"
            << QStringList { "curl: (6) Could not resolve host: x" } << "A download arrived damaged or changed";
        QTest::newRow("case is ignored") << buildFailed << QStringList { "NO SPACE LEFT ON DEVICE" } << "The disk is full";
    }

    void explains()
    {
        QFETCH(QString, message);
        QFETCH(QStringList, lines);
        QFETCH(QString, beginning);
        const std::optional<QString> hint = explainFailure(message, lines);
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
        QCOMPARE(explainFailure(QStringLiteral("The build failed: see the log below (“Save the log”)"), lines),
                 std::nullopt);
        // A message that already says what to do needs nothing more.
        QCOMPARE(explainFailure(QStringLiteral("VORNHOLM was not found; pass --game"), lines), std::nullopt);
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
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("beginning");
        QTest::newRow("digest") << "ไฟล์ที่ดาวน์โหลดไม่ตรงกับที่ควรเป็น: https://x/" << "ไฟล์ที่ดาวน์โหลดมาเสียหาย";
        QTest::newRow("capstone") << "ติดตั้ง Python capstone ไม่สำเร็จ" << "Python ติดตั้ง capstone ไม่ได้";
        QTest::newRow("tools") << "ยังไม่ได้ติดตั้ง Command Line Tools" << "Command Line Tools ของ Apple";
    }

    void thaiMessagesAndHintsAreThai()
    {
        QFETCH(QString, message);
        QFETCH(QString, beginning);
        const InThai inThai;
        const std::optional<QString> hint = explainFailure(message, {});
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
