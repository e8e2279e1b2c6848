// The model's log and rows as the window sees them: changes posted from other threads arrive on
// the main thread in order, and the log keeps at most 4000 lines, dropping the oldest 1000.
#include "engine/Installer.h"
#include "support/StepThread.h"
#include "support/TempHome.h"

#include <QSignalSpy>
#include <QtTest>

class LogTest : public QObject {
    Q_OBJECT

    static void sayOnWorker(Installer& installer, int from, int to)
    {
        runOnThread(installer, [from, to](RunHost& on) {
            for (int i = from; i <= to; ++i)
                on.say(QString::number(i));
        });
    }

private slots:
    void keepsTheNewestLines_data()
    {
        QTest::addColumn<int>("said");
        QTest::addColumn<int>("first");
        QTest::newRow("under the limit") << 4000 << 1;
        QTest::newRow("one over") << 4001 << 1001;
        QTest::newRow("several trims") << 8002 << 5001;
    }
    void keepsTheNewestLines()
    {
        QFETCH(int, said);
        QFETCH(int, first);
        TempHome home;
        Installer installer;
        sayOnWorker(installer, 1, said);
        QTRY_VERIFY(!installer.log().isEmpty() && installer.log().last() == QString::number(said));
        QCOMPARE(installer.log().size(), said - first + 1);
        QCOMPARE(installer.log().first(), QString::number(first));
    }

    void announcesAddedAndDroppedLinesInStep()
    {
        TempHome home;
        Installer installer;
        // A mirror that follows only the signals must end up equal to the log.
        QStringList mirror;
        connect(&installer, &Installer::logAppended, this, [&](int count) {
            const QStringList& log = installer.log();
            mirror.append(log.mid(log.size() - count));
        });
        connect(&installer, &Installer::logDropped, this, [&](int count) { mirror.remove(0, count); });
        sayOnWorker(installer, 1, 9000);
        QTRY_VERIFY(!installer.log().isEmpty() && installer.log().last() == QStringLiteral("9000"));
        QCOMPARE(mirror, installer.log());
    }

    void rowsAndLinesArriveInCallOrder()
    {
        TempHome home;
        Installer installer;
        QStringList seen;
        connect(&installer, &Installer::changed, this, [&] {
            const Step& step = installer.steps()[2];
            const QString row = stateName(step.state) + " " + step.detail;
            if (seen.isEmpty() || seen.last() != row)
                seen.append(row);
        });
        runOnThread(installer, [](RunHost& on) {
            on.set(StepId::buildTools, Step::State::running, "cmake");
            on.say("downloading");
            on.set(StepId::buildTools, Step::State::running, "ninja");
            on.set(StepId::buildTools, Step::State::done);
        });
        QTRY_COMPARE(installer.steps()[2].state, Step::State::done);
        QCOMPARE(installer.log(), QStringList { "downloading" });
        QCOMPARE(installer.steps()[2].detail, QString());
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), QStringLiteral("done "));
    }

    void headlessKeepsTheLogEmpty()
    {
        TempHome home;
        Installer installer;
        installer.headless = true;
        hostFor(installer)->say(QString()); // an empty line still goes out as a line of its own
        // A line said for the window goes through the same queue, after anything the headless
        // one might have queued.
        installer.headless = false;
        hostFor(installer)->say(QStringLiteral("for the window"));
        QTRY_COMPARE(installer.log(), QStringList { QStringLiteral("for the window") });
    }
};

QTEST_GUILESS_MAIN(LogTest)
#include "log_test.moc"
