// The build step: the phase lines of the build script, and a fake script in a work folder that
// announces phases, waits where the test tells it to, and leaves an app or not.
#include "engine/Installer.h"
#include "engine/Language.h"
#include "engine/steps/PhaseLine.h"
#include "support/BuildScript.h"
#include "support/Stdout.h"
#include "engine/steps/Steps.h"
#include "support/StepThread.h"
#include "support/TempHome.h"

#include <QFile>
#include <QTest>

#include <csignal>
#include <cstring>

namespace {

// Runs the build step against a shell script written into a temporary work folder and watches the
// step's row, its progress, the log and the printed lines. A script can stop at a gate, a file
// that the test makes with open, so the test sees the row in the middle of a build before letting
// it go on. Each test makes its own World, whose folders must exist before the script is written
// and the installer is pointed at them. The home is declared first, so it is made before the
// folders and the installer and destroyed after them. The interface language is global and shared
// by all the tests.
struct World {
    TempHome home;
    QString work = home.make("Quorvale");
    QString game = home.make("VORNHOLM");
    Installer installer;

    // The script goes where the build step looks for it, tools/build_mac.sh in the work folder.
    explicit World(const QString& script)
    {
        home.write("Quorvale/tools/build_mac.sh", script.toUtf8());
        installer.setWorkDir(work);
        installer.setGameDir(game);
    }

    // The build is the sixth step, so it has index 5 here and shows as [6/7] in headless output.
    const Step& row() const { return installer.steps().at(5); }
    // The name is relative to the work folder, which is also the script's current folder, so a
    // script can look for the gate by its bare name.
    void open(const QString& gate) const { home.write("Quorvale/" + gate); }
};

}

class BuildTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and each data row, also when a check failed and left the test early, so
    // a Thai row cannot change the language of the next one.
    void cleanup() { thai = false; }

    void readsPhaseLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("phase"); // 0: not a phase line
        QTest::newRow("first") << "== 1/8 checking the tools" << 1;
        QTest::newRow("last") << "== 8/8 done" << 8;
        // The total after the slash is not read: 4 of 9 is phase 4 all the same.
        QTest::newRow("script's own total") << "== 4/9 translating more words" << 4;
        QTest::newRow("nothing after the slash") << "== 3/" << 3;
        QTest::newRow("second slash") << "== 2/8 a/b" << 2;
        // A sign or a leading zero still makes a number, so "+3" and "03" are both 3; only the
        // value decides, and it must be from 1 to 8.
        QTest::newRow("plus sign") << "== +3/8" << 3;
        QTest::newRow("leading zero") << "== 03/8" << 3;
        QTest::newRow("zero") << "== 0/8" << 0;
        QTest::newRow("nine") << "== 9/8" << 0;
        QTest::newRow("negative") << "== -3/8" << 0;
        QTest::newRow("no space after ==") << "==1/8" << 0;
        QTest::newRow("one equals sign") << "= 3/8" << 0;
        QTest::newRow("prefix alone") << "== " << 0;
        QTest::newRow("space before ==") << " == 1/8" << 0;
        QTest::newRow("space before slash") << "== 1 /8" << 0;
        QTest::newRow("two spaces after ==") << "==  1/8" << 0;
        QTest::newRow("no slash") << "== 1 of 8" << 0;
        QTest::newRow("empty number") << "== /8" << 0;
        QTest::newRow("sign alone") << "== +/8" << 0;
        QTest::newRow("two signs") << "== +-3/8" << 0;
        QTest::newRow("letters") << "== 3a/8" << 0;
        QTest::newRow("non-ASCII digit") << "== ３/8" << 0;
        // The range has to be checked on the whole number: cut to 32 bits, this one would turn
        // into -1. The next row does not fit in 64 bits at all.
        QTest::newRow("largest 64-bit") << "== 9223372036854775807/8" << 0;
        QTest::newRow("beyond 64 bits") << "== 99999999999999999999999/8" << 0;
        QTest::newRow("compiler output") << "[12/840] Building CXX object" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void readsPhaseLines()
    {
        QFETCH(QString, line);
        QFETCH(int, phase);
        // A data row writes 0 for "not a phase line", which phaseOf reports as an empty optional.
        QCOMPARE(phaseOf(line), phase == 0 ? std::nullopt : std::optional(phase));
        // The look at the bytes, which the output reader takes, says the same.
        QCOMPARE(isPhaseLine(line.toUtf8()), phase != 0);
    }

    void phasesDriveDetailAndProgress()
    {
        // The script first writes its own name, its arguments and its current folder to args.txt,
        // one to a line, for the check at the end of the test.
        World world("printf '%s\\n' \"$0\" \"$@\" \"$PWD\" > args.txt\n"
                    "echo '== 5/8 FFmpeg'\n"
                    + waitFor("gate1")
                    + "echo '==3/8 ignored'\necho '== 9/8 ignored'\necho '== 2/8 back to libraries'\n"
                    + waitFor("gate2") + makeApp);
        StepThread step(world.installer, steps::build);
        // The script is held at gate1 here, so the row cannot move on while it is being checked.
        QTRY_COMPARE(world.row().detail, QString("5/8 · FFmpeg"));
        QCOMPARE(world.row().state, Step::State::running);
        // A phase counts from its start: phase 5 of 8 means four are finished, and 4 / 8 is 0.5.
        QCOMPARE(world.installer.buildPart(), 0.5);

        world.open("gate1");
        // Of the three lines after the gate only the last is a phase line. It goes back from 5 to
        // 2, and the row follows. The text is the installer's own label for phase 2, not the
        // script's "back to libraries".
        QTRY_COMPARE(world.row().detail, QString("2/8 · libraries"));
        QCOMPARE(world.installer.buildPart(), 0.125);

        world.open("gate2");
        QCOMPARE(failureOf(step.join()), std::nullopt);
        // The row may still be changing when the thread has ended; QTRY keeps the event loop
        // running until it does.
        QTRY_COMPARE(world.row().state, Step::State::done);
        QCOMPARE(world.row().detail, QString());
        // Only a build that succeeded reaches 1.0; phase 8 by itself gives 0.875.
        QCOMPARE(world.installer.buildPart(), 1.0);
        // A line that only resembles a phase line is ordinary output and stays in the log.
        QVERIFY(world.installer.log().contains("==3/8 ignored"));
        QFile args(world.work + "/args.txt");
        QVERIFY(args.open(QIODevice::ReadOnly));
        // The script is started by its relative path, with the game folder as its one argument and
        // the work folder as its current folder.
        QCOMPARE(QString::fromUtf8(args.readAll()),
                 "tools/build_mac.sh\n" + world.game + "\n" + world.work + "\n");
    }

    void headlessOutputKeepsProgressInPlace()
    {
        // One printf, so the lines reach the installer together: each progress line must still
        // take the place of the phase line that caused it, after the lines before it and before
        // the lines after it.
        World world("printf 'one\\n== 3/8 your game files\\ntwo\\n\\033[1mbold\\033[0m\\n== 9/8 x\\n"
                    "== 2/8 again\\nthree\\n'\n" + makeApp);
        // Headless is set before the step starts, so that the row's first "running" line is
        // printed too.
        world.installer.headless = true;
        const QString title = world.row().title;
        Ending ending;
        const QStringList printed
            = standardOutputOf([&] { ending = runOnThread(world.installer, steps::build); });
        QCOMPARE(failureOf(ending), std::nullopt);
        const QString row = "[6/7] " + title + ": ";
        // A phase line is printed once, as the row it moves; a line that only looks like one stays.
        QCOMPARE(printed, (QStringList { row + "running", "one", row + "running 3/8 · your game files", "two", "bold",
                                         "== 9/8 x", row + "running 2/8 · libraries", "three", row + "done" }));
    }

    // The script's line is in English, yet the detail is Thai: the label is chosen by the phase
    // number and the language.
    void labelsFollowTheInterfaceLanguage()
    {
        thai = true;
        World world("echo '== 8/8 done'\n" + waitFor("gate") + makeApp);
        StepThread step(world.installer, steps::build);
        QTRY_COMPARE(world.row().detail, QString("8/8 · เสร็จ"));
        // Phase 8 has started but not ended, so seven parts of eight are counted.
        QCOMPARE(world.installer.buildPart(), 0.875);
        world.open("gate");
        QCOMPARE(failureOf(step.join()), std::nullopt);
    }

    void successNeedsTheExecutable_data()
    {
        QTest::addColumn<bool>("thaiInterface");
        QTest::addColumn<QString>("message");
        QTest::newRow("English") << false << buildFailed;
        QTest::newRow("Thai") << true << "build ไม่สำเร็จ";
    }

    void successNeedsTheExecutable()
    {
        QFETCH(bool, thaiInterface);
        QFETCH(QString, message);
        thai = thaiInterface;
        // The script reports its last phase, makes the app's folder and exits with 0, but leaves
        // no executable in it. The step must not take that for a finished build.
        World world("echo '== 8/8 done'\nmkdir -p build/macos/Quorvale.app/Contents\nexit 0\n");
        QCOMPARE(runStep(world.installer, steps::build), message);
        QTRY_COMPARE(world.row().state, Step::State::failed);
        QCOMPARE(world.row().detail, QString());
        // Progress stays where the last phase left it, at 7 / 8.
        QCOMPARE(world.installer.buildPart(), 0.875);
    }

    void failingScriptFailsDespiteAnOldApp()
    {
        World world("echo '== 7/8 compiling'\nexit 3\n");
        // An executable from an earlier build is already there, so looking for the file alone
        // would call this build a success; the exit status has to count as well.
        world.home.write("Quorvale/" + builtExecutable);
        QCOMPARE(runStep(world.installer, steps::build), buildFailed);
        QTRY_COMPARE(world.row().state, Step::State::failed);
        // Phase 7 had started: (7 - 1) / 8 is 0.75.
        QCOMPARE(world.installer.buildPart(), 0.75);
    }

    // How the script ended is the log's last line, in words: an exit status, or the signal
    // that killed it (the system's out-of-memory killer sends SIGKILL).
    void howTheScriptEndedIsLogged_data()
    {
        QTest::addColumn<bool>("thaiInterface");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("logged");
        QTest::newRow("an exit status") << false << "exit 3" << "build_mac.sh: exit status 3";
        // The signal's name is the system's own.
        const QString killed = QString::fromLocal8Bit(::strsignal(SIGKILL));
        // $$ is the shell's own process id, so the script kills itself and leaves no exit status,
        // only a signal.
        QTest::newRow("killed") << false << "kill -KILL $$" << "build_mac.sh: killed by signal 9 (" + killed + ")";
        QTest::newRow("an exit status, Thai") << true << "exit 3" << "build_mac.sh: รหัสออก 3";
        QTest::newRow("killed, Thai") << true << "kill -KILL $$" << "build_mac.sh: ถูกหยุดด้วยสัญญาณ 9 (" + killed + ")";
    }
    void howTheScriptEndedIsLogged()
    {
        QFETCH(bool, thaiInterface);
        QFETCH(QString, script);
        QFETCH(QString, logged);
        thai = thaiInterface;
        // The script prints one line before it ends, so the log has a first line that differs from
        // the one about how it ended.
        World world("echo 'compiling'\n" + script + "\n");
        QCOMPARE(runStep(world.installer, steps::build), thaiInterface ? QString("build ไม่สำเร็จ") : buildFailed);
        // value gives an empty string for an index outside the list, so asking an empty log, at
        // index -1, is only a mismatch that QTRY tries again.
        QTRY_COMPARE(world.installer.log().value(world.installer.log().size() - 1), logged);
        QCOMPARE(world.installer.log().first(), QString("compiling"));
    }
};

QTEST_GUILESS_MAIN(BuildTest)
#include "build_test.moc"
