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

const PhaseSeconds measured { 10, 20, 30, 400, 50, 60, 700, 1 };

BuildClock::time_point at(std::chrono::seconds since)
{
    return BuildClock::time_point(since);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}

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
        QCOMPARE(spent, (PhaseSeconds { 65, 10, 0, 55, 0, 0, 0, 0 }));
    }

    void secondsLeft_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<double>("inPhase");
        QTest::addColumn<double>("left");
        QTest::newRow("at the start") << 1 << 0.0 << 1271.0;
        QTest::newRow("inside phase 4") << 4 << 100.0 << 300.0 + 811;
        QTest::newRow("phase 4 running late") << 4 << 900.0 << 811.0;
        QTest::newRow("the last phase") << 8 << 0.0 << 1.0;
        QTest::newRow("out of range counts as the last") << 9 << 0.0 << 1.0;
    }

    void secondsLeft()
    {
        QFETCH(int, phase);
        QFETCH(double, inPhase);
        QFETCH(double, left);
        QCOMPARE(::secondsLeft(measured, phase, inPhase), left);
    }

    void typicalBuildIsWithinTheUsualRange()
    {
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
        update[3] = 40;
        QVERIFY(writePhaseTimes(file, BuildKind::update, update));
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
        QTest::newRow("more than a day") << QByteArray(R"({"first":[1,2,3,100000,5,6,7,8]})");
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
        QTRY_VERIFY_WITH_TIMEOUT(installer.finished(), 30000);
        QVERIFY(readPhaseTimes(file, BuildKind::update));
    }

    void runningBuildExpectsItsEndFromTheLastBuild()
    {
        FakeWorld world;
        Installer& installer = world.installer;
        QVERIFY(writePhaseTimes(phaseTimesFile(installer.settings.support), BuildKind::first, measured));
        world.setBuildScript(QStringLiteral("echo '== 4/8 translating'\nexec sleep 600\n"));
        installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(installer.steps().at(5).detail.startsWith("4/8"), 30000);
        QTRY_VERIFY(installer.buildEnds());
        const double left = std::chrono::duration<double>(*installer.buildEnds() - BuildClock::now()).count();
        // Phase 4 just began: all of it and the four after it are left.
        QVERIFY2(left > 400 + 811 - 30 && left <= 400 + 811, qPrintable(QString::number(left)));
        installer.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!installer.running(), 30000);
        // A failed build is no measure for the next one.
        QCOMPARE(readPhaseTimes(phaseTimesFile(installer.settings.support), BuildKind::first), std::optional(measured));
    }
};

QTEST_GUILESS_MAIN(PhaseTimesTest)
#include "phase_times_test.moc"
