// The real program's failures, in Thai: each gets a next step in Thai that fits its cause, never
// the plain "try again" where the cause is known.
#include "engine/NextSteps.h"
#include "engine/Settings.h"
#include "support/InThai.h"
#include "support/InstallerRun.h"
#include "support/SandboxWorld.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

QString lines(const Run& run)
{
    return run.lines.join(QLatin1Char('\n'));
}

}

class NextStepsEndToEndTest : public QObject {
    Q_OBJECT

private slots:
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
        SandboxWorld world(trouble == "build" ? SandboxWorld::Build::fails : SandboxWorld::Build::works);
        QVERIFY2(world.isValid(), qPrintable(world.error()));
        QStringList options = installOptions(world);
        RunExtras extras;
        Addresses addresses { world.repoURL(), true, Settings {}.issuesURL };
        const InThai language;
        QString expected;
        if (trouble == "build") {
            expected = nextSteps::compileError(addresses);
        } else if (trouble == "download") {
            QVERIFY(QDir(world.tools() + "/CMake.app").removeRecursively());
            // Through a proxy on a port of this machine where nothing listens.
            for (const char* name : { "https_proxy", "HTTPS_PROXY" })
                extras.environment.insert(name, "http://127.0.0.1:9");
            for (const char* name : { "no_proxy", "NO_PROXY" })
                extras.environment.insert(name, QString());
            expected = nextSteps::network();
        } else if (trouble == "repository") {
            addresses.source = world.repoPath() + ".none";
            options = QStringList { "--workdir", world.work(), "--repo", addresses.source };
            expected = nextSteps::repositoryNotFound(addresses);
        } else if (trouble == "server") {
            options = QStringList { "--workdir", world.work(), "--repo", "http://127.0.0.1:9/port.git" };
            expected = nextSteps::network();
        } else {
            // Where the copy's folder would be made, a file.
            QFile blocker(world.home() + "/Applications");
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            expected = nextSteps::copyFailed();
        }

        const Run run = runInstaller(world, options, "th_TH", extras);

        QVERIFY(run.endedNormally);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.lines.size() >= 2 && run.lines.last().startsWith("FAILED: "), qPrintable(lines(run)));
        const QString nextStep = run.lines.at(run.lines.size() - 2);
        QCOMPARE(nextStep, nextStepLineInThai(expected));
        QVERIFY2(nextStep.contains(QRegularExpression("[\\x{0E00}-\\x{0E7F}]")), qPrintable(nextStep));
        QVERIFY2(nextStep != nextStepLineInThai(nextSteps::tryAgain(addresses)), qPrintable(nextStep));
    }

private:
    static QString nextStepLineInThai(const QString& nextStep) { return QStringLiteral("ควรทำต่อ: ") + nextStep; }
};

QTEST_GUILESS_MAIN(NextStepsEndToEndTest)
#include "next_steps_e2e_test.moc"
