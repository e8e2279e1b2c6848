// The process runner: line splitting, decoding, colour codes, the child's environment and
// session, its status, how it is ended, and the ways a child can fail to start.
#include "engine/ChildProcess.h"
#include "engine/ChildSet.h"
#include "engine/Installer.h"
#include "engine/LineSplitter.h"
#include "support/FakeProgram.h"
#include "support/Processes.h"
#include "support/Stdout.h"
#include "support/StepThread.h"
#include "support/TempHome.h"

#include <QScopeGuard>
#include <QtTest>
#include <csignal>

// Runs small real programs through the installer's runner and compares what comes back: the lines
// given to a handler, the log, the printed output and the ending. Most of these tests write a
// shell script into a temporary home, run it on a worker thread and check the result once that
// thread is done. Handed lines are collected directly on the worker, while logged lines are posted
// and arrive only when the test's thread processes events, so the log is read through
// logAfterPosting. The line splitting, decoding and plain-text tests start no child and call the
// functions directly with rows of bytes.
class RunnerTest : public QObject {
    Q_OBJECT

    // Runs the program on a worker thread, as the pipeline does, and collects the handed lines.
    struct Result {
        ExitStatus status;
        // Holds only lines that a line end completed. An unfinished last piece goes to the log
        // alone, so a test about it has to read the log.
        QStringList handed;
    };
    static Result runOnWorker(Installer& installer, const QString& program, const QStringList& arguments,
                              const std::optional<QString>& cwd = std::nullopt)
    {
        // The step writes into this local by reference, so returning it relies on runOnThread
        // coming back only after the step has ended.
        Result result;
        runOnThread(installer, [&](RunHost& on) {
            result.status = on.run(program, arguments, cwd, [&](const QString& line) { result.handed.append(line); });
        });
        return result;
    }

    // The log once everything posted before has arrived: a marker said now comes after it all.
    static QStringList logAfterPosting(Installer& installer)
    {
        const QString marker = QStringLiteral("(marker after the posted lines)");
        hostFor(installer)->say(marker);
        // The wait processes events, without which the posted lines would not reach the log.
        // Emptiness is tested first because last() needs an element. If the marker has not come
        // after ten seconds, the extra line makes the caller's comparison fail and show what did
        // arrive.
        if (!QTest::qWaitFor([&] { return !installer.log().isEmpty() && installer.log().last() == marker; }, 10000))
            return installer.log() + QStringList { QStringLiteral("(the marker never came)") };
        // Only this copy loses the marker; the installer's own log keeps it. Call this once per
        // installer: a second call could find the old marker still last and return before newer
        // lines have arrived.
        QStringList log = installer.log();
        log.removeLast();
        return log;
    }

private slots:
    void splitsIntoLines_data()
    {
        // Each row's reads are fed in order to one splitter. The lines column is what it hands out
        // on the way, and pending is what rest() still holds after the last read.
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QByteArray>("pending");
        using Bytes = QList<QByteArray>;
        QTest::newRow("one line and a piece") << Bytes { "a\nb" } << Bytes { "a" } << QByteArray("b");
        QTest::newRow("a line in two reads") << Bytes { "ab", "c\n" } << Bytes { "abc" } << QByteArray();
        // A progress display writes each state over the last: each becomes a line of its own.
        QTest::newRow("carriage return and line feed") << Bytes { "x\r\n" } << Bytes { "x" } << QByteArray();
        // The splitter has to remember across reads that the last byte was a carriage return.
        // Otherwise the line feed opening the second read would add an empty line between "x" and
        // "y".
        QTest::newRow("the two in two reads") << Bytes { "x\r", "\ny\n" } << Bytes { "x", "y" } << QByteArray();
        QTest::newRow("lone carriage returns") << Bytes { "10%\r20%\r", "done\n" } << Bytes { "10%", "20%", "done" }
                                               << QByteArray();
        // A carriage return with nothing before it yields no line, so the first one here is
        // silent. A line feed in the same place does yield an empty line, as the "empty lines" row
        // shows.
        QTest::newRow("carriage return first") << Bytes { "\r10%\r20%" } << Bytes { "10%" } << QByteArray("20%");
        // Traced: "a" ends at the first pair, the second pair gives one empty line, the lone line
        // feed gives another, and "b" ends at the last pair. A pair counts as one line end even
        // when the line is empty.
        QTest::newRow("empty lines of both kinds") << Bytes { "a\r\n\r\n\nb\r\n" } << Bytes { "a", "", "", "b" }
                                                   << QByteArray();
        QTest::newRow("carriage return after a long piece")
            << Bytes { QByteArray(70000, 'p'), "q\rr\n" } << Bytes { QByteArray(70000, 'p') + "q", "r" } << QByteArray();
        QTest::newRow("empty lines") << Bytes { "\n\n" } << Bytes { "", "" } << QByteArray();
        QTest::newRow("many lines in one read") << Bytes { "1\n2\n3\n4" } << Bytes { "1", "2", "3" } << QByteArray("4");
        const QByteArray longLine(300000, 'x');
        // 300000 bytes arrive as three pieces of 100000, and only the third brings the line feed.
        // The pieces must be joined in order, and "next" must stay pending.
        QTest::newRow("very long line over many reads")
            << Bytes { longLine.left(100000), longLine.mid(100000, 100000), longLine.mid(200000) + "\nnext" }
            << Bytes { longLine } << QByteArray("next");
        QTest::newRow("line feed alone after a piece") << Bytes { "ab", "\n", "c" } << Bytes { "ab" } << QByteArray("c");
        // Past the limit a line keeps its first MiB and a marker; the next line is whole again.
        const qsizetype limit = LineSplitter::maxLineBytes;
        const QByteArray huge(limit + 70000, 'y');
        QTest::newRow("line over the limit in one read")
            << Bytes { huge + "\nnext\n" } << Bytes { huge.left(limit) + LineSplitter::cutMarker, "next" } << QByteArray();
        // The second read crosses the limit: 10 of its 30 bytes still fit and 20 are dropped. The
        // third read is dropped whole, and the marker appears once, not once per read. The line
        // feed then ends the cut line, and "end" starts a fresh one.
        QTest::newRow("line over the limit over many reads")
            << Bytes { huge.left(limit - 10), huge.mid(limit - 10, 30), huge.mid(limit + 20), "\nend" }
            << Bytes { huge.left(limit) + LineSplitter::cutMarker } << QByteArray("end");
        // The last allowed byte comes in a read of its own. A line of exactly the limit is
        // complete and gets no marker; cutting starts with one byte more.
        QTest::newRow("line exactly at the limit")
            << Bytes { huge.left(limit - 1), "y\n" } << Bytes { huge.left(limit) } << QByteArray();
        // rest() applies the same cut as a finished line, so output that ends without a line feed
        // cannot exceed the limit unmarked either.
        QTest::newRow("unfinished piece over the limit")
            << Bytes { "a\n", huge } << Bytes { "a" } << huge.left(limit) + LineSplitter::cutMarker;
        // "é" is two bytes; the limit falls inside one, which is left out whole.
        const QByteArray accents = QByteArray("x") + QByteArray("\xc3\xa9").repeated(limit / 2 + 5);
        // After the one-byte "x" each "é" starts at an odd offset, so an even limit falls between
        // the two bytes of one. Keeping limit - 1 bytes drops that half character and leaves valid
        // UTF-8 in front of the marker.
        QTest::newRow("cut between characters")
            << Bytes { accents + "\n" } << Bytes { accents.left(limit - 1) + LineSplitter::cutMarker } << QByteArray();
    }
    void splitsIntoLines()
    {
        QFETCH(QList<QByteArray>, reads);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QByteArray, pending);
        LineSplitter splitter;
        QList<QByteArray> got;
        // One splitter takes all the reads, because it carries the unfinished piece from one call
        // of feed to the next.
        for (const QByteArray& read : reads)
            splitter.feed(read.constData(), read.size(), [&](const QByteArray& line) { got.append(QByteArray(line)); });
        QCOMPARE(got, lines);
        QCOMPARE(splitter.rest(), pending);
    }

    void decodesAndRemovesColourCodes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("line");
        QTest::newRow("bold and reset") << QByteArray("\x1b[1mword\x1b[0m") << QStringLiteral("word");
        QTest::newRow("red") << QByteArray("\x1b[31merror\x1b[0m: x") << QStringLiteral("error: x");
        // Not every colour code is removed: the one for green comes through unchanged, while bold,
        // red and reset are taken out.
        QTest::newRow("green stays") << QByteArray("\x1b[32mok") << QStringLiteral("\x1b[32mok");
        // The literal is split in two because "b" is a hexadecimal digit and would otherwise be
        // read as part of the \xff escape. The invalid byte becomes one replacement character and
        // its neighbours survive.
        QTest::newRow("invalid byte") << QByteArray("a\xff" "b") << QStringLiteral("a\uFFFDb");
        QTest::newRow("thai") << QByteArray("เสร็จ") << QStringLiteral("เสร็จ");
        // Taking out the inner bold code joins the bytes around it into a reset code, which is
        // then taken out too, leaving "x". Removing reset before bold would leave that newly
        // formed code in the text.
        QTest::newRow("codes removed in order") << QByteArray("\x1b[\x1b[1m0mx") << QStringLiteral("x");
    }
    void decodesAndRemovesColourCodes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, line);
        QCOMPARE(withoutColours(decodeLine(bytes)), line);
    }

    void plainLinesAreShownAsTheirOwnBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("plain");
        QTest::newRow("ASCII") << QByteArray("[3/840] Building CXX object a.o") << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("thai") << QByteArray("เสร็จ") << true;
        QTest::newRow("four-byte character") << QByteArray("\xf0\x9f\x98\x80") << true;
        // Decoding drops a byte order mark at the start, so the text shown would differ from the
        // bytes. Later in the line, as in the next row, the mark is kept as a character and the
        // line is plain.
        QTest::newRow("byte order mark first") << QByteArray("\xef\xbb\xbfx") << false;
        QTest::newRow("byte order mark later") << QByteArray("x\xef\xbb\xbf") << true;
        QTest::newRow("noncharacter") << QByteArray("\xef\xbf\xbf") << true;
        QTest::newRow("carriage return") << QByteArray("10%\r20%") << true;
        // The length is given because a QByteArray built from a bare literal stops at the first
        // zero byte and would hold only "a".
        QTest::newRow("zero byte") << QByteArray("a\0b", 3) << true;
        QTest::newRow("colour code") << QByteArray("\x1b[1mx") << false;
        // Decoding would leave this line as it is, yet the escape alone makes it not plain. The
        // answer may err towards false, but a true must hold exactly, which is why only the true
        // rows have their bytes compared below.
        QTest::newRow("other escape") << QByteArray("\x1b[32mok") << false;
        QTest::newRow("invalid byte") << QByteArray("a\xff" "b") << false;
        // The two bytes are a longer spelling of "/", which UTF-8 forbids. The rows after it
        // encode U+D800, encode U+110000, and stop after two bytes of a three-byte character; none
        // of them is valid UTF-8.
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false;
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
        QTest::newRow("cut character") << QByteArray("x\xe0\xb8") << false;
    }
    void plainLinesAreShownAsTheirOwnBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, plain);
        QCOMPARE(isPlainText(bytes), plain);
        // A plain line's bytes are exactly what decoding and removing colours would give.
        if (plain)
            QCOMPARE(withoutColours(decodeLine(bytes)).toUtf8(), bytes);
    }

    // A filter picks the lines the handler shows as a row (here, as a line of its own): the
    // handler gets only those, whatever their colours; the headless output, which prints rows
    // among the lines, leaves them out, and the window's log keeps them.
    void linesShownAsRowsArePrintedOnce_data()
    {
        QTest::addColumn<bool>("headless");
        QTest::addColumn<QStringList>("output");
        // The three "keep" lines appear only as their rows. The others are printed as they came,
        // with the invalid byte replaced, the colour gone and the unfinished "last" included.
        QTest::newRow("headless") << true
                                  << QStringList { "row: keep 1", "skip", "a\uFFFDb", "row: keep red", "red",
                                                   "row: keep 2", "เสร็จ", "last" };
        // Here each picked line stays in the log and its row follows directly, because the line is
        // logged before the handler speaks.
        QTest::newRow("window") << false
                                << QStringList { "keep 1", "row: keep 1", "skip", "a\uFFFDb", "keep red",
                                                 "row: keep red", "red", "keep 2", "row: keep 2", "เสร็จ", "last" };
    }
    void linesShownAsRowsArePrintedOnce()
    {
        QFETCH(bool, headless);
        QFETCH(QStringList, output);
        TempHome home;
        Installer installer;
        installer.headless = headless;
        QStringList handed;
        ExitStatus status;
        const QStringList printed = standardOutputOf([&] {
            runOnThread(installer, [&](RunHost& on) {
                // The backslashes are doubled so that printf, not the C++ compiler, turns them
                // into bytes. That is how the child comes to write a raw \377, which no QString
                // argument could carry.
                status = on.run(QStringLiteral("/usr/bin/printf"),
                                { QStringLiteral("keep 1\\nskip\\na\\377b\\n\\033[31mkeep red\\033[0m\\n"
                                                 "\\033[31mred\\033[0m\\nkeep 2\\nเสร็จ\\nlast") },
                                std::nullopt,
                                [&](const QString& line) {
                                    handed.append(line);
                                    on.say("row: " + line);
                                },
                                [](QByteArrayView bytes) { return bytes.startsWith("keep"); });
            });
        });
        QCOMPARE(status, ExitStatus::exited(0));
        // In the child's bytes "keep red" starts with an escape code, so it is handed over only
        // because the filter sees the line after its colours are gone.
        QCOMPARE(handed, (QStringList { "keep 1", "keep red", "keep 2" }));
        // Headless output goes to standard output and leaves the log empty, so a marker is posted
        // only in the window case; in the headless one it would not reach the log. The next check
        // makes sure that the other place received nothing.
        QCOMPARE(headless ? printed : logAfterPosting(installer), output);
        QCOMPARE(headless ? installer.log() : printed, QStringList());
    }

    // A child's line that reads like the run's own last line is set off when printed, so that a
    // script reading "FAILED:" or "DONE" at a line's start meets only the installer's; the
    // window's log keeps the child's lines as they are. A line with colours, decoded, too.
    void childLinesNeverReadAsTheLastLine_data()
    {
        QTest::addColumn<bool>("headless");
        QTest::addColumn<QStringList>("output");
        // Two spaces go before a line that starts with "FAILED:" or is exactly "DONE". "DONE
        // later", a line already starting with a space and the lower-case one do not match and
        // stay as they are. The red line is matched after its colours are removed.
        QTest::newRow("headless") << true
                                  << QStringList { "  FAILED: src/a.o", "  DONE", "DONE later", " FAILED: x",
                                                   "  FAILED: red", "failed: lower" };
        QTest::newRow("window") << false
                                << QStringList { "FAILED: src/a.o", "DONE", "DONE later", " FAILED: x", "FAILED: red",
                                                 "failed: lower" };
    }
    void childLinesNeverReadAsTheLastLine()
    {
        QFETCH(bool, headless);
        QFETCH(QStringList, output);
        TempHome home;
        Installer installer;
        installer.headless = headless;
        const QStringList printed = standardOutputOf([&] {
            runOnThread(installer, [&](RunHost& on) {
                on.run(QStringLiteral("/usr/bin/printf"),
                       { QStringLiteral("FAILED: src/a.o\nDONE\nDONE later\n FAILED: x\n\033[31mFAILED: red\033[0m\n"
                                        "failed: lower\n") });
            });
        });
        QCOMPARE(headless ? printed : logAfterPosting(installer), output);
    }

    void streamsLinesAndLogsTheLastPieceAfterExit()
    {
        TempHome home;
        Installer installer;
        const Result result = runOnWorker(installer, QStringLiteral("/usr/bin/printf"),
                                          { QStringLiteral("a\\n\\n\\033[1mbold\\033[0m\\nb\\033[1m") });
        QCOMPARE(result.status, ExitStatus::exited(0));
        QCOMPARE(result.handed, (QStringList { "a", "", "bold" }));
        // The unfinished piece is logged as it is, colour code and all, and never handed on.
        QCOMPARE(logAfterPosting(installer), (QStringList { "a", "", "bold", "b\x1b[1m" }));
    }

    void mergesStandardErrorInOrder()
    {
        TempHome home;
        Installer installer;
        // The order out1, err1, out2 can be relied on only if both streams go into one channel.
        // Read from two, the error line could land anywhere among the others.
        const QString script = writeProgram(home.path(), "both", "echo out1; echo err1 >&2; echo out2");
        const Result result = runOnWorker(installer, script, {});
        QCOMPARE(result.handed, (QStringList { "out1", "err1", "out2" }));
    }

    void returnsTheExitStatus_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<ExitStatus>("status");
        QTest::addColumn<QString>("description");
        QTest::newRow("success") << "exit 0" << ExitStatus::exited(0) << "exit status 0";
        QTest::newRow("failure") << "exit 3" << ExitStatus::exited(3) << "exit status 3";
        // A signal is told apart from an exit with the same number.
        QTest::newRow("signal") << "kill -TERM $$" << ExitStatus::signalled(SIGTERM) << "killed by signal 15 (Terminated)";
        // The number alone cannot tell this row from the one before: both carry 15, so the status
        // must also keep whether it was an exit or a signal.
        QTest::newRow("exit with the signal's number") << "exit 15" << ExitStatus::exited(15) << "exit status 15";
    }
    void returnsTheExitStatus()
    {
        QFETCH(QString, body);
        QFETCH(ExitStatus, status);
        QFETCH(QString, description);
        TempHome home;
        Installer installer;
        const ExitStatus ended = runOnWorker(installer, writeProgram(home.path(), "s", body), {}).status;
        QCOMPARE(ended, status);
        QCOMPARE(ended.describe(), description);
    }

    // A child stopped in the middle of its output, then continued, has not ended: the run keeps
    // reading, gets every line, and the ending is the child's own.
    void aStoppedChildHasNotEnded()
    {
        TempHome home;
        Installer installer;
        // The helper that will send CONT has to start before the shell stops itself, since a
        // stopped shell can start nothing. Inside the parentheses $$ is still the outer shell's
        // id. A runner that took the stop for an ending would miss "after" and the status 7.
        const QString script = writeProgram(
            home.path(), "stops",
            "echo before; (sleep 0.5; kill -CONT $$) & kill -STOP $$; echo after; wait; exit 7");
        const Result result = runOnWorker(installer, script, {});
        QCOMPARE(result.handed, (QStringList { "before", "after" }));
        QCOMPARE(result.status, ExitStatus::exited(7));
    }

    void reportsAProgramThatCannotStart_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << false;
        QTest::newRow("not executable") << true;
    }
    void reportsAProgramThatCannotStart()
    {
        QFETCH(bool, exists);
        TempHome home;
        Installer installer;
        const QString program = exists ? home.write("plain.txt", "echo hi\n") : home.path() + "/nothing";
        const Result result = runOnWorker(installer, program, {});
        // No child ran, so there is no status of its own to report. Both rows give the general
        // failure, and the reason stands in the log as a line starting with "! ".
        QCOMPARE(result.status, ExitStatus::failure());
        QVERIFY(result.handed.isEmpty());
        const QStringList log = logAfterPosting(installer);
        QVERIFY2(log.first().startsWith("! "), qPrintable(log.first()));
        QVERIFY(!hostFor(installer)->ok(program, {}));
    }

    void passesArgumentsUntouched()
    {
        TempHome home;
        Installer installer;
        // Each of these would change if a shell came between: split at the space, stripped of
        // quotes, cut at the line break, or expanded from $HOME and *.
        const QStringList arguments { "with space", "\"quoted\"", "line\nbreak", "ไทย", "$HOME", "*" };
        const Result result = runOnWorker(installer, QStringLiteral("/usr/bin/printf"),
                                          { "%s|", arguments[0], arguments[1], arguments[2], arguments[3],
                                            arguments[4], arguments[5] });
        // printf repeats "%s|" for each argument, and the line break inside the third splits the
        // output in two. The first half is a finished line and is handed over; the second has no
        // line feed at its end and is found only in the log.
        QCOMPARE(result.handed, QStringList { "with space|\"quoted\"|line" });
        QCOMPARE(logAfterPosting(installer).last(), QStringLiteral("break|ไทย|$HOME|*|"));
    }

    void runsInTheGivenFolderOrInherits()
    {
        TempHome home;
        Installer installer;
        const QString folder = home.make("work dir");
        QCOMPARE(runOnWorker(installer, "/bin/pwd", {}, folder).handed, QStringList { folder });
        QCOMPARE(runOnWorker(installer, "/bin/pwd", {}).handed, QStringList { QDir::currentPath() });
    }

    void givesTheChildAnEmptyInput()
    {
        TempHome home;
        Installer installer;
        // With an empty input read fails at once and the script says eof. A child that shared the
        // installer's own input could wait there for someone to type.
        const QString reader = writeProgram(home.path(), "reader", "if read -r line; then echo got; else echo eof; fi");
        QCOMPARE(runOnWorker(installer, reader, {}).handed, QStringList { "eof" });
    }

    void givesTheChildTheToolEnvironment()
    {
        TempHome home;
        Installer installer;
        // This changes the test's own environment, from which the child's is made. The folder at
        // its front must not show up in the child's PATH, which is rebuilt from the tool folders
        // and the system ones.
        qputenv("PATH", "/opt/homebrew/bin:/usr/bin");
        qputenv("PYTHONPATH", "/somewhere");
        qputenv("QUORVALE_PASSED_ON", "yes");
        const QStringList seen = runOnWorker(installer, "/usr/bin/env", {}).handed;
        // Both are removed before the first check, because a failing check returns from the test
        // at once and would leave them set for the tests that follow.
        qunsetenv("PYTHONPATH");
        qunsetenv("QUORVALE_PASSED_ON");
        const QString tools = installer.settings.tools();
        QVERIFY(tools.startsWith(home.path()));
        // contains() on a list compares whole entries, so this pins the complete PATH and its
        // order; one extra folder anywhere would fail it.
        QVERIFY(seen.contains("PATH=" + tools + "/venv/bin:" + tools + "/bin:" + tools
                              + "/CMake.app/Contents/bin:/usr/bin:/bin:/usr/sbin:/sbin"));
        QVERIFY(seen.contains("PYTHONNOUSERSITE=1"));
        QVERIFY(seen.contains("QUORVALE_PASSED_ON=yes"));
        QVERIFY(!seen.join('\n').contains("PYTHONPATH="));
    }

    void okIsQuiet()
    {
        TempHome home;
        Installer installer;
        // The script exits with its first argument, or with 0 when there is none, so one program
        // serves both the success and the failure case.
        const QString noisy = writeProgram(home.path(), "noisy", "echo out; echo err >&2; exit ${1:-0}");
        QVERIFY(hostFor(installer)->ok(noisy, {}));
        QVERIFY(!hostFor(installer)->ok(noisy, { "4" }));
        QCOMPARE(logAfterPosting(installer), QStringList());
    }

    void returnsWhenTheChildExitsEvenIfItsHelperHoldsTheOutput()
    {
        TempHome home;
        Installer installer;
        const QString group = home.path() + "/group";
        // The helper inherits the output and keeps it open for 30 seconds. A runner waiting for
        // the end of the output would sit there that long, so it has to go by the child's exit and
        // still deliver "started". The id written first is also the group's, since the child leads
        // its own.
        const QString leaver
            = writeProgram(home.path(), "leaver", QStringLiteral("echo $$ > '%1'; sleep 30 & echo started; exit 0").arg(group));
        const Result result = runOnWorker(installer, leaver, {});
        // Should the runner have left the helper running, the test ends it.
        if (const qint64 leader = pidsIn(group).value(0); leader > 0)
            ::kill(-pid_t(leader), SIGTERM);
        QCOMPARE(result.status, ExitStatus::exited(0));
        QCOMPARE(result.handed, QStringList { "started" });
    }

    // A build's job left in the background outlives neither the build nor the run.
    void whatTheChildLeftInItsGroupEndsWithIt()
    {
        TempHome home;
        Installer installer;
        const QString pidFile = home.path() + "/helper.pid";
        // The helper's output goes to /dev/null, so nothing about the output reveals that it still
        // runs. It can be ended only by signalling the whole group.
        const QString leaver = writeProgram(
            home.path(), "leaver", QStringLiteral("sleep 600 >/dev/null 2>&1 & echo $! > '%1'; exit 0").arg(pidFile));
        const Result result = runOnWorker(installer, leaver, {});
        const QList<qint64> helper = pidsIn(pidFile);
        const auto cleanup = qScopeGuard([&helper] {
            for (qint64 pid : helper)
                ::kill(pid_t(pid), SIGKILL);
        });
        QCOMPARE(result.status, ExitStatus::exited(0));
        QCOMPARE(helper.size(), 1);
        // Checked once, without retrying: the group must be gone by the time run returns, not some
        // time later.
        QVERIFY(!alive(helper[0]));
    }

    void returnsWhileAHelperKeepsWriting()
    {
        TempHome home;
        Installer installer;
        const QString group = home.path() + "/group";
        const QString leaver = writeProgram(
            home.path(), "leaver", QStringLiteral("echo $$ > '%1'; (while :; do echo more; sleep 0.02; done) & exit 0").arg(group));
        // The run sits on a thread of its own so that a runner reading for as long as output comes
        // would fail the timed check below rather than hang the test. The guard is declared after
        // the worker, so it kills the group before the worker is destroyed.
        StepThread worker(installer, [&](RunHost& on) { on.run(leaver, {}); });
        const auto cleanup = qScopeGuard([&] {
            if (const qint64 leader = pidsIn(group).value(0); leader > 0)
                ::kill(-pid_t(leader), SIGKILL);
        });
        QTRY_VERIFY(worker.ended());
        // Shows that the script really ran and left its id; a program that failed to start would
        // also have ended the worker quickly.
        QVERIFY(!pidsIn(group).isEmpty());
    }

    void theChildHasASessionOfItsOwn()
    {
        TempHome home;
        Installer installer;
        // A session leader has no terminal to ask its questions at, and its group is its own.
        const QString check = writeProgram(home.path(), "check",
                                           "exec /usr/bin/python3 -c 'import os; print(os.getsid(0) == os.getpid())'");
        // exec matters: Python takes over the shell's process and so keeps the id the runner
        // started. As a child of the shell it would have another id than the session's, and the
        // answer would be False.
        QCOMPARE(runOnWorker(installer, check, {}).handed, QStringList { "True" });
    }

    void statusIsAFailureWhenTheSystemReapedTheChild()
    {
        TempHome home;
        Installer installer;
        // With SIGCHLD ignored the system reaps children itself and no status is left to read.
        const auto restore = qScopeGuard([] { ::signal(SIGCHLD, SIG_DFL); });
        ::signal(SIGCHLD, SIG_IGN);
        // The script exits with 3, but that number is lost, so the general failure is reported
        // instead of a guess. The next check shows the same for a program that succeeded: an
        // unknown ending does not count as success.
        QCOMPARE(runOnWorker(installer, writeProgram(home.path(), "fails", "exit 3"), {}).status, ExitStatus::failure());
        QVERIFY(!hostFor(installer)->ok(writeProgram(home.path(), "succeeds", "exit 0"), {}));
    }

    void endingChildrenKillsAGroupThatIgnoresTermination()
    {
        TempHome home;
        Installer installer;
        const QString pids = home.path() + "/pids";
        // An ignored signal stays ignored in programs started afterwards, so the sleep resists
        // TERM as well as the shell does. The ids are written after the trap is set, so waiting
        // for both also ensures that the trap is in place.
        const QString stubborn = writeProgram(
            home.path(), "stubborn", QStringLiteral("trap '' TERM; sleep 60 & echo \"$$ $!\" > '%1'; wait; wait").arg(pids));
        Result result;
        StepThread worker(installer, [&](RunHost& on) { result.status = on.run(stubborn, {}); });
        QTRY_COMPARE(pidsIn(pids).size(), 2);
        // The set of children is reached without the installer, and the call must go on from TERM
        // to KILL by itself, as the status checked after the join shows.
        ChildSet::process().endAll();
        worker.join();
        QCOMPARE(result.status, ExitStatus::signalled(SIGKILL));
        for (qint64 pid : pidsIn(pids))
            QVERIFY(!alive(pid));
    }

    void stopEndsTheChildAndEverythingItStarted()
    {
        TempHome home;
        Installer installer;
        const QString pidFile = home.path() + "/grandchild.pid";
        const QString parent = writeProgram(home.path(), "parent",
                                            QStringLiteral("sleep 60 & echo $! > '%1'; echo ready; wait").arg(pidFile));
        Result result;
        StepThread worker(installer, [&](RunHost& on) { result.status = on.run(parent, {}); });
        // The shell creates the file before echo writes to it, so existence alone could let the
        // test go on and read an empty id.
        QTRY_VERIFY(QFile::exists(pidFile) && QFile(pidFile).size() > 0);
        installer.stop();
        worker.join();
        // This parent does not ignore TERM, so the first, polite signal ends it, unlike the
        // stubborn group above, which took KILL.
        QCOMPARE(result.status, ExitStatus::signalled(SIGTERM));
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const pid_t grandchild = pid_t(file.readAll().trimmed().toInt());
        // Signal 0 sends nothing and only asks whether the process exists. The question is
        // repeated because the grandchild, its parent gone, keeps its id until the system has
        // reaped it.
        QTRY_VERIFY(::kill(grandchild, 0) != 0);
        // Once stopped, nothing new starts.
        QCOMPARE(worker.host().run("/usr/bin/true", {}), ExitStatus::failure());
        QVERIFY(!worker.host().ok("/usr/bin/true", {}));
    }
};

// Sets up a QCoreApplication without a window system, which gives the tests the event handling
// that posted log lines depend on.
QTEST_GUILESS_MAIN(RunnerTest)
#include "runner_test.moc"
