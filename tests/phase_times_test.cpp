// The build's phase times: measured by the clock, kept per kind of build in the support
// folder, odd files ignored, and turned into the time left; the build step records them.
#include "engine/PhaseTimes.h"
#include "support/FakeWorld.h"
#include "support/FileContents.h"
#include "support/TempHome.h"

#include <QFile>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Seconds for phases 1 to 8, so phase n is at index n - 1. They add up to 1271, and the four after
// phase 4 (50 + 60 + 700 + 1) to 811; the expected values below are built on these two sums.
const PhaseSeconds measured { 10, 20, 30, 400, 50, 60, 700, 1 };

// A made-up moment, counted from the clock's epoch, so that tests can play through a long build
// without waiting.
BuildClock::time_point at(std::chrono::seconds since)
{
    return BuildClock::time_point(since);
}

// The file is closed when the local QFile goes out of scope, so the bytes are written out before
// the caller reads them back.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}

// Tests the timing in two layers. The first tests feed made-up moments to the clock and to the
// estimate functions and compare exact figures; the next ones write and read the times file in a
// temporary home. The last two run an Installer in a fake world, to show that a build stores its
// times under the right kind and that a running build takes its estimate from stored ones.
class PhaseTimesTest : public QObject {
    Q_OBJECT

private slots:
    void clockSplitsTheBuildByItsAnnouncements()
    {
        PhaseClock clock(at(0s));
        clock.enter(1, at(5s));   // the time before the first line counts to phase 1
        clock.enter(4, at(65s));  // phases 2 and 3 never announced
        clock.enter(2, at(100s)); // back to 2
        clock.enter(4, at(110s)); // 4 again adds to its time
        const PhaseSeconds spent = clock.finish(at(130s));
        // Each announcement closes the phase before it: phase 1 gets 0 to 65, phase 4 gets 65 to
        // 100 and 110 to 130 (35 + 20 = 55), phase 2 gets 100 to 110. Phases never announced stay
        // at 0.
        QCOMPARE(spent, (PhaseSeconds { 65, 10, 0, 55, 0, 0, 0, 0 }));
    }

    void secondsLeft_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<double>("inPhase");
        QTest::addColumn<double>("left");
        QTest::newRow("at the start") << 1 << 0.0 << 1271.0;
        QTest::newRow("inside phase 4") << 4 << 100.0 << 300.0 + 811;
        // A phase past its measured time counts as 0 seconds left, not as a negative number that
        // would eat into the later phases.
        QTest::newRow("phase 4 running late") << 4 << 900.0 << 811.0;
        QTest::newRow("the last phase") << 8 << 0.0 << 1.0;
        QTest::newRow("out of range counts as the last") << 9 << 0.0 << 1.0;
    }

    void secondsLeft()
    {
        QFETCH(int, phase);
        QFETCH(double, inPhase);
        QFETCH(double, left);
        // The leading :: is needed because this slot has the same name as the function under test
        // and hides it.
        QCOMPARE(::secondsLeft(measured, phase, inPhase), left);
    }

    // A build's course, the phases as the script announces them at seconds from its start, and
    // the minutes the window shows at moments of it (-1: "taking longer than usual").
    void minutesLeft_data()
    {
        using Course = QList<QPair<int, int>>;
        QTest::addColumn<Course>("announced");
        QTest::addColumn<Course>("shown");
        const Course onTime { { 0, 1 }, { 10, 2 }, { 30, 3 }, { 60, 4 }, { 460, 5 }, { 510, 6 }, { 570, 7 }, { 1270, 8 } };
        // Minutes are rounded up. At 300 s phase 4 has 160 s to go, and 160 + 811 = 971 s is shown
        // as 17 minutes.
        QTest::newRow("on time") << onTime << Course { { 0, 22 }, { 300, 17 }, { 460, 14 }, { 1000, 5 }, { 1270, 1 } };
        // Phase 4 should end at 460 s. For the next 60 s the figure rests at the 811 s of the
        // later phases, 14 minutes; from 521 s on there is none, until phase 5 begins and gives a
        // new one.
        QTest::newRow("a phase runs late, then the next begins")
            << Course { { 0, 1 }, { 10, 2 }, { 30, 3 }, { 60, 4 }, { 960, 5 } }
            << Course { { 459, 14 }, { 500, 14 }, { 520, 14 }, { 521, -1 }, { 900, -1 }, { 960, 14 }, { 1000, 13 } };
        QTest::newRow("a phase ends early")
            << Course { { 0, 1 }, { 10, 2 }, { 30, 3 }, { 60, 4 }, { 260, 5 } }
            << Course { { 259, 17 }, { 260, 14 }, { 300, 13 } };
        // Skipped phases are not waited for: at 5 s only phases 7 and 8 remain, 701 s or 12
        // minutes.
        QTest::newRow("phases left out")
            << Course { { 0, 1 }, { 5, 7 } } << Course { { 4, 22 }, { 5, 12 }, { 600, 2 } };
        // Going back to phase 2 would by itself leave 20 + 30 + 400 + 811 = 1261 s, or 22 minutes.
        // The figure must not rise, so it stays at the 15 shown before. Phase 2 still runs late by
        // its own time: due at 420 s, without a figure at 481 s.
        QTest::newRow("back to an earlier phase")
            << Course { { 0, 1 }, { 10, 2 }, { 30, 3 }, { 60, 4 }, { 400, 2 }, { 500, 4 } }
            << Course { { 399, 15 }, { 400, 15 }, { 430, 15 }, { 481, -1 }, { 500, 15 } };
        // Repeating the current phase must not restart it. At 100 s there are 360 + 811 s left, 20
        // minutes; a restart would give 21.
        QTest::newRow("the phase running, announced again")
            << Course { { 0, 1 }, { 60, 4 }, { 100, 4 } } << Course { { 100, 20 }, { 460, 14 } };
        // The last phase is due at 1271 s. One minute is the least that is shown, and it stays
        // through the 60 s of grace.
        QTest::newRow("the last phase outlasts its time")
            << onTime << Course { { 1271, 1 }, { 1331, 1 }, { 1332, -1 } };
    }

    void minutesLeft()
    {
        using Course = QList<QPair<int, int>>;
        QFETCH(Course, announced);
        QFETCH(Course, shown);
        // Turns "no figure" into -1, so that it can be compared with the tables.
        const auto figure = [](const BuildEstimate& estimate, int second) {
            return ::minutesLeft(estimate, at(std::chrono::seconds(second))).value_or(-1);
        };
        std::optional<BuildEstimate> estimate;
        std::optional<int> lastFigure;
        qsizetype next = 0;
        for (const auto& [second, minutes] : shown) {
            // Plays all announcements due by this moment, including one at the same second, before
            // the figure is checked. next carries on from row to row, so the moments in shown have
            // to be in ascending order.
            for (; next < announced.size() && announced[next].first <= second; ++next) {
                const auto& [when, phase] = announced[next];
                // Takes the old phase's figure at the moment of the change, the last one a user
                // could have seen. If that phase ran late there is none, and the earlier figure
                // stays as the limit.
                if (estimate && figure(*estimate, when) >= 0)
                    lastFigure = figure(*estimate, when);
                estimate = enterPhase(measured, phase, at(std::chrono::seconds(when)), estimate);
                // Whatever was shown last, the new phase shows no more.
                if (lastFigure)
                    QVERIFY2(figure(*estimate, when) <= *lastFigure,
                             qPrintable(QStringLiteral("phase %1 at %2 s").arg(phase).arg(when)));
            }
            QVERIFY(estimate);
            QCOMPARE(figure(*estimate, second), minutes);
            if (minutes >= 0)
                lastFigure = minutes;
        }
    }

    void typicalBuildIsWithinTheUsualRange()
    {
        // Starting in phase 1 with no time spent gives the sum of all eight phases.
        const double total = ::secondsLeft(typicalPhases(), 1, 0);
        QVERIFY(total >= 20 * 60 && total <= 40 * 60);
    }

    void eachKindKeepsItsOwnTimes()
    {
        TempHome home;
        const QString file = phaseTimesFile(home.path() + "/support");
        QCOMPARE(readPhaseTimes(file, BuildKind::first), std::nullopt);
        QVERIFY(writePhaseTimes(file, BuildKind::first, measured));
        PhaseSeconds update = measured;
        // Index 3 is phase 4. One differing value is enough to show if the two kinds were mixed
        // up.
        update[3] = 40;
        QVERIFY(writePhaseTimes(file, BuildKind::update, update));
        // Read again after the second write, because both kinds share one file and writing one
        // must keep the other.
        QCOMPARE(readPhaseTimes(file, BuildKind::first), std::optional(measured));
        QCOMPARE(readPhaseTimes(file, BuildKind::update), std::optional(update));
        QCOMPARE(expectedPhases(file, BuildKind::update), update);
    }

    void oddFilesAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("not JSON") << QByteArray("\x01garbage{");
        QTest::newRow("a list, not an object") << QByteArray("[1,2,3]");
        QTest::newRow("seven phases") << QByteArray(R"({"first":[1,2,3,4,5,6,7]})");
        QTest::newRow("a text among the numbers") << QByteArray(R"({"first":[1,2,3,"4",5,6,7,8]})");
        QTest::newRow("a negative time") << QByteArray(R"({"first":[1,2,3,-4,5,6,7,8]})");
        // 100000 s is above the 86400 s of a day.
        QTest::newRow("more than a day") << QByteArray(R"({"first":[1,2,3,100000,5,6,7,8]})");
        // Each zero is a possible time for a skipped phase, but all eight together would predict a
        // build that takes no time.
        QTest::newRow("nothing at all") << QByteArray(R"({"first":[0,0,0,0,0,0,0,0]})");
        QTest::newRow("empty") << QByteArray();
    }

    void oddFilesAreIgnored()
    {
        QFETCH(QByteArray, contents);
        TempHome home;
        const QString file = phaseTimesFile(home.make("support"));
        writeFile(file, contents);
        QCOMPARE(readPhaseTimes(file, BuildKind::first), std::nullopt);
        QCOMPARE(expectedPhases(file, BuildKind::first), typicalPhases());
        // Writing over an odd file replaces it with good times.
        QVERIFY(writePhaseTimes(file, BuildKind::first, measured));
        QCOMPARE(readPhaseTimes(file, BuildKind::first), std::optional(measured));
    }

    void aFolderInTheWayIsNotFatal()
    {
        TempHome home;
        const QString file = phaseTimesFile(home.make("support"));
        // A folder with content takes the file's name, so it can neither be read as a file nor
        // removed as an empty folder. Reading and writing have to report this by their return
        // values.
        home.make("support/build-times.json/inside");
        QCOMPARE(readPhaseTimes(file, BuildKind::first), std::nullopt);
        QVERIFY(!writePhaseTimes(file, BuildKind::first, measured));
    }

    void buildsRecordTheirTimesByKind()
    {
        FakeWorld world;
        Installer& installer = world.installer;
        const QString file = phaseTimesFile(installer.settings.support);
        installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(installer.finished(), 30000);
        QVERIFY(readPhaseTimes(file, BuildKind::first));
        QCOMPARE(readPhaseTimes(file, BuildKind::update), std::nullopt);

        // The second run builds over the first one's build folder.
        installer.start();
        // start() clears finished() at once, so this waits for the second run and can't pass on
        // the first one's result.
        QTRY_VERIFY_WITH_TIMEOUT(installer.finished(), 30000);
        QVERIFY(readPhaseTimes(file, BuildKind::update));
    }

    void runningBuildExpectsItsEndFromTheLastBuild()
    {
        FakeWorld world;
        Installer& installer = world.installer;
        // Has to be stored before start(), so that the build finds it. As this world has no build
        // yet, the kind is first.
        QVERIFY(writePhaseTimes(phaseTimesFile(installer.settings.support), BuildKind::first, measured));
        // The script announces phase 4 and then stays in it; exec lets sleep take the shell's
        // place instead of running as its child.
        world.setBuildScript(QStringLiteral("echo '== 4/8 translating'\nexec sleep 600\n"));
        installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(installer.steps().at(5).detail.startsWith("4/8"), 30000);
        // The estimate is waited for separately from the row's text, so the test doesn't depend on
        // which of the two appears first.
        QTRY_VERIFY(installer.buildEstimate() && installer.buildEstimate()->phase == 4);
        const BuildEstimate estimate = *installer.buildEstimate();
        // phaseEnds is a moment on the real clock, so the time left shrinks while the test runs.
        // The check allows 30 s for a slow machine.
        const double phaseLeft = std::chrono::duration<double>(estimate.phaseEnds - BuildClock::now()).count();
        // Phase 4 just began: all of it and the four after it are left.
        QVERIFY2(phaseLeft > 400 - 30 && phaseLeft <= 400, qPrintable(QString::number(phaseLeft)));
        QCOMPARE(estimate.laterSeconds, 811.0);
        installer.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!installer.running(), 30000);
        // A failed build is no measure for the next one.
        QCOMPARE(readPhaseTimes(phaseTimesFile(installer.settings.support), BuildKind::first), std::optional(measured));
    }
};

// Runs the tests with a QCoreApplication, which needs no display but still has the event loop that
// the QTRY waits keep turning while the installer works.
QTEST_GUILESS_MAIN(PhaseTimesTest)
#include "phase_times_test.moc"
