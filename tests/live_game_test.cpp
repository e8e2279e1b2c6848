// The game folder as the player leaves it: a folder picked while a run goes on is the one the
// game row shows and the build script gets; the game step's search never overwrites the
// player's choice, looks nowhere when the folder given holds the game, and says so when it
// passes over a folder given that does not.
#include "engine/GameSearch.h"
#include "engine/Installer.h"
#include "engine/Language.h"
#include "engine/Listing.h"
#include "engine/steps/Steps.h"
#include "support/BuildScript.h"
#include "support/FakeWorld.h"
#include "support/FileContents.h"
#include "support/StepThread.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <condition_variable>
#include <mutex>

namespace {

constexpr int runTimeoutMs = 30000;

void makeGame(const TempHome& home, const QString& folder)
{
    home.make(folder + "/vornholm/resources/vornholm_1.02/vornholm_en");
    home.write(folder + "/vornholm/workingdir/data");
}

const Step& gameRow(const Installer& installer)
{
    return installer.steps().at(3);
}

// Folder listings that the test can hold at the first one, and count.
class HeldListings {
public:
    explicit HeldListings(bool hold)
        : held_(hold)
    {
    }

    QStringList entries(const QString& folder)
    {
        std::unique_lock lock(mutex_);
        ++count_;
        reached_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !held_; });
        lock.unlock();
        return entriesOf(folder);
    }

    void waitUntilReached()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return reached_; });
    }

    void release()
    {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }

    int count()
    {
        std::lock_guard lock(mutex_);
        return count_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_;
    bool reached_ = false;
    int count_ = 0;
};

Settings settingsListingThrough(const TempHome& home, HeldListings& listings)
{
    Settings settings;
    settings.volumes = home.path() + "/Volumes";
    settings.gamePoll = std::chrono::milliseconds(10);
    settings.machine.entries = [&listings](const QString& folder) { return listings.entries(folder); };
    return settings;
}

}

class LiveGameTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { thai = false; }

    // The run is held in a program of a step before the build while the player picks
    // ~/Stuff/VORNHOLM; the build script is handed the picked folder.
    void aFolderPickedDuringTheRunReachesTheBuild_data()
    {
        QTest::addColumn<bool>("foundAtLaunch");
        QTest::addColumn<QString>("heldIn");
        QTest::newRow("nothing found at launch, picked during the build tools' step") << false << "cc";
        QTest::newRow("found at launch, another picked during the build tools' step") << true << "cc";
        QTest::newRow("found at launch, another picked after the game step") << true << "git";
    }
    void aFolderPickedDuringTheRunReachesTheBuild()
    {
        QFETCH(bool, foundAtLaunch);
        QFETCH(QString, heldIn);
        FakeWorld world;
        Installer& installer = world.installer;
        if (!foundAtLaunch) {
            QVERIFY(QDir(world.game).removeRecursively());
            installer.setGameDir(std::nullopt);
        }
        makeGame(world.home, "Stuff/VORNHOLM");
        const QString picked = world.home.path() + "/Stuff/VORNHOLM";
        const QString handed = world.home.path() + "/handed";
        world.setBuildScript("printf '%s' \"$1\" > '" + handed + "'\n" + makeApp);
        world.holdAt(heldIn);

        installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(world.home.path() + "/held"), runTimeoutMs);
        installer.setGameDir(picked);
        world.home.write("gate");
        QTRY_VERIFY_WITH_TIMEOUT(!installer.running() || installer.needGame(), runTimeoutMs);

        QVERIFY2(!installer.needGame(), "the run asks again for the folder already picked");
        QCOMPARE(installer.failure(), std::nullopt);
        QVERIFY(installer.finished());
        QCOMPARE(QString::fromUtf8(contentsOf(handed)), picked);
        QCOMPARE(gameRow(installer).detail, QString("~/Stuff/VORNHOLM"));
        QCOMPARE(installer.gameDir(), std::optional(picked));
    }

    // The player picks a folder while the game step's search lists folders: the search's own
    // find (~/VORNHOLM) never replaces it.
    void aPickDuringTheSearchWins()
    {
        TempHome home;
        makeGame(home, "VORNHOLM");
        makeGame(home, "Stuff/Mine");
        HeldListings listings(true);
        Installer installer(settingsListingThrough(home, listings), nullptr, Installer::GameSearch::later);
        StepThread step(installer, steps::game);
        listings.waitUntilReached();
        installer.setGameDir(home.path() + "/Stuff/Mine");
        listings.release();
        QCOMPARE(failureOf(step.join()), std::nullopt);
        QTRY_COMPARE(gameRow(installer).state, Step::State::done);
        QCOMPARE(gameRow(installer).detail, QString("~/Stuff/Mine"));
        QCOMPARE(installer.gameDir(), std::optional(home.path() + "/Stuff/Mine"));
    }

    // A folder given that holds the game is used as it is: not one folder is listed.
    void aGameFolderGivenMeansNoSearch()
    {
        TempHome home;
        makeGame(home, "VORNHOLM");
        makeGame(home, "Given");
        HeldListings listings(false);
        Installer installer(settingsListingThrough(home, listings), nullptr, Installer::GameSearch::later);
        installer.headless = true;
        installer.setGameDir(home.path() + "/Given");
        QCOMPARE(runStep(installer, steps::game), std::nullopt);
        QTRY_COMPARE(gameRow(installer).state, Step::State::done);
        QCOMPARE(gameRow(installer).detail, QString("~/Given"));
        QCOMPARE(listings.count(), 0);
    }

    // A folder given that is no game folder gives way to the search, and the run says which
    // folder it passed over, why, and which it uses instead; or, when the search finds nothing
    // either, the failure names the folder given.
    void aFolderGivenThatHoldsNoGameIsSaid_data()
    {
        QTest::addColumn<bool>("thaiInterface");
        QTest::addColumn<QString>("lacking");
        QTest::addColumn<bool>("copyElsewhere");
        QTest::addColumn<QString>("said");
        QTest::newRow("no resources, a copy found")
            << false << "vornholm/resources/vornholm_1.02/vornholm_en" << true
            << "~/Given is not a VORNHOLM folder (no vornholm/resources/vornholm_1.02/vornholm_en in it); "
               "using ~/VORNHOLM, found on this Mac";
        QTest::newRow("no data, a copy found")
            << false << "vornholm/workingdir/data" << true
            << "~/Given is not a VORNHOLM folder (no vornholm/workingdir/data in it); using ~/VORNHOLM, found on this Mac";
        QTest::newRow("in Thai, a copy found")
            << true << "vornholm/workingdir/data" << true
            << "~/Given ไม่ใช่โฟลเดอร์ VORNHOLM (ไม่มี vornholm/workingdir/data อยู่ในนั้น) จึงใช้ ~/VORNHOLM ที่พบในเครื่องนี้";
        QTest::newRow("nothing found") << false << "vornholm/workingdir/data" << false
                                       << "VORNHOLM is not in ~/Given, nor in the usual places";
        QTest::newRow("in Thai, nothing found") << true << "vornholm/workingdir/data" << false
                                                << "ไม่พบ VORNHOLM ใน ~/Given และในที่ที่มักเก็บเกมไว้";
    }
    void aFolderGivenThatHoldsNoGameIsSaid()
    {
        QFETCH(bool, thaiInterface);
        QFETCH(QString, lacking);
        QFETCH(bool, copyElsewhere);
        QFETCH(QString, said);
        thai = thaiInterface;
        TempHome home;
        makeGame(home, "Given");
        const QString lackingPath = home.path() + "/Given/" + lacking;
        QVERIFY(QFileInfo(lackingPath).isDir() ? QDir(lackingPath).removeRecursively() : QFile::remove(lackingPath));
        if (copyElsewhere)
            makeGame(home, "VORNHOLM");
        HeldListings listings(false);
        Installer installer(settingsListingThrough(home, listings), nullptr, Installer::GameSearch::later);
        // Without a copy to use the headless run ends; with one the line goes to the window's log.
        installer.headless = !copyElsewhere;
        installer.setGameDir(home.path() + "/Given");
        const Ending ending = runOnThread(installer, steps::game);
        QVERIFY(listings.count() > 0);
        if (!copyElsewhere) {
            QCOMPARE(failureOf(ending), std::optional(said));
            QCOMPARE(installer.gameDir(), std::optional(home.path() + "/Given"));
            return;
        }
        QCOMPARE(failureOf(ending), std::nullopt);
        QTRY_COMPARE(gameRow(installer).state, Step::State::done);
        QCOMPARE(gameRow(installer).detail, said);
        QCOMPARE(installer.log(), QStringList { said });
        QCOMPARE(installer.gameDir(), std::optional(home.path() + "/VORNHOLM"));
    }

    // In the window, nothing found: the log says why the folder given was passed over, and the
    // step waits for the player's choice.
    void theWindowSaysWhyAndWaits()
    {
        TempHome home;
        makeGame(home, "Given");
        QVERIFY(QFile::remove(home.path() + "/Given/vornholm/workingdir/data"));
        HeldListings listings(false);
        Installer installer(settingsListingThrough(home, listings), nullptr, Installer::GameSearch::later);
        installer.setGameDir(home.path() + "/Given");
        StepThread step(installer, steps::game);
        QTRY_VERIFY(installer.needGame());
        QCOMPARE(installer.log(),
                 QStringList { "~/Given is not a VORNHOLM folder (no vornholm/workingdir/data in it)" });
        makeGame(home, "Chosen");
        installer.setGameDir(home.path() + "/Chosen");
        QCOMPARE(failureOf(step.join()), std::nullopt);
        QTRY_COMPARE(gameRow(installer).detail, QString("~/Chosen"));
    }
};

QTEST_GUILESS_MAIN(LiveGameTest)
#include "live_game_test.moc"
