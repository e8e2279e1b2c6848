// Quitting the window mode: with nothing running the window closes without a question; during
// a run the user is asked, "Keep going" leaves the window and the run as they were, and "Quit"
// ends the running child program with everything it started before the process goes.
#include "support/Processes.h"
#include "support/InThai.h"
#include "support/FakeProgram.h"
#include "support/WindowFixture.h"
#include "engine/RunHost.h"

#include <QApplication>
#include <QtTest>
#include <csignal>
#include <thread>

namespace {

// Asks the application to end, by closing the window or by a quit event, and checks how the answer
// depends on the published RunState. The tests publish a state, leave or set the dialogs' prepared
// answer, make the request and then read the window and the recorded questions. The last two also
// run a real shell script through the host on a second thread, and follow it through files it
// writes in the fixture's home.
enum class Way { closeWindow, systemQuit };

// Asks to quit the way the user would; true when the request was granted.
bool requestQuit(WindowFixture& fixture, Way way)
{
    // close() returns false when the window's close handling refuses, so its result is the answer
    // itself.
    if (way == Way::closeWindow)
        return fixture.window().close();
    // A new QEvent starts out accepted, so a refusal shows only if a handler ignores it.
    // sendEvent() delivers before it returns, which lets the event live on the stack and be read
    // straight after.
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    return quit.isAccepted();
}


}

// Lets QVariant carry the enum, which addColumn and QFETCH need. The macro has to stand at global
// scope, outside the namespace above.
Q_DECLARE_METATYPE(Way)

class WindowQuitTest : public QObject {
    Q_OBJECT

    static void ways()
    {
        // Shared by the _data slots that need no other column. The function stands outside the
        // slots section, so Qt Test does not run it as a test.
        QTest::addColumn<Way>("way");
        QTest::newRow("closing the window") << Way::closeWindow;
        QTest::newRow("the system's quit") << Way::systemQuit;
    }

private slots:
    void quitsAtOnceWhenNothingRuns_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QString>("failure");
        // Two ways times three states gives six rows, named for example "close before Install".
        for (Way way : { Way::closeWindow, Way::systemQuit }) {
            const char* name = way == Way::closeWindow ? "close" : "quit";
            QTest::addRow("%s before Install", name) << way << false << QString();
            QTest::addRow("%s after a finished run", name) << way << true << QString();
            QTest::addRow("%s after a failed run", name) << way << false << QStringLiteral("failed");
        }
    }
    void quitsAtOnceWhenNothingRuns()
    {
        QFETCH(Way, way);
        QFETCH(bool, finished);
        QFETCH(QString, failure);
        WindowFixture fixture;
        RunState state { .finished = finished };
        // An empty column means no failure: the field then stays as RunState made it instead of
        // holding an empty text.
        if (!failure.isEmpty())
            state.failure = failure;
        fixture.publish(state);
        QVERIFY(requestQuit(fixture, way));
        QVERIFY(!fixture.window().isVisible());
        // A question answered with "Quit" would also let the request through, so only the empty
        // list shows that none was asked.
        QVERIFY(fixture.dialogs.questions.isEmpty());
    }

    void keepGoingLeavesTheWindowAndTheRun_data() { ways(); }
    void keepGoingLeavesTheWindowAndTheRun()
    {
        QFETCH(Way, way);
        WindowFixture fixture;
        fixture.publish(RunState { .running = true });
        // false picks the second button, here "Keep going".
        fixture.dialogs.chooseFirst = false;
        QVERIFY(!requestQuit(fixture, way));
        QVERIFY(fixture.window().isVisible());
        QVERIFY(fixture.inst().running());
        QCOMPARE(fixture.dialogs.questions.size(), 1);
        QCOMPARE(fixture.dialogs.questions[0].kind, QStringLiteral("ask"));
        // The texts are recorded in the order question, explanation, first button, second button;
        // chooseFirst refers to that button order.
        QCOMPARE(fixture.dialogs.questions[0].texts,
                 (QStringList { QStringLiteral("Still installing. Quit anyway?"),
                                QStringLiteral("Open the installer again and press Install: it carries on where it stopped."),
                                QStringLiteral("Quit"), QStringLiteral("Keep going") }));
    }

    void quitDuringARunCloses_data() { ways(); }
    void quitDuringARunCloses()
    {
        QFETCH(Way, way);
        WindowFixture fixture;
        fixture.publish(RunState { .running = true });
        // chooseFirst is not set here, so this relies on the fixture answering with the first
        // button, "Quit", by default.
        QVERIFY(requestQuit(fixture, way));
        QVERIFY(!fixture.window().isVisible());
        QCOMPARE(fixture.dialogs.questions.size(), 1);
    }

    void alertInThai()
    {
        // Made before the fixture so that the window is built in Thai, and destroyed after it.
        InThai language;
        WindowFixture fixture;
        fixture.publish(RunState { .running = true });
        fixture.dialogs.chooseFirst = false;
        fixture.window().close();
        QCOMPARE(fixture.dialogs.questions[0].texts,
                 (QStringList { QStringLiteral("กำลังติดตั้งอยู่ จะออกเลยไหม?"),
                                QStringLiteral("เปิดตัวติดตั้งอีกครั้งแล้วกด ติดตั้ง จะทำต่อจากที่ค้างไว้"),
                                QStringLiteral("ออก"), QStringLiteral("ทำต่อ") }));
    }

    // Freeing the build's room or a removal asks too; "Keep going" leaves it, "Quit" stops it.
    void quitDuringARemovalAsks_data()
    {
        QTest::addColumn<bool>("inThai");
        QTest::addColumn<bool>("quit");
        QTest::addColumn<QStringList>("texts");
        const QStringList english { "Still removing files. Quit anyway?", "What is not removed yet stays where it is.",
                                    "Quit", "Keep going" };
        QTest::newRow("keep going") << false << false << english;
        QTest::newRow("quit") << false << true << english;
        QTest::newRow("in Thai") << true << false
                                 << QStringList { "กำลังลบไฟล์อยู่ จะออกเลยไหม?", "ไฟล์ที่ยังไม่ได้ลบจะอยู่ที่เดิม", "ออก",
                                                  "ทำต่อ" };
    }
    void quitDuringARemovalAsks()
    {
        QFETCH(bool, inThai);
        QFETCH(bool, quit);
        QFETCH(QStringList, texts);
        const InThai language(inThai);
        WindowFixture fixture;
        // Only busy is set, not running, so the question must come from the removal, and its
        // wording differs from that of a run.
        fixture.publish(RunState { .busy = QStringLiteral("Removing Quorvale…") });
        // The column is both the answer given and the result expected: true grants the request and
        // hides the window, false refuses it and leaves the window visible.
        fixture.dialogs.chooseFirst = quit;
        QCOMPARE(requestQuit(fixture, Way::systemQuit), quit);
        QCOMPARE(fixture.window().isVisible(), !quit);
        QCOMPARE(fixture.dialogs.questions.size(), 1);
        QCOMPARE(fixture.dialogs.questions[0].texts, texts);
    }

    void quitEndsTheChildAndWhatItStarted()
    {
        WindowFixture fixture;
        const QString pids = QDir(fixture.home.path()).filePath(QStringLiteral("pids"));
        // The script starts a sleep in the background, appends its own pid ($$) and then the
        // sleep's ($!), and waits, so that both processes stay alive until something ends them.
        const QString build = writeProgram(fixture.home.path(), QStringLiteral("build"),
                                           QStringLiteral("sleep 300 &\necho $$ >> '%1'\necho $! >> '%1'\nwait").arg(pids));
        fixture.publish(RunState { .running = true });
        ExitStatus status;
        std::thread child([&] { status = fixture.host().run(build, {}); });
        // Both pids must be on file before the close, or there would be nothing to check
        // afterwards.
        QTRY_COMPARE(pidsIn(pids).size(), 2);
        for (qint64 pid : pidsIn(pids))
            QVERIFY(alive(pid));

        QVERIFY(fixture.window().close());
        // The thread writes status, so it may be read only after the join.
        child.join();
        // The shell was ended by the signal; an exit of its own would give another status.
        QCOMPARE(status, ExitStatus::signalled(SIGTERM));
        // The sleep would last 300 seconds, far beyond the time QTRY_VERIFY waits, so its
        // disappearance is due to the quit. It may take a moment, hence the retry.
        for (qint64 pid : pidsIn(pids))
            QTRY_VERIFY(!alive(pid));
    }

    void keepGoingLeavesTheChildRunning()
    {
        WindowFixture fixture;
        const QString started = QDir(fixture.home.path()).filePath(QStringLiteral("started"));
        const QString asked = QDir(fixture.home.path()).filePath(QStringLiteral("asked"));
        const QString answered = QDir(fixture.home.path()).filePath(QStringLiteral("answered"));
        // The child answers a question asked after the close, which it could not if it had
        // been ended meanwhile.
        const QString build = writeProgram(fixture.home.path(), QStringLiteral("build"),
                                           QStringLiteral("echo $$ > '%1'\nuntil [ -e '%2' ]; do sleep 0.02; done\n"
                                                          ": > '%3'\nsleep 300")
                                               .arg(started, asked, answered));
        fixture.publish(RunState { .running = true });
        std::thread child([&] { fixture.host().run(build, {}); });
        // Once the pid is written, the script has only its loop ahead, waiting for the "asked"
        // file.
        QTRY_COMPARE(pidsIn(started).size(), 1);
        fixture.dialogs.chooseFirst = false;
        QVERIFY(!fixture.window().close());
        // Asked from a queued call, so that whatever the close queued has run first.
        QMetaObject::invokeMethod(
            &fixture.window(), [&] { fixture.home.write(QStringLiteral("asked")); }, Qt::QueuedConnection);
        // The script creates this file only after it has seen "asked", so it was still running
        // after the refused close.
        QTRY_VERIFY(QFile::exists(answered));
        QVERIFY(alive(pidsIn(started).first()));
        // Stop comes before the join: the script ends in a sleep of 300 seconds, which the join
        // would otherwise sit out.
        fixture.inst().stop();
        child.join();
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in this source file
// and not in a header.
QTEST_MAIN(WindowQuitTest)
#include "window_quit_test.moc"
