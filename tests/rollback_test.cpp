// Updates that can be undone: an install keeps the app it replaces as the previous build, with
// its commit and date in the record, and going back swaps that build in, keeps the one it
// replaces, and holds the update check. Also what a removal makes of the previous build, and a
// previous build that cannot be kept.
#include "engine/FailureMessages.h"
#include "engine/InstallRecord.h"
#include "engine/Installer.h"
#include "engine/Language.h"
#include "engine/PreviousBuild.h"
#include "engine/actions/Removal.h"
#include "engine/actions/Room.h"
#include "engine/actions/Rollback.h"
#include "engine/steps/Steps.h"
#include "support/FileContents.h"
#include "support/SourceWorld.h"
#include "support/StepThread.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

const QString executable = "Contents/MacOS/Quorvale";
// Quorvale's identifier, by which a removal knows the app for the installer's.
const QByteArray infoPlist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                             "<key>CFBundleIdentifier</key>\n<string>com.brackenfold.quorvale</string>\n</dict>\n</plist>\n";

// A work folder that is a git checkout, whose every commit builds an app that says which it is.
struct World {
    TempHome home;
    QString work = home.make("Quorvale");
    QString applications = home.make("Shared Applications");
    QString app = applications + "/Quorvale.app";
    Installer installer;

    explicit World(const QString& support = {})
    {
        installer.setWorkDir(work);
        installer.settings.applications = applications;
        installer.settings.support = support.isEmpty() ? home.path() + "/Support/Quorvale Installer" : support;
        home.write("Quorvale/.gitignore", "build/\n");
        QVERIFY(git({ "-C", work, "init", "-q" }));
    }

    QString support() const { return installer.settings.support; }
    QString previous() const { return previousBuildPlace(support()); }

    // Commits a new version, builds its app and installs it; the commit.
    QString installVersion(const QByteArray& name)
    {
        home.write("Quorvale/VERSION", name);
        if (!git({ "-C", work, "add", "-A" }) || !git({ "-C", work, "commit", "-q", "-m", QString::fromUtf8(name) }))
            return {};
        QDir(work + "/build").removeRecursively();
        home.write("Quorvale/build/macos/Quorvale.app/" + executable, "build " + name);
        home.write("Quorvale/build/macos/Quorvale.app/Contents/Info.plist", infoPlist);
        home.write("Quorvale/build/macos/Quorvale.app/Contents/Resources/" + name + ".txt", name);
        if (const std::optional<QString> failure = runStep(installer, steps::install)) {
            qWarning("install failed: %s", qPrintable(*failure));
            return {};
        }
        return gitOutput({ "-C", work, "rev-parse", "HEAD" });
    }

    InstallRecord record() const { return readInstallRecord(support()).value_or(InstallRecord {}); }
};

// What an app of the version holds, as treeOf shows it.
QMap<QString, QByteArray> appOf(const QByteArray& name)
{
    return { { "Contents", "folder" },
             { "Contents/Info.plist", infoPlist },
             { "Contents/MacOS", "folder" },
             { "Contents/MacOS/Quorvale", "build " + name },
             { "Contents/Resources", "folder" },
             { "Contents/Resources/" + name + ".txt", name } };
}

Rollback goBack(Installer& installer)
{
    Rollback done;
    const Ending ending = runOnThread(installer, [&done](RunHost& host) { done = rollBack(host); });
    if (ending.kind != Ending::Kind::returned)
        qWarning("going back ended with: %s", qPrintable(ending.message));
    return done;
}

// The app and the previous build it holds, each by the version its executable names.
QStringList versionsIn(const World& world)
{
    return { QString::fromUtf8(contentsOf(world.app + "/" + executable)),
             QString::fromUtf8(contentsOf(world.previous() + "/" + executable)) };
}

}

class RollbackTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { thai = false; }

    void anUpdateKeepsTheBuildItReplaces()
    {
        World world;
        const QString first = world.installVersion("one");
        QVERIFY(!first.isEmpty());
        QVERIFY(!world.record().previous);
        const QDateTime firstTime = world.record().time;
        const QString second = world.installVersion("two");
        QVERIFY(!second.isEmpty());

        QCOMPARE(treeOf(world.app), appOf("two"));
        QCOMPARE(treeOf(world.previous()), appOf("one"));
        const InstallRecord record = world.record();
        QCOMPARE(record.commit, std::optional(second));
        QVERIFY(record.previous);
        QCOMPARE(record.previous->app, world.previous());
        QCOMPARE(record.previous->commit, std::optional(first));
        QCOMPARE(record.previous->time, firstTime);
        // Nothing but the new app in Applications: the old one was moved, not copied.
        QCOMPARE(QDir(world.applications).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList { "Quorvale.app" });

        // One only: the third install keeps the second and lets the first go.
        QVERIFY(!world.installVersion("three").isEmpty());
        QCOMPARE(versionsIn(world), (QStringList { "build three", "build two" }));
        QCOMPARE(world.record().previous->commit, std::optional(second));
        QCOMPARE(QDir(QFileInfo(world.previous()).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList { "Quorvale.app" });
    }

    // A second install of the same commit (a repair, a run after Free up) must not take the
    // place of the way back.
    void reinstallingOneCommitKeepsTheWayBack()
    {
        World world;
        const QString first = world.installVersion("one");
        world.installVersion("two");
        rebuildTheSameCommit(world);

        QCOMPARE(runStep(world.installer, steps::install), std::nullopt);

        QCOMPARE(versionsIn(world), (QStringList { "build two", "build one" }));
        QCOMPARE(world.record().previous->commit, std::optional(first));
        QTRY_VERIFY(world.installer.log().contains(
            "(the app replaced was built from the same commit: the build before stays as it was)"));
    }

    void goingBackReachesTheOldAppWholeAndCanBeUndone()
    {
        World world;
        const QString first = world.installVersion("one");
        const QString second = world.installVersion("two");
        const InstallRecord before = world.record();

        const Rollback back = goBack(world.installer);

        QCOMPARE(treeOf(world.app), appOf("one"));
        QCOMPARE(treeOf(world.previous()), appOf("two"));
        InstallRecord record = world.record();
        QCOMPARE(record.app, world.app);
        QCOMPARE(record.commit, std::optional(first));
        QCOMPARE(record.time, before.previous->time);
        QCOMPARE(record.previous->commit, std::optional(second));
        QCOMPARE(record.previous->time, before.time);
        QCOMPARE(record.wentBackFrom, std::optional(second));
        QCOMPARE(back.back.commit, std::optional(first));
        QCOMPARE(back.setAside->commit, std::optional(second));
        QCOMPARE(rolledBackLine(back),
                 "~/Shared Applications/Quorvale.app is now " + versionText(back.back) + "; "
                     + versionText(*back.setAside) + " is kept to go back to");

        // Going back from going back: the newer build again, and nothing held any more.
        goBack(world.installer);

        QCOMPARE(treeOf(world.app), appOf("two"));
        QCOMPARE(treeOf(world.previous()), appOf("one"));
        record = world.record();
        QCOMPARE(record.commit, std::optional(second));
        QCOMPARE(record.previous->commit, std::optional(first));
        QCOMPARE(record.wentBackFrom, std::nullopt);
    }

    void versionsAreNamedByDateAndShortCommit_data()
    {
        QTest::addColumn<bool>("thaiInterface");
        QTest::addColumn<std::optional<QString>>("commit");
        QTest::addColumn<QString>("text");
        const std::optional<QString> commit = QString("0123456789abcdef0123456789abcdef01234567");
        QTest::newRow("English") << false << commit << "the version of 2025-03-04 (0123456)";
        QTest::newRow("Thai") << true << commit << "รุ่นวันที่ 2025-03-04 (0123456)";
        QTest::newRow("commit unknown") << false << std::optional<QString>() << "the version of 2025-03-04 (commit unknown)";
    }
    void versionsAreNamedByDateAndShortCommit()
    {
        QFETCH(bool, thaiInterface);
        QFETCH(std::optional<QString>, commit);
        QFETCH(QString, text);
        thai = thaiInterface;
        // Noon, so that the local date is the same in every time zone the tests run in.
        const KeptBuild build { "/Applications/Quorvale.app", commit, QDateTime(QDate(2025, 3, 4), QTime(12, 0), Qt::UTC) };
        QCOMPARE(versionText(build), text);
    }

    void withoutAPreviousBuildNothingChanges_data()
    {
        QTest::addColumn<QString>("world"); // what there is
        QTest::newRow("nothing installed") << "none";
        QTest::newRow("a first install") << "one";
        QTest::newRow("the previous build was removed") << "removed";
        QTest::newRow("the previous build is half there") << "half";
    }
    void withoutAPreviousBuildNothingChanges()
    {
        QFETCH(QString, world);
        World here;
        if (world != "none")
            here.installVersion("one");
        if (world == "removed" || world == "half") {
            here.installVersion("two");
            QVERIFY(QFile::remove(here.previous() + "/" + executable));
            if (world == "removed")
                QVERIFY(QDir(here.previous()).removeRecursively());
        }
        const QMap<QString, QByteArray> applications = treeOf(here.applications);
        const QMap<QString, QByteArray> previous = treeOf(QFileInfo(here.previous()).path());
        const QByteArray record = contentsOf(installRecordFile(here.support()));

        const Ending ending = runOnThread(here.installer, [](RunHost& host) { rollBack(host); });

        QCOMPARE(failedMessage(ending), failures::noPreviousBuild().message);
        QCOMPARE(ending.message, QString("There is no previous build to go back to: one is kept when an update "
                                         "replaces the installed Quorvale"));
        QCOMPARE(treeOf(here.applications), applications);
        QCOMPARE(treeOf(QFileInfo(here.previous()).path()), previous);
        QCOMPARE(contentsOf(installRecordFile(here.support())), record);
    }

    // A previous build that cannot be kept costs no install: one log line says so.
    void aBuildThatCannotBeKeptCostsNoInstall()
    {
        World world;
        world.installVersion("one");
        QVERIFY(makeFolderUnusable(world));

        QVERIFY(!world.installVersion("two").isEmpty());

        QCOMPARE(treeOf(world.app), appOf("two"));
        QVERIFY(!world.record().previous);
        QTRY_COMPARE(world.installer.log().filter("could not be kept"), QStringList { "(the build before could not be kept in ~/Support/Quorvale Installer/Previous "
                                     "build: Not a directory)" });
        // The app replaced went with its staging, as before there was a way back.
        QCOMPARE(QDir(world.applications).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList { "Quorvale.app" });
    }

    // The support folder on another volume than Applications: the build is copied there whole,
    // and going back copies it back, never leaving Applications without a whole app.
    void acrossVolumesTheBuildIsCopied()
    {
        QTemporaryDir other(QStringLiteral("/dev/shm/quorvale-rollback-XXXXXX"));
        struct stat here {}, there {};
        if (!other.isValid() || ::stat(QFile::encodeName(QDir::tempPath()).constData(), &here) != 0
            || ::stat(QFile::encodeName(other.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
            QSKIP("no second volume to keep the build on");
        World world(other.path() + "/Quorvale Installer");
        world.installVersion("one");
        world.installVersion("two");
        QCOMPARE(treeOf(world.previous()), appOf("one"));
        QTRY_VERIFY(!world.installer.log().filter("cannot be cloned").isEmpty());

        goBack(world.installer);

        QCOMPARE(treeOf(world.app), appOf("one"));
        QCOMPARE(treeOf(world.previous()), appOf("two"));
        QCOMPARE(world.record().wentBackFrom, world.record().previous->commit);
        QCOMPARE(QDir(world.applications).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList { "Quorvale.app" });
    }

    // The removal lists the previous build on its own line and removes it; the support folder's
    // figure leaves it out, so that nothing is counted twice.
    void theRemovalListsAndRemovesThePreviousBuild()
    {
        World world;
        world.installVersion("one");
        world.installVersion("two");

        RemovalPlan plan;
        qint64 supportBytes = 0;
        QCOMPARE(failureOf(runOnThread(world.installer, [&](RunHost& host) {
                     plan = planRemoval(host);
                     supportBytes = bytesIn(world.support());
                 })),
                 std::nullopt);
        QStringList paths;
        for (const Removal& removal : plan.removals)
            paths.append(removal.path);
        QCOMPARE(paths, (QStringList { world.app, world.previous(), world.support() }));
        QCOMPARE(plan.removals[1].what, QString("the previous build, kept to go back to"));
        QVERIFY(plan.removals[1].bytes > 0);
        QCOMPARE(plan.removals[2].bytes + plan.removals[1].bytes, supportBytes);

        QCOMPARE(failureOf(runOnThread(world.installer, [](RunHost& host) { removeEverything(host); })), std::nullopt);
        QVERIFY(!QFile::exists(world.previous()));
        QVERIFY(!QFile::exists(world.support()));
        QVERIFY(!QFile::exists(world.app));
    }

    // The way back is the installer's only inside its own folder: one reached through a link is
    // not listed, only the link goes with the support folder, and what it leads to stays.
    void aPreviousBuildBehindALinkIsLeftAlone()
    {
        World world;
        world.installVersion("one");
        world.installVersion("two");
        const QString elsewhere = world.home.make("Elsewhere") + "/Previous build";
        const QString folder = QFileInfo(world.previous()).path();
        QVERIFY(QDir().rename(folder, elsewhere));
        QVERIFY(QFile::link(elsewhere, folder));

        RemovalPlan plan;
        QCOMPARE(failureOf(runOnThread(world.installer, [&](RunHost& host) { plan = planRemoval(host); })), std::nullopt);
        for (const Removal& removal : plan.removals)
            QVERIFY2(removal.kind != Removal::Kind::previous, qPrintable(removal.path));
        QCOMPARE(plan.leftAlone.filter("Left alone: what ~/Support/Quorvale Installer/Previous build/Quorvale.app leads to").size(), 1);

        QCOMPARE(failureOf(runOnThread(world.installer, [](RunHost& host) { removeEverything(host); })), std::nullopt);
        QVERIFY(!QFileInfo(folder).isSymLink());
        QCOMPARE(treeOf(elsewhere + "/Quorvale.app"), appOf("one"));
    }

    // Installing and going back change only the app's part of the record: what the other steps
    // noted stays, keys of other versions too, and a new install lifts the hold.
    void theRecordKeepsWhatTheOtherStepsNoted()
    {
        World world;
        world.installVersion("one");
        QCOMPARE(amendInstallRecord(world.support(),
                                    [](InstallRecord& record) {
                                        record.game = "/Games/VORNHOLM";
                                        record.unknown.insert("newer", 7);
                                    }),
                 std::nullopt);
        world.installVersion("two");
        goBack(world.installer);
        InstallRecord record = world.record();
        QVERIFY(record.wentBackFrom);
        QCOMPARE(record.game, QString("/Games/VORNHOLM"));
        QCOMPARE(record.unknown.value("newer").toInt(), 7);

        QVERIFY(!world.installVersion("three").isEmpty());
        record = world.record();
        QCOMPARE(record.wentBackFrom, std::nullopt);
        QCOMPARE(record.game, QString("/Games/VORNHOLM"));
        QCOMPARE(record.unknown.value("newer").toInt(), 7);
    }

private:
    static void rebuildTheSameCommit(World& world)
    {
        QDir(world.work + "/build").removeRecursively();
        world.home.write("Quorvale/build/macos/Quorvale.app/" + executable, "build two");
        world.home.write("Quorvale/build/macos/Quorvale.app/Contents/Info.plist", infoPlist);
        world.home.write("Quorvale/build/macos/Quorvale.app/Contents/Resources/two.txt", "two");
    }

    // A file where the previous build's folder would be made.
    static bool makeFolderUnusable(World& world)
    {
        QDir(QFileInfo(world.previous()).path()).removeRecursively();
        return !world.home.write("Support/Quorvale Installer/Previous build", "in the way").isEmpty();
    }

};

QTEST_GUILESS_MAIN(RollbackTest)
#include "rollback_test.moc"
