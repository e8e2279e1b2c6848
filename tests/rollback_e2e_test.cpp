// Going back with the real program in a sandbox world: an update keeps the build before,
// --rollback says what it would do and --yes does it, the update check holds until the port
// moves past the commit left, a rollback killed anywhere leaves one whole app, and the removal
// lists the previous build and removes it.
#include "support/FileContents.h"
#include "support/InstallerRun.h"
#include "support/SandboxWorld.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <csignal>

namespace {

QString appOf(const SandboxWorld& world)
{
    return world.home() + QStringLiteral("/Applications/Quorvale.app");
}

// The single place for the other build. An update puts the replaced app here, and going back swaps
// the two, so the build that was left can be returned to in turn.
QString previousOf(const SandboxWorld& world)
{
    return world.support() + QStringLiteral("/Previous build/Quorvale.app");
}

// The commit checked out in the work folder, short as the program prints it. Call it right after
// each install: the next update moves the checkout, while going back does not, so it does not
// always name the installed app. Empty if git fails.
QString shortCommit(const SandboxWorld& world)
{
    QProcess git;
    git.start(QStringLiteral("/usr/bin/git"), { QStringLiteral("-C"), world.work(), QStringLiteral("rev-parse"), QStringLiteral("--short"), QStringLiteral("HEAD") });
    git.waitForFinished();
    return QString::fromUtf8(git.readAllStandardOutput()).trimmed();
}

// An action as a user types it, without "--headless"; one that works on the work folder is
// given it (going back works on the installed app alone, and takes no --workdir).
Run act(const SandboxWorld& world, const QStringList& options, const QString& language = QStringLiteral("en_US"))
{
    RunExtras plain;
    plain.headless = false;
    const QStringList workDir = options.contains(QStringLiteral("--rollback"))
        ? QStringList {}
        : QStringList { QStringLiteral("--workdir"), world.work() };
    return runInstaller(world, options + workDir, language, plain);
}

QString lines(const Run& run)
{
    return run.lines.join(QLatin1Char('\n'));
}

// The names in Applications: only the app, no staging left beside it.
QStringList applicationsOf(const SandboxWorld& world)
{
    // Hidden entries are included so that a leftover whose name starts with a dot is seen as well.
    return QDir(QFileInfo(appOf(world)).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}

// Every test has its own world. Installing, publishing a new version and installing again is what
// gives it a previous build; the first test leaves out the update to have none.
class RollbackEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and each data row, and a skip here skips the one that
    // would follow.
    void init()
    {
        if (!installsHere)
            QSKIP("Runs here keep the app in the work folder, so nothing is replaced or kept.");
    }

    // The second language shows that the reason for the failure is translated too, not just the
    // ordinary output.
    void withoutAPreviousBuildItSaysSoAndFails_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("last");
        QTest::newRow("English") << "en_US"
                                 << "FAILED: There is no previous build to go back to: one is kept when an update "
                                    "replaces the installed Quorvale";
        QTest::newRow("Thai") << "th_TH"
                              << "FAILED: ไม่มีรุ่นก่อนหน้าให้ย้อนกลับ: รุ่นก่อนหน้าจะถูกเก็บไว้เมื่ออัปเดตแทนที่ Quorvale ที่ติดตั้งอยู่";
    }
    void withoutAPreviousBuildItSaysSoAndFails()
    {
        QFETCH(QString, language);
        QFETCH(QString, last);
        SandboxWorld world;
        QVERIFY2(world.isValid(), qPrintable(world.error()));
        QCOMPARE(runInstaller(world, installOptions(world)).status, 0);
        const QMap<QString, QByteArray> app = treeOf(appOf(world));

        // With or without --yes the answer is the same failure, so asking first never promises
        // something that could not be done. The app is compared after both runs.
        for (const QStringList& options : { QStringList { "--rollback" }, QStringList { "--rollback", "--yes" } }) {
            const Run run = act(world, options, language);
            QVERIFY(run.endedNormally);
            QCOMPARE(run.status, 1);
            // value() gives an empty text for the index -1 of an empty list, so a run without
            // output fails the comparison instead of reading outside the list.
            QCOMPARE(run.lines.value(run.lines.size() - 1), last);
        }
        QCOMPARE(treeOf(appOf(world)), app);
    }

    void anUpdateIsUndoneAndTheCheckHolds()
    {
        SandboxWorld world;
        QVERIFY2(world.isValid(), qPrintable(world.error()));
        QCOMPARE(runInstaller(world, installOptions(world)).status, 0);
        const QString first = shortCommit(world);
        const QMap<QString, QByteArray> firstApp = treeOf(appOf(world));
        QVERIFY(world.publishNewVersion());
        QCOMPARE(runInstaller(world, installOptions(world)).status, 0);
        const QString second = shortCommit(world);
        const QMap<QString, QByteArray> secondApp = treeOf(appOf(world));
        // The two builds must differ, or none of the later comparisons could tell which one is
        // installed.
        QVERIFY(firstApp != secondApp);
        QCOMPARE(treeOf(previousOf(world)), firstApp);

        // Without --yes: what would be put back and set aside, and nothing changes.
        const Run asked = act(world, { QStringLiteral("--rollback") });
        QCOMPARE(asked.status, 0);
        QCOMPARE(asked.lines.size(), 3);
        // The version's own wording is left open: only the beginning and the end are checked,
        // where the commit and the path stand.
        QVERIFY2(asked.lines[0].startsWith("Would put back: the version of ")
                     && asked.lines[0].endsWith(" (" + first + "), from " + previousOf(world).replace(world.home(), "~")),
                 qPrintable(lines(asked)));
        QVERIFY2(asked.lines[1].startsWith("Would set aside: the version of ")
                     && asked.lines[1].endsWith(" (" + second + "), now in ~/Applications/Quorvale.app (you can go back to it again)"),
                 qPrintable(lines(asked)));
        QCOMPARE(asked.lines[2], QString("Nothing was changed: add --yes to go back."));
        QCOMPARE(treeOf(appOf(world)), secondApp);

        const Run back = act(world, { QStringLiteral("--rollback"), QStringLiteral("--yes") });
        QCOMPARE(back.status, 0);
        QVERIFY2(back.lines.last().startsWith("~/Applications/Quorvale.app is now the version of ")
                     && back.lines.last().contains(" (" + first + "); the version of ")
                     && back.lines.last().endsWith(" (" + second + ") is kept to go back to"),
                 qPrintable(lines(back)));
        // The builds have changed places: the first is installed again, and the second is kept
        // where the first was.
        QCOMPARE(treeOf(appOf(world)), firstApp);
        QCOMPARE(treeOf(previousOf(world)), secondApp);
        QCOMPARE(applicationsOf(world), QStringList { "Quorvale.app" });

        // The checkout is newer than the app, yet no update is offered: the player left it.
        Run check = act(world, { QStringLiteral("--check-update") });
        QCOMPARE(check.lines, QStringList { "Quorvale is up to date (" + first + ")" });
        QCOMPARE(check.status, 0);

        // A third version moves the port past the commit the player left, so the hold ends. Status
        // 100 means an update is available, as against 0 for up to date, and the commit offered
        // must not be the one left.
        QVERIFY(world.publishNewVersion());
        check = act(world, { QStringLiteral("--check-update") });
        QCOMPARE(check.status, 100);
        QCOMPARE(check.lines.size(), 1);
        QVERIFY2(check.lines[0].startsWith("An update is available: "), qPrintable(lines(check)));
        QVERIFY(!check.lines[0].endsWith("(" + second + ")"));
        // Nothing was rebuilt on its own.
        QCOMPARE(treeOf(appOf(world)), firstApp);
    }

    // Killed at any moment, going back leaves one whole app in Applications (one build or the
    // other), and the next try goes through.
    void killedAnywhereItLeavesOneWholeApp()
    {
        SandboxWorld world;
        QVERIFY2(world.isValid(), qPrintable(world.error()));
        QCOMPARE(runInstaller(world, installOptions(world)).status, 0);
        const QMap<QString, QByteArray> firstApp = treeOf(appOf(world));
        QVERIFY(world.publishNewVersion());
        QCOMPARE(runInstaller(world, installOptions(world)).status, 0);
        const QMap<QString, QByteArray> secondApp = treeOf(appOf(world));

        RunExtras plain;
        plain.headless = false;
        const QStringList options { QStringLiteral("--rollback"), QStringLiteral("--yes") };
        QElapsedTimer timer;
        timer.start();
        // One undisturbed rollback gives the time the kills are spread over. It also swaps the
        // builds, so the loop starts with the first one installed. At least 1 ms is assumed.
        QCOMPARE(runInstaller(world, options, QStringLiteral("en_US"), plain).status, 0);
        const qint64 whole = std::max<qint64>(timer.elapsed(), 1);

        for (int attempt = 0; attempt < 16; ++attempt) {
            InstallerProcess going(world, options, QStringLiteral("en_US"), plain);
            // The upper bound is exclusive. With a whole run of 1000 ms the wait is 0 to 1250 ms,
            // so some kills can come before the work starts and some after it has ended.
            QThread::msleep(QRandomGenerator::global()->bounded(whole + whole / 4 + 1));
            ::kill(pid_t(going.pid()), SIGKILL);
            // Waits for the killed process to be gone, so that the trees are read only once
            // nothing is changing them.
            going.finish();
            const QMap<QString, QByteArray> app = treeOf(appOf(world));
            // Either build will do, because attempts run on the same world and each one that gets
            // through swaps them again. What must hold is that both are whole and that app and
            // previous build are never the same one.
            QVERIFY2(app == firstApp || app == secondApp, qPrintable(QString::number(attempt)));
            const QMap<QString, QByteArray> previous = treeOf(previousOf(world));
            QVERIFY2((previous == firstApp || previous == secondApp) && previous != app, qPrintable(QString::number(attempt)));
        }
        // Which build is installed now depends on how many attempts got through, so the last
        // rollback is expected to give the other one, whichever that is.
        const QMap<QString, QByteArray> before = treeOf(appOf(world));
        QCOMPARE(runInstaller(world, options, QStringLiteral("en_US"), plain).status, 0);
        QCOMPARE(treeOf(appOf(world)), before == firstApp ? secondApp : firstApp);
        QCOMPARE(applicationsOf(world), QStringList { "Quorvale.app" });
    }

    void theRemovalListsThePreviousBuildAndRemovesIt()
    {
        SandboxWorld world;
        QVERIFY2(world.isValid(), qPrintable(world.error()));
        QCOMPARE(runInstaller(world, installOptions(world)).status, 0);
        QVERIFY(world.publishNewVersion());
        QCOMPARE(runInstaller(world, installOptions(world)).status, 0);
        const QString previous = previousOf(world).replace(world.home(), "~");

        const Run listed = act(world, { QStringLiteral("--uninstall") });
        QCOMPARE(listed.status, 0);
        // Exactly one line, such as "  ~/…/Quorvale.app: the previous build, kept to go back to,
        // 1.2 MB". The path is escaped because its dots would otherwise match any character.
        // Without --yes the removal only lists, so the build must still be there afterwards.
        QVERIFY2(listed.lines.filter(QRegularExpression("^  " + QRegularExpression::escape(previous)
                                                        + ": the previous build, kept to go back to, [0-9.]+ [KMG]B$"))
                         .size()
                     == 1,
                 qPrintable(lines(listed)));
        QVERIFY(QFileInfo::exists(previousOf(world)));

        const Run removed = act(world, { QStringLiteral("--uninstall"), QStringLiteral("--yes") });
        QCOMPARE(removed.status, 0);
        QVERIFY2(removed.lines.filter(QRegularExpression("^Removed " + QRegularExpression::escape(previous))).size() == 1,
                 qPrintable(lines(removed)));
        QVERIFY(!QFileInfo::exists(previousOf(world)));
    }

    // Freeing the build's room leaves the way back, and says so.
    void cleanLeavesThePreviousBuild()
    {
        SandboxWorld world;
        QVERIFY2(world.isValid(), qPrintable(world.error()));
        QCOMPARE(runInstaller(world, installOptions(world)).status, 0);
        QVERIFY(world.publishNewVersion());
        QCOMPARE(runInstaller(world, installOptions(world)).status, 0);
        // Taken before the run, so the comparison at the end shows that the kept build is
        // unchanged and not merely still there.
        const QMap<QString, QByteArray> previous = treeOf(previousOf(world));

        const Run run = act(world, { QStringLiteral("--clean") });

        QCOMPARE(run.status, 0);
        QVERIFY2(run.lines.contains("The previous build stays in " + previousOf(world).replace(world.home(), "~")
                                    + ": it is your way back"),
                 qPrintable(lines(run)));
        QCOMPARE(treeOf(previousOf(world)), previous);
    }
};

QTEST_GUILESS_MAIN(RollbackEndToEndTest)
#include "rollback_e2e_test.moc"
