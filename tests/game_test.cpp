// Finding the game's files on disk, and the game step: accepting a folder, searching again,
// failing without a window, and waiting for the user's choice with one.
#include "engine/Installer.h"
#include "engine/GameSearch.h"
#include "engine/Language.h"
#include "engine/steps/Steps.h"
#include "support/StepThread.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// These paths start below the home folder and have no slash at either end, because the rows and
// home.path() are joined to them with "/".
const QString steam = "Library/Application Support/Steam/steamapps/common";
const QString crossOverBottle = "Library/Application Support/CrossOver/Bottles/Steam/drive_c";
const QString whiskyBottle = "Library/Containers/com.isaacmarovitz.Whisky/Bottles/Steam/drive_c";
// Goes below one of a bottle's two program folders, so a full path has three parts: bottle,
// "/Program Files/" or "/Program Files (x86)/", and this.
const QString bottleSteam = "Steam/steamapps/common";

// Makes the two paths that Installer::isGame asks for, the data one as a plain file. The folder is
// given from the home folder, and missing parents are made on the way.
void makeGame(const TempHome& home, const QString& folder)
{
    home.make(folder + "/vornholm/resources/vornholm_1.02/vornholm_en");
    home.write(folder + "/vornholm/workingdir/data");
}

// Named like a copy of the game, but its data folder is missing.
void makeDecoy(const TempHome& home, const QString& folder)
{
    home.make(folder + "/vornholm/resources/vornholm_1.02/vornholm_en");
}

// Volumes are looked for inside the test's own home, so a disk attached to the machine cannot
// change a result. The short poll lets a waiting step notice a new folder within about 10 ms.
Settings settingsFor(const TempHome& home)
{
    Settings settings;
    settings.volumes = home.path() + "/Volumes";
    settings.gamePoll = std::chrono::milliseconds(10);
    return settings;
}

// The game step is the fourth row; a step put in ahead of it shifts this index.
const Step& gameRow(const Installer& installer)
{
    return installer.steps().at(3);
}

// Counts the calls queued to objects of the main thread as they are delivered.
class QueuedCalls : public QObject {
public:
    // A filter on the application object sees the events of every object in the main thread, so
    // the receiver need not be known. Qt drops the filter when this object is destroyed.
    QueuedCalls() { QCoreApplication::instance()->installEventFilter(this); }

    int delivered = 0;

protected:
    // Runs before the receiver gets the event, so a count above zero says that a queued call has
    // reached the main thread, not that it has finished.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++delivered;
        // Lets the event go on to its receiver; true would swallow the queued call being waited
        // for.
        return false;
    }
};

}

// Each test builds a small folder tree in a TempHome, makes an Installer with settingsFor and asks
// it, or the game step, what it found. The step's row and waiting state reach the main thread
// through its event queue, so the first look at them after a step uses a QTRY macro, which runs
// the event loop until the value fits. Later plain compares rely on that first one having waited.
class GameTest : public QObject {
    Q_OBJECT

private slots:
    // The language switch is global. Resetting it after each row, a failed one too, keeps the Thai
    // row from changing the messages that later tests compare.
    void cleanup() { thai = false; }

    void recognisesGameFolders_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<bool>("isGame");
        const QString resources = "vornholm/resources/vornholm_1.02/vornholm_en";
        const QString data = "vornholm/workingdir/data";
        QTest::newRow("both paths") << QStringList { resources, data } << true;
        QTest::newRow("no data") << QStringList { resources } << false;
        QTest::newRow("no resources") << QStringList { data } << false;
        QTest::newRow("another language only")
            << QStringList { "vornholm/resources/vornholm_1.02/vornholm_de", data } << false;
        // The same two paths that pass in the first row fail here, since isGame looks right below
        // the folder it is given and does not search further down.
        QTest::newRow("one level too deep")
            << QStringList { "game/" + resources, "game/" + data } << false;
    }

    void recognisesGameFolders()
    {
        QFETCH(QStringList, present);
        QFETCH(bool, isGame);
        TempHome home;
        for (const QString& path : present)
            home.make("Game/" + path);
        QCOMPARE(Installer::isGame(home.path() + "/Game"), isGame);
    }

    void linksToTheGameCount()
    {
        TempHome home;
        makeGame(home, "Elsewhere");
        // Only the parents are made: QFile::link does not create folders, and the last part of
        // each path must be free for the link.
        home.make("Game/vornholm/resources/vornholm_1.02");
        home.make("Game/vornholm/workingdir");
        QVERIFY(QFile::link(home.path() + "/Elsewhere/vornholm/resources/vornholm_1.02/vornholm_en",
                            home.path() + "/Game/vornholm/resources/vornholm_1.02/vornholm_en"));
        // A link may be made before its target exists. Until then the data path leads nowhere, so
        // the folder is no game yet.
        QVERIFY(QFile::link(home.path() + "/Nowhere", home.path() + "/Game/vornholm/workingdir/data"));
        QVERIFY(!Installer::isGame(home.path() + "/Game"));
        // The target is the one thing that changes between the two checks, so the second passes
        // because links are followed, for the resources folder and for the data file.
        home.write("Nowhere");
        QVERIFY(Installer::isGame(home.path() + "/Game"));
    }

    // Complete copies, incomplete copies and the expected folder are all given from the home
    // folder; an empty expectation means that nothing may be found. Where a winner has another
    // complete copy beside it, the winner is listed last, so being made first cannot be what
    // decides.
    void searchesInOrder_data()
    {
        QTest::addColumn<QStringList>("games");
        QTest::addColumn<QStringList>("decoys");
        QTest::addColumn<QString>("found");
        QTest::newRow("nothing anywhere") << QStringList {} << QStringList {} << "";
        QTest::newRow("home copy wins over Steam")
            << QStringList { steam + "/VORNHOLM Steam Edition", "VORNHOLM" } << QStringList {} << "VORNHOLM";
        // Only ~/VORNHOLM itself comes before Steam; another copy in the home folder comes after.
        QTest::newRow("Steam before a named copy in home")
            << QStringList { "VORNHOLM 1.02", steam + "/VORNHOLM Steam Edition" } << QStringList {}
            << steam + "/VORNHOLM Steam Edition";
        QTest::newRow("Steam before Downloads")
            << QStringList { "Downloads/VORNHOLM Steam Edition", steam + "/VORNHOLM Steam Edition" }
            << QStringList {} << steam + "/VORNHOLM Steam Edition";
        QTest::newRow("home folder before Downloads")
            << QStringList { "Downloads/VORNHOLM", "VORNHOLM 1.02" } << QStringList {} << "VORNHOLM 1.02";
        // Both incomplete copies lie in places that come earlier, ~/VORNHOLM and Steam. The search
        // must go on past each of them to reach Documents.
        QTest::newRow("incomplete copy passed over")
            << QStringList { "Documents/VORNHOLM B" } << QStringList { steam + "/VORNHOLM A", "VORNHOLM" }
            << "Documents/VORNHOLM B";
        // Mac disks usually ignore case, so opening Games/VORNHOLM would succeed here. Finding
        // nothing needs the real folder names compared with their case.
        QTest::newRow("prefix differs in case")
            << QStringList { steam + "/Vornholm Steam Edition", "Games/vornholm" } << QStringList {} << "";
        // The name has only to begin with VORNHOLM, so VORNHOLMx counts, and the miss in Desktop
        // does not end the search.
        QTest::newRow("exact prefix after a case miss")
            << QStringList { "Desktop/Vornholm", "Games/VORNHOLMx" } << QStringList {} << "Games/VORNHOLMx";
        // Games is a search root, but only the folders directly in it are looked at; this copy is
        // one level lower.
        QTest::newRow("not below a search root")
            << QStringList { "Games/Steam Stuff/VORNHOLM" } << QStringList {} << "";
        QTest::newRow("CrossOver bottle, Program Files")
            << QStringList { crossOverBottle + "/Program Files/" + bottleSteam + "/VORNHOLM" } << QStringList {}
            << crossOverBottle + "/Program Files/" + bottleSteam + "/VORNHOLM";
        QTest::newRow("Program Files (x86) first")
            << QStringList { crossOverBottle + "/Program Files/" + bottleSteam + "/VORNHOLM",
                             crossOverBottle + "/Program Files (x86)/" + bottleSteam + "/VORNHOLM" }
            << QStringList {} << crossOverBottle + "/Program Files (x86)/" + bottleSteam + "/VORNHOLM";
        QTest::newRow("Whisky bottle")
            << QStringList { whiskyBottle + "/Program Files (x86)/" + bottleSteam + "/VORNHOLM" } << QStringList {}
            << whiskyBottle + "/Program Files (x86)/" + bottleSteam + "/VORNHOLM";
        QTest::newRow("CrossOver before Whisky")
            << QStringList { whiskyBottle + "/Program Files (x86)/" + bottleSteam + "/VORNHOLM",
                             crossOverBottle + "/Program Files/" + bottleSteam + "/VORNHOLM" }
            << QStringList {} << crossOverBottle + "/Program Files/" + bottleSteam + "/VORNHOLM";
        QTest::newRow("common folders before bottles")
            << QStringList { crossOverBottle + "/Program Files (x86)/" + bottleSteam + "/VORNHOLM", "Games/VORNHOLM" }
            << QStringList {} << "Games/VORNHOLM";
        QTest::newRow("volume root") << QStringList { "Volumes/Disk/VORNHOLM" } << QStringList {}
                                     << "Volumes/Disk/VORNHOLM";
        QTest::newRow("volume's top-level folder") << QStringList { "Volumes/Disk/Games/VORNHOLM" } << QStringList {}
                                                   << "Volumes/Disk/Games/VORNHOLM";
        QTest::newRow("two folders deep on a volume") << QStringList { "Volumes/Disk/Games/Steam/VORNHOLM" }
                                                      << QStringList {} << "";
        QTest::newRow("bottles before volumes")
            << QStringList { "Volumes/Disk/VORNHOLM", whiskyBottle + "/Program Files/" + bottleSteam + "/VORNHOLM" }
            << QStringList {} << whiskyBottle + "/Program Files/" + bottleSteam + "/VORNHOLM";
    }

    void searchesInOrder()
    {
        QFETCH(QStringList, games);
        QFETCH(QStringList, decoys);
        QFETCH(QString, found);
        TempHome home;
        for (const QString& folder : games)
            makeGame(home, folder);
        for (const QString& folder : decoys)
            makeDecoy(home, folder);
        // Without the empty case, a row that expects nothing would ask for the home folder with a
        // slash after it instead of nullopt.
        const std::optional<QString> expected = found.isEmpty() ? std::nullopt : std::optional(home.path() + "/" + found);
        QCOMPARE(findGame(settingsFor(home)), expected);
    }

    void constructionSearches()
    {
        TempHome home;
        makeGame(home, "Downloads/VORNHOLM");
        // The game must be on disk before this line: by default the constructor itself searches,
        // and the folder is there to read without running the event loop.
        Installer installer(settingsFor(home));
        QCOMPARE(installer.gameDir(), std::optional(home.path() + "/Downloads/VORNHOLM"));
        QVERIFY(!installer.needGame());
    }

    // The window's model: nothing is searched as it is made; the search on a thread of its own
    // then fills the folder in, unless one was set before its result came.
    void searchingLater_data()
    {
        QTest::addColumn<bool>("setMeanwhile");
        QTest::newRow("nothing set meanwhile: the found folder is taken") << false;
        QTest::newRow("a folder set meanwhile stays") << true;
    }
    void searchingLater()
    {
        QFETCH(bool, setMeanwhile);
        TempHome home;
        makeGame(home, "Downloads/VORNHOLM");
        makeGame(home, "Chosen");
        // With this argument the constructor leaves the folder unset, although a complete copy
        // already lies in Downloads.
        Installer installer(settingsFor(home), nullptr, Installer::GameSearch::later);
        QCOMPARE(installer.gameDir(), std::nullopt);
        QSignalSpy changes(&installer, &Installer::changed);
        installer.searchGameLater();
        installer.searchGameLater(); // once only
        if (setMeanwhile) {
            // A queued call is delivered only when the event loop runs, which happens in
            // QTRY_VERIFY below. The counter is therefore in place in time even if the search has
            // already ended on its thread.
            const QueuedCalls calls;
            installer.setGameDir(home.path() + "/Chosen");
            // Clears what the search's start and the new folder have signalled, leaving only the
            // search's end to count.
            changes.clear();
            // The search's end comes to the main thread as a queued call: its find is dropped,
            // and the one change is that the search has ended.
            QTRY_VERIFY(calls.delivered > 0);
            QTRY_VERIFY(!installer.searchingGame());
            QCOMPARE(changes.count(), 1);
            QCOMPARE(installer.gameDir(), std::optional(home.path() + "/Chosen"));
        } else {
            // The search's start, then its end with the folder it found.
            QTRY_COMPARE(installer.gameDir(), std::optional(home.path() + "/Downloads/VORNHOLM"));
            QVERIFY(!installer.searchingGame());
            // A second search from the repeated searchGameLater call would have added signals of
            // its own.
            QCOMPARE(changes.count(), 2);
        }
    }

    void keepsAValidFolderWithoutSearching()
    {
        TempHome home;
        makeGame(home, "VORNHOLM");
        makeGame(home, "Downloads/Game");
        // The constructor already finds ~/VORNHOLM, which comes first in the search order. The
        // choice set next must replace it, and the step must not go back to it.
        Installer installer(settingsFor(home));
        installer.setGameDir(home.path() + "/Downloads/Game");
        QCOMPARE(runStep(installer, steps::game), std::nullopt);
        QTRY_COMPARE(gameRow(installer).state, Step::State::done);
        QCOMPARE(gameRow(installer).detail, QString("~/Downloads/Game"));
        QCOMPARE(installer.gameDir(), std::optional(home.path() + "/Downloads/Game"));
    }

    void replacesAnInvalidChoiceBySearching()
    {
        TempHome home;
        makeDecoy(home, "Chosen");
        Installer installer(settingsFor(home));
        installer.setGameDir(home.path() + "/Chosen");
        // Made only after the constructor has searched in vain, so the step's own search has to be
        // what finds it.
        makeGame(home, "VORNHOLM");
        QCOMPARE(runStep(installer, steps::game), std::nullopt);
        QTRY_COMPARE(gameRow(installer).state, Step::State::done);
        // The decoy has the resources folder, so the message names the data path as the missing
        // one.
        QCOMPARE(gameRow(installer).detail,
                 QString("~/Chosen is not a VORNHOLM folder (no vornholm/workingdir/data in it); using ~/VORNHOLM, "
                         "found on this Mac"));
        QCOMPARE(installer.gameDir(), std::optional(home.path() + "/VORNHOLM"));
    }

    void headlessFailsWhenNothingIsFound_data()
    {
        QTest::addColumn<bool>("thaiInterface");
        QTest::addColumn<QString>("message");
        QTest::newRow("English") << false << "VORNHOLM is not in ~/Chosen, nor in the usual places";
        QTest::newRow("Thai") << true << "ไม่พบ VORNHOLM ใน ~/Chosen และในที่ที่มักเก็บเกมไว้";
    }

    void headlessFailsWhenNothingIsFound()
    {
        QFETCH(bool, thaiInterface);
        QFETCH(QString, message);
        thai = thaiInterface;
        TempHome home;
        makeDecoy(home, "Chosen");
        Installer installer(settingsFor(home));
        // With no window there is nobody to ask, so the step must return its failure instead of
        // waiting for a folder.
        installer.headless = true;
        installer.setGameDir(home.path() + "/Chosen");
        QCOMPARE(runStep(installer, steps::game), message);
        // The folder given stays: no search overwrites it.
        QCOMPARE(installer.gameDir(), std::optional(home.path() + "/Chosen"));
        // A line for the window goes through the same queue, after everything the step posted.
        installer.headless = false;
        // Once this line shows in the log, the step's earlier updates have been delivered too, and
        // the checks below see final values. The log holding nothing else also shows that the
        // headless step added no line to it.
        hostFor(installer)->say(QStringLiteral("after the step"));
        QTRY_COMPARE(installer.log(), QStringList { QStringLiteral("after the step") });
        QCOMPARE(gameRow(installer).state, Step::State::running); // the pipeline reports the failure
        QVERIFY(!installer.needGame());
    }

    void waitsForTheUsersChoice()
    {
        TempHome home;
        Installer installer(settingsFor(home));
        // The step does not return until a complete folder is set, so it runs on a thread of its
        // own while the test plays the user.
        StepThread step(installer, steps::game);
        QTRY_VERIFY(installer.needGame());
        QCOMPARE(gameRow(installer).state, Step::State::running);
        QCOMPARE(gameRow(installer).detail,
                 QString("Not found on this Mac: press “Choose the game folder…” above"));
        QTRY_COMPARE(installer.waitingFor(), std::optional<QString>("choose the game folder"));

        makeDecoy(home, "Wrong");
        installer.setGameDir(home.path() + "/Wrong");
        // At a poll of 10 ms this leaves time for about ten checks. The incomplete folder must
        // neither end the step nor take back the request.
        QTest::qWait(100); // several checks of the waiting step
        QVERIFY(!step.ended());
        QVERIFY(installer.needGame());

        makeGame(home, "Chosen");
        installer.setGameDir(home.path() + "/Chosen");
        QTRY_VERIFY(!installer.needGame());
        // join gives the step's result once its thread has ended; no failure means that the folder
        // was accepted.
        QCOMPARE(failureOf(step.join()), std::nullopt);
        QTRY_COMPARE(gameRow(installer).state, Step::State::done);
        QCOMPARE(gameRow(installer).detail, QString("~/Chosen"));
        QCOMPARE(installer.waitingFor(), std::nullopt);
    }

    void stopEndsTheWait()
    {
        TempHome home;
        Installer installer(settingsFor(home));
        StepThread step(installer, steps::game);
        QTRY_VERIFY(installer.needGame());
        // No folder is ever set here, so the stop alone has to wake the waiting step, which ends
        // with a failure text rather than as done.
        installer.stop();
        QCOMPARE(failureOf(step.join()), QString("The install was stopped"));
        // The request must be withdrawn on this way out as well, or the window would go on asking
        // for a folder that no step waits for.
        QTRY_VERIFY(!installer.needGame());
        QTRY_COMPARE(installer.waitingFor(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(GameTest)
#include "game_test.moc"
