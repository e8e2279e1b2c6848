// The source step when the work folder cannot be made or written, and when the server stops
// answering in the middle of a transfer.
#include "engine/Installer.h"
#include "engine/Language.h"
#include "support/FakeProgram.h"
#include "support/SilentServer.h"
#include "support/SourceWorld.h"
#include "engine/steps/Steps.h"
#include "support/StepThread.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <climits>

namespace {


// Runs the step until it ends, or for a minute at most so that a hang fails the test instead
// of stalling it; how it ended.
std::optional<QString> runBounded(Installer& installer)
{
    // The step runs on a thread of its own, so that this one is free to watch the clock.
    StepThread step(installer, steps::source);
    QDeadlineTimer deadline(60'000);
    // Waiting with qWait keeps this thread's events going, 20 ms at a time.
    while (!step.ended() && !deadline.hasExpired())
        QTest::qWait(20);
    // No test expects this text, so a hang shows up as a failed comparison.
    if (!step.ended())
        return QString("still running after a minute");
    return failureOf(step.join());
}

}

// Each test bends a SourceWorld first, through its work path or its settings, and only then takes
// an installer from it and compares how the step ended. The recorded git calls and the names left
// in the work folder show how far the step got.
class SourceFolderTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each row, failed ones too. The language is a global, so without it
    // the Thai row would change the messages the later tests compare.
    void cleanup() { thai = false; }

    void workFolderThatCannotBeMade_data()
    {
        QTest::addColumn<QString>("inTheWay"); // a file made below the home folder first
        QTest::addColumn<QString>("work");     // below the home folder
        QTest::addColumn<bool>("thaiInterface");
        QTest::addColumn<QString>("message");
        // One name of 300 characters is over the 255 that file systems usually allow, so it fails
        // although the whole path is short.
        const QString longName(300, QLatin1Char('n'));
        QTest::newRow("a file in its place") << "Quorvale" << "Quorvale" << false
                                             << "Could not create the work folder ~/Quorvale: Not a directory";
        QTest::newRow("a parent that is a file") << "x" << "x/Quorvale" << false
                                                 << "Could not create the work folder ~/x/Quorvale: Not a directory";
        QTest::newRow("a name too long") << "" << longName + "/Quorvale" << false
                                         << "Could not create the work folder ~/" + longName
                                                + "/Quorvale: File name too long";
        // Only the installer's sentence is translated; the system's reason stays in English.
        QTest::newRow("Thai") << "Quorvale" << "Quorvale" << true
                              << "สร้างโฟลเดอร์ที่เก็บซอร์ส ~/Quorvale ไม่ได้: Not a directory";
    }

    void workFolderThatCannotBeMade()
    {
        QFETCH(QString, inTheWay);
        QFETCH(QString, work);
        QFETCH(bool, thaiInterface);
        QFETCH(QString, message);
        thai = thaiInterface;
        SourceWorld world;
        if (!inTheWay.isEmpty())
            world.home.write(inTheWay, "mine");
        world.work = world.home.path() + "/" + work;
        auto installer = world.installer();
        QCOMPARE(runBounded(*installer), message);
        // The state can arrive after the step's thread has ended, so it is waited for. The source
        // step is at index 4.
        QTRY_COMPARE(installer->steps().at(4).state, Step::State::failed);
        QCOMPARE(installer->steps().at(4).detail, QString());
        QVERIFY(recordedCalls(world.recordingGit).isEmpty());
        // Four bytes is the length of "mine": the file in the way was not replaced or emptied.
        if (!inTheWay.isEmpty())
            QCOMPARE(QFile(world.home.path() + "/" + inTheWay).size(), 4);
    }

    // The folder is there, but nothing can be made inside it: here because the staging
    // folder's path would be longer than the system allows.
    void workFolderThatCannotBeWritten()
    {
        SourceWorld world;
        const qsizetype length = PATH_MAX - 12; // the staging folder's name would not fit after it
        QString relative;
        // Adds 101 characters a turn until at most 201 are left, so that the last name, made
        // below, has 100 to 200 and stays within the limit for one name. With a PATH_MAX of 4096
        // and a home path of 20, length is 4084: 39 turns leave 125, a slash and 124 letters.
        while (world.home.path().size() + relative.size() + 201 < length)
            relative += "/" + QString(100, QLatin1Char('d'));
        relative += "/" + QString(length - world.home.path().size() - relative.size() - 1, QLatin1Char('q'));
        // The leading slash is dropped for a name below the home folder, but relative keeps it for
        // the message, where it follows "~".
        world.work = world.home.make(relative.mid(1));
        QVERIFY(QFileInfo(world.work).isDir());
        auto installer = world.installer();
        QCOMPARE(runBounded(*installer),
                 "Could not write to the work folder ~" + relative + ": File name too long");
        QVERIFY(recordedCalls(world.recordingGit).isEmpty());
        QCOMPARE(namesIn(world.work), QSet<QString>());
    }

    void stalledCloneEnds()
    {
        SourceWorld world;
        SilentServer server;
        // If nothing listened, the connection would be refused at once and no stall would be
        // tested.
        QVERIFY(server.listening());
        world.settings.repo = server.url("port.git");
        // One second, so that git gives up long before runBounded's minute is over.
        world.settings.stallTime = std::chrono::seconds(1);
        auto installer = world.installer();
        QCOMPARE(runBounded(*installer),
                 "Could not download the source from " + world.settings.repo + ": the server could not be reached");
        const QList<QStringList> calls = recordedCalls(world.recordingGit);
        QCOMPARE(calls.size(), 1);
        // The stall time reaches git as lowSpeedTime: a transfer that stays below 1 byte a second
        // for 1 second is aborted.
        QCOMPARE(calls[0].mid(0, 4), (QStringList { "-c", "http.lowSpeedLimit=1", "-c", "http.lowSpeedTime=1" }));
        QVERIFY(calls[0].contains("clone"));
        QTRY_VERIFY(installer->log().join('\n').contains("Operation too slow"));
        QCOMPARE(namesIn(world.work), QSet<QString>());
    }

    void stalledPullEnds()
    {
        SourceWorld world;
        // The first run, with the world's own repository, makes the checkout that the second run
        // then tries to update.
        QCOMPARE(runStep(*world.installer(), steps::source), std::nullopt);
        SilentServer server;
        QVERIFY(server.listening());
        // The silent address is set in the checkout and not in the settings, because the update
        // asks the checkout's own origin.
        QVERIFY(git({ "-C", world.work, "remote", "set-url", "origin", server.url("port.git") }));
        world.settings.stallTime = std::chrono::seconds(1);
        auto installer = world.installer();
        // Unlike a stalled clone, a stalled update is no failure: there is a version to build, so
        // the step ends as done and leaves a warning.
        QCOMPARE(runBounded(*installer), std::nullopt);
        QTRY_COMPARE(installer->steps().at(4).state, Step::State::done);
        const QString expected = "fatal: unable to access '" + server.url("port.git") + "/': Operation too slow";
        // Exactly one such line, so the update was not tried again after the stall.
        QVERIFY2(installer->log().filter(expected).size() == 1, qPrintable(installer->log().join('\n')));
        QCOMPARE(installer->warning(), QString("Built the version already here: the update could not be downloaded"));
    }
};

QTEST_GUILESS_MAIN(SourceFolderTest)
#include "source_folder_test.moc"
