// The install step: copying the built app into a writable Applications folder or the user's
// own, skipping the copy, and a copy that fails.
#include "engine/Installer.h"
#include "engine/Language.h"
#include "support/FakeProgram.h"
#include "support/FileContents.h"
#include "support/StepThread.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QString executable = "Contents/MacOS/Quorvale";

struct World {
    TempHome home;
    QString work = home.make("Quorvale");
    QString built = work + "/build/macos/Quorvale.app";
    Installer installer;

    World()
    {
        home.write("Quorvale/build/macos/Quorvale.app/" + executable, "new build");
        installer.setWorkDir(work);
    }

    const Step& row() const { return installer.steps().at(6); }
};

}

class InstallTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { thai = false; }

    void replacesTheCopyInApplications()
    {
        World world;
        world.installer.settings.applications = world.home.make("Shared Applications");
        world.home.write("Shared Applications/Quorvale.app/" + executable, "old build");
        world.home.write("Shared Applications/Quorvale.app/Contents/stale.txt");
        const QString dest = world.home.path() + "/Shared Applications/Quorvale.app";

        QCOMPARE(runStep(world.installer, &Installer::install), std::nullopt);
        QTRY_COMPARE(world.row().state, Step::State::done);
        QCOMPARE(world.row().detail, QString("~/Shared Applications/Quorvale.app"));
        QCOMPARE(world.installer.installedApp(), std::optional(dest));
        QCOMPARE(contentsOf(dest + "/" + executable), QByteArray("new build"));
        QVERIFY(!QFile::exists(dest + "/Contents/stale.txt"));
        QVERIFY(!QFile::exists(dest + "/Quorvale.app"));
    }

    void usesTheUsersOwnFolderWhenApplicationsIsNotWritable()
    {
        World world;
        // The tests run as any user, root included, for whom every existing folder is
        // writable; a missing folder is not writable for anyone (as /Applications on Linux).
        world.installer.settings.applications = world.home.path() + "/No Applications";
        const QString dest = world.home.path() + "/Applications/Quorvale.app";

        QCOMPARE(runStep(world.installer, &Installer::install), std::nullopt);
        QTRY_COMPARE(world.row().state, Step::State::done);
        QCOMPARE(world.row().detail, QString("~/Applications/Quorvale.app"));
        QCOMPARE(world.installer.installedApp(), std::optional(dest));
        QCOMPARE(contentsOf(dest + "/" + executable), QByteArray("new build"));
        QVERIFY(!QFile::exists(world.installer.settings.applications));
    }

    void skipsTheCopyWhenInstallingIsOff()
    {
        World world;
        world.installer.settings.applications = world.home.make("Shared Applications");
        world.installer.installToApplications = false;

        QCOMPARE(runStep(world.installer, &Installer::install), std::nullopt);
        QTRY_COMPARE(world.row().state, Step::State::skipped);
        QCOMPARE(world.row().detail, QString());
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
        thai = thaiInterface;
        World world;
        world.installer.settings.applications = world.home.make("Shared Applications");
        const QString copy = recordingProgram(world.home.path() + "/bin", "copy", 1);
        world.installer.settings.programs.copyApp = { copy, { "-R" } };
        const QString dest = world.home.path() + "/Shared Applications/Quorvale.app";

        QCOMPARE(runStep(world.installer, &Installer::install), QString("could not copy the app"));
        QTRY_COMPARE(world.row().state, Step::State::failed);
        QCOMPARE(world.row().detail, QString());
        QCOMPARE(recordedCalls(copy), (QList<QStringList> { { "-R", world.built, dest } }));
        QCOMPARE(world.installer.installedApp(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(InstallTest)
#include "install_test.moc"
