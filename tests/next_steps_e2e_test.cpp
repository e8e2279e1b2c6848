// The real program's failures, in Thai: each gets a next step in Thai that fits its cause, never
// the plain "try again" where the cause is known. A clone that fails names its address and the
// cause on the failure line, in either language.
#include "engine/NextSteps.h"
#include "engine/Settings.h"
#include "support/InThai.h"
#include "support/HttpServer.h"
#include "support/InstallerRun.h"
#include "support/SandboxWorld.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <optional>

namespace {

// The run's whole output as one text, used in failure messages and for counting a word over all
// the lines.
QString lines(const Run& run)
{
    return run.lines.join(QLatin1Char('\n'));
}

}

// Both tests run the installer in a SandboxWorld, bring about one failure and read the end of the
// output: the last line is the failure, the line before it the next step. The first test takes the
// expected advice from the nextSteps functions, so it checks which advice was chosen. The second
// writes the sentences out in full and so fixes their wording as well.
class NextStepsEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    // The column holds a key, not a text: the test branches on it to bring about the failure. A
    // key it does not know would fall into the last branch, the failed copy.
    void thaiRunsGetThaiNextStepsByCause_data()
    {
        QTest::addColumn<QString>("trouble");
        QTest::newRow("the build stops at an error") << "build";
        QTest::newRow("a download is refused") << "download";
        QTest::newRow("the repository address leads nowhere") << "repository";
        QTest::newRow("the server is out of reach") << "server";
        QTest::newRow("the app cannot be copied") << "copy";
    }

    void thaiRunsGetThaiNextStepsByCause()
    {
        QFETCH(QString, trouble);
        if (trouble == "copy" && !installsHere)
            QSKIP("Runs here never copy the app.");
        // Only the "build" row gets a build that fails. The others keep a working one, so that
        // their own trouble is what stops the run.
        SandboxWorld world(trouble == "build" ? SandboxWorld::Build::fails : SandboxWorld::Build::works);
        QVERIFY2(world.isValid(), qPrintable(world.error()));
        QStringList options = installOptions(world);
        RunExtras extras;
        const Addresses addresses { true, Settings {}.issuesURL };
        // Made before any advice is asked for and kept to the end of the test, so that the
        // expected texts, and the "try again" text compared at the end, are produced in Thai.
        const InThai language;
        QString expected;
        if (trouble == "build") {
            expected = nextSteps::compileError(addresses);
        } else if (trouble == "download") {
            // With CMake gone from the tools folder, the run has to download it, and that download
            // is what the dead proxy stops.
            QVERIFY(QDir(world.tools() + "/CMake.app").removeRecursively());
            // Through a proxy on a port of this machine where nothing listens.
            for (const char* name : { "https_proxy", "HTTPS_PROXY" })
                extras.environment.insert(name, "http://127.0.0.1:9");
            // Emptied so that an exception inherited from the machine running the test cannot lead
            // the download past the proxy.
            for (const char* name : { "no_proxy", "NO_PROXY" })
                extras.environment.insert(name, QString());
            expected = nextSteps::network();
        } else if (trouble == "repository") {
            // Replaces the usual options instead of adding to them, because --repo may be given
            // only once. Nothing exists at the path with ".none" added.
            options = QStringList { "--workdir", world.work(), "--repo", world.repoPath() + ".none" };
            expected = nextSteps::repositoryNotFound(addresses);
        } else if (trouble == "server") {
            options = QStringList { "--workdir", world.work(), "--repo", "http://127.0.0.1:9/port.git" };
            expected = nextSteps::network();
        } else {
            // Where the copy's folder would be made, a file.
            QFile blocker(world.home() + "/Applications");
            // Opening for writing creates the file, and a folder of the same name can then no
            // longer be made.
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            expected = nextSteps::copyFailed();
        }

        const Run run = runInstaller(world, options, "th_TH", extras);

        QVERIFY(run.endedNormally);
        QCOMPARE(run.status, 1);
        // The size is checked first, because the next step is read from the last line but one and
        // a shorter list has no such line.
        QVERIFY2(run.lines.size() >= 2 && run.lines.last().startsWith("FAILED: "), qPrintable(lines(run)));
        const QString nextStep = run.lines.at(run.lines.size() - 2);
        QCOMPARE(nextStep, nextStepLineInThai(expected));
        QVERIFY2(nextStep.contains(QRegularExpression("[\\x{0E00}-\\x{0E7F}]")), qPrintable(nextStep));
        // Guards the expected value itself: if the function for this cause came to return the
        // general advice, the comparison above would still pass.
        QVERIFY2(nextStep != nextStepLineInThai(nextSteps::tryAgain(addresses)), qPrintable(nextStep));
    }

    // An address that leads nowhere (a folder, a page a server does not have) against a server
    // out of reach (a closed port): the failure line says which, and the internet's advice comes
    // once, and only where the server was out of reach.
    void aFailedCloneNamesItsAddressAndCause_data()
    {
        // Six rows: two troubles that count as "not found" and one closed port, each in English
        // and in Thai.
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("failed"); // %1: the address
        QTest::addColumn<QString>("nextStep");
        const QString notFound = "FAILED: Could not download the source from %1: nothing was found at that address "
                                 "(or it asks for a sign-in)";
        const QString notFoundThai
            = "FAILED: ดาวน์โหลดซอร์สจาก %1 ไม่สำเร็จ: ไม่พบที่เก็บซอร์สที่ที่อยู่นั้น (หรือที่เก็บขอให้ลงชื่อเข้าใช้)";
        const QString checkAddress = "Next step: Check the address given with --repo, then try again.";
        const QString checkAddressThai = "ควรทำต่อ: ตรวจที่อยู่ที่ให้ไว้กับ --repo ให้ถูกต้อง แล้วลองใหม่อีกครั้ง";
        // A missing folder and a missing page fail in different ways inside git, yet must give the
        // user the same two lines, so they share their texts.
        for (const char* trouble : { "no such folder", "no such page" }) {
            QTest::addRow("%s", trouble) << trouble << "en_US" << notFound << checkAddress;
            QTest::addRow("%s, Thai", trouble) << trouble << "th_TH" << notFoundThai << checkAddressThai;
        }
        QTest::newRow("a closed port") << "closed port" << "en_US"
            << "FAILED: Could not download the source from %1: the server could not be reached"
            << "Next step: Check the internet connection (and any proxy or firewall), then try again.";
        QTest::newRow("a closed port, Thai") << "closed port" << "th_TH"
            << "FAILED: ดาวน์โหลดซอร์สจาก %1 ไม่สำเร็จ: ติดต่อเซิร์ฟเวอร์ไม่ได้"
            << "ควรทำต่อ: ตรวจการเชื่อมต่ออินเทอร์เน็ต (รวมถึง proxy หรือ firewall) แล้วลองใหม่อีกครั้ง";
    }

    void aFailedCloneNamesItsAddressAndCause()
    {
        QFETCH(QString, trouble);
        QFETCH(QString, language);
        QFETCH(QString, failed);
        QFETCH(QString, nextStep);
        SandboxWorld world;
        QVERIFY2(world.isValid(), qPrintable(world.error()));
        // Declared outside the branches so that the server, started only for the missing page, is
        // still answering while the installer runs.
        std::optional<HttpServer> server;
        // The closed port is the default; the other two troubles replace the address.
        QString address = "http://127.0.0.1:9/port.git";
        if (trouble == "no such folder") {
            address = world.repoPath() + ".none";
        } else if (trouble == "no such page") {
            // The server is there and answers with status 404, which must not be reported as a
            // server out of reach.
            server.emplace(404);
            QVERIFY(server->listening());
            address = server->url("port.git");
        }

        const Run run = runInstaller(world, { "--workdir", world.work(), "--repo", address }, language);

        QVERIFY(run.endedNormally);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.lines.size() >= 2, qPrintable(lines(run)));
        QCOMPARE(run.lines.last(), failed.arg(address));
        QCOMPARE(run.lines.at(run.lines.size() - 2), nextStep);
        // For a closed port the advice line already holds the word once, so a count of 1 means
        // that no other line repeats it. The other rows must not mention it at all, since the
        // connection was not their trouble.
        const QString internet = language == "th_TH" ? "อินเทอร์เน็ต" : "internet";
        QCOMPARE(lines(run).count(internet, Qt::CaseInsensitive), trouble == "closed port" ? 1 : 0);
    }

private:
    // Adds only the Thai label: the advice passed in must already be in Thai.
    static QString nextStepLineInThai(const QString& nextStep) { return QStringLiteral("ควรทำต่อ: ") + nextStep; }
};

QTEST_GUILESS_MAIN(NextStepsEndToEndTest)
#include "next_steps_e2e_test.moc"
