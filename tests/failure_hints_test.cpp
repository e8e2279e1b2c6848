// Explaining a failure: the installer's own messages by their id, and each known sign in the
// message or in the failing part's own last lines, give their next step, newest first, in the
// interface language; a failure nothing explains gets a plain next step unless its message
// says what to do.
#include "engine/FailureHints.h"
#include "engine/FailureMessages.h"
#include "engine/NextSteps.h"
#include "support/FakeProgram.h"
#include "support/FakeWorld.h"
#include "support/InThai.h"
#include "support/InstallerRun.h"

#include <QFile>
#include <QTest>

// Checks how a failure is turned into advice: a Failed, made by the failures functions, goes with
// log lines, newest first, into explainFailure, and the Explanation that comes back holds an
// optional next step and the optional index of the line that told. Tables of rows cover that
// function directly and remoteCauseIn beside it, while a few tests drive a whole run in a
// FakeWorld or the real program in a SandboxWorld. The global language switch thai is shared by
// the tests, and texts take the language it has when they are made. So it must be set before a
// failure or a next step is built, and it is put back after each row.
Q_DECLARE_METATYPE(Failed)

namespace {

// Long enough for a whole run on a busy machine; the runs here take a fraction of a second.
constexpr int runTimeoutMs = 30000;

// The first field says whether the address was given with --repo, the second where problems are
// reported. False here means the port's own repository, so repositoryNotFound talks of a moved
// repository and a newer installer rather than of checking --repo.
const Addresses portSource { false, QStringLiteral("https://example.invalid/issues") };

// A clone whose cause git's lines did not tell the step.
Failed cloneFailed()
{
    // With nullopt as the cause the failure leaves the choice to the lines: "remote: Repository
    // not found." then leads to the repository's step, and a line without a known sign to the
    // network's.
    return failures::sourceNotDownloaded("https://example.invalid/port.git", std::nullopt);
}

// Fixes the third argument of explainFailure for the tests that do not vary it. The lines go in
// newest first, and Explanation::line counts the same way, so 0 is the last line the program
// printed. A list in printing order would give wrong indexes and let the wrong sign win.
Explanation explain(const Failed& failure, const QStringList& linesNewestFirst)
{
    return explainFailure(failure, linesNewestFirst, portSource);
}

// A build script that prints the lines, then fails.
QString failingBuild(const QStringList& lines)
{
    // The lines are printed in the order given, oldest first, which is the opposite of the order
    // explain() takes.
    QString body;
    // The loop variable is a copy because replace() changes the string in place. Every line is
    // wrapped in single quotes for the shell, so a quote inside it has to close the string, add an
    // escaped quote and open it again: expected ';' is written as 'expected '\'';'\'''. Without
    // this the shell would take the semicolon as the end of the command.
    for (QString line : lines)
        body += "echo '" + line.replace("'", "'\\''") + "'\n";
    // The status 1 is what makes the run fail with buildFailed, and it shows up again as the log's
    // closing line, "build_mac.sh: exit status 1".
    return body + "exit 1\n";
}

}

// Qt Test pairs a slot with its table by name, X with X_data, wherever the two stand in the class.
// The table's function runs once, then the test runs for every row, with cleanup() after each.
// Column names and types in QFETCH must match those given to addColumn, which is checked only when
// the test runs.
class FailureHintsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after every row, also when a QVERIFY or QCOMPARE has left the test early. The tests
    // that assign thai directly depend on this: without it a Thai row would leave the following
    // tests comparing English texts with Thai ones.
    void cleanup()
    {
        thai = false;
    }

    // The rows hold only the beginning of the expected step, so a text may end differently, for
    // example with an address, without touching the table. Rows with an empty list show that the
    // failure alone is enough; rows with buildFailed show what the lines add, as that failure
    // names no cause itself.
    void explains_data()
    {
        QTest::addColumn<Failed>("failure");
        QTest::addColumn<QStringList>("lines"); // newest first
        QTest::addColumn<QString>("beginning");

        const Failed buildFailed = failures::buildFailed();
        const Failed sourceFailed = cloneFailed();
        // The newest line, "ninja: build stopped", is no sign, so the search has to go on to the
        // older one behind it instead of giving up at the first line.
        QTest::newRow("disk full in the build") << buildFailed
            << QStringList { "ninja: build stopped", "write error: No space left on device" } << "The disk is full";
        QTest::newRow("unknown host") << sourceFailed
            << QStringList { "fatal: unable to access 'https://x/': Could not resolve host: x" }
            << "Check the internet connection";
        QTest::newRow("curl timed out") << failures::downloadFailed("CMake")
            << QStringList { "curl: (28) Connection timed out after 60000 milliseconds" } << "Check the internet connection";
        QTest::newRow("connection refused") << failures::downloadFailed("Ninja")
            << QStringList { "curl: (7) Failed to connect to x port 443: Connection refused" }
            << "Check the internet connection";
        // git was told not to prompt, so a repository that wants a sign-in ends with this line. It
        // counts as a wrong or moved address, not as a network trouble.
        QTest::newRow("git asks for a user name") << sourceFailed
            << QStringList { "fatal: could not read Username for 'https://github.com': terminal prompts disabled" }
            << "The port's source repository may have moved";
        QTest::newRow("broken developer tools") << buildFailed
            << QStringList { "xcrun: error: invalid active developer path (/Library/Developer/CommandLineTools)" }
            << "Apple's Command Line Tools are missing or broken";
        // No lines at all: the failure's id must lead to the step. The next row's failure has
        // another message, for the headless mode, and must arrive at the same step.
        QTest::newRow("tools not installed") << failures::toolsNotInstalled() << QStringList {}
            << "Apple's Command Line Tools are missing or broken";
        QTest::newRow("tools missing in the headless mode") << failures::toolsMissing() << QStringList {}
            << "Apple's Command Line Tools are missing or broken";
        QTest::newRow("Rosetta missing") << failures::rosettaMissing() << QStringList {} << "An Intel build needs Rosetta 2";
        // 42 is the process id that the message names. What the other installer is doing changes
        // the message, but the step stays the same, as the row for one that is removing shows.
        QTest::newRow("another run") << failures::anotherRun(42, LockActivity::run) << QStringList {}
            << "Let the other installer finish";
        QTest::newRow("another installer removing") << failures::anotherRun(42, LockActivity::removing)
            << QStringList {} << "Let the other installer finish";
        QTest::newRow("permission denied") << buildFailed
            << QStringList { "mkdir: cannot create directory 'build': Permission denied" } << "The installer may not write there";
        QTest::newRow("digest mismatch") << failures::downloadMismatch("CMake")
            << QStringList {} << "A download arrived damaged or changed";
        QTest::newRow("pip cannot find capstone") << failures::capstoneNotInstalled()
            << QStringList { "ERROR: No matching distribution found for capstone" } << "Python could not install capstone";
        // "No such file or directory" counts here because the path is one of the game's. The same
        // words from make, without such a path, are no sign:
        // withoutASignTheFailureKeepsItsOwnNextStep has that row.
        QTest::newRow("game file missing") << buildFailed
            << QStringList { "cp: cannot stat 'VORNHOLM/vornholm/workingdir/data': No such file or directory" }
            << "The game folder is missing files";
        QTest::newRow("game file named missing") << buildFailed
            << QStringList { "error: vornholm/workingdir/data is missing" } << "The game folder is missing files";
        // The build script's own complaint about its argument. It holds neither a game path nor
        // "No such file", so it needs a sign of its own to reach the same step as the two rows
        // above.
        QTest::newRow("the build script's game check") << buildFailed
            << QStringList { "build_mac.sh: the only argument must be the game folder (got: x)" }
            << "The game folder is missing files";
        QTest::newRow("capstone missing in the build") << buildFailed
            << QStringList { "ModuleNotFoundError: No module named 'capstone'" } << "Python could not install capstone";
        // Both lines are signs of their own. The disk's stands at index 0 and the host's at index
        // 1, so the disk's wins; read in the other order, the row would send the player to check
        // the network.
        QTest::newRow("the newest sign counts") << buildFailed
            << QStringList { "write error: No space left on device", "curl: (6) Could not resolve host: x" }
            << "The disk is full";
        // The failure already knows its cause, so the host error among the lines must not replace
        // it. If the lines were read first, this row would get the network's step.
        QTest::newRow("the message before the lines") << failures::downloadMismatch("CMake")
            << QStringList { "curl: (6) Could not resolve host: x" } << "A download arrived damaged or changed";
        // git's line is part of the message here and the list is empty, so the network's step can
        // come only from reading the message itself.
        QTest::newRow("update check offline") << failures::updateNotChecked("fatal: unable to access 'https://x/': "
                                                                             "Could not resolve host: x")
            << QStringList {} << "Check the internet connection";
        QTest::newRow("a server naming no branch") << failures::noBranchOnServer()
            << QStringList { "fatal: couldn't find remote ref HEAD" } << "The port's repository may be in the middle";
        // Signs are matched without regard to case, so a program that prints its errors in
        // capitals is still understood.
        QTest::newRow("case is ignored") << buildFailed << QStringList { "NO SPACE LEFT ON DEVICE" } << "The disk is full";
        // The system's reason quoted in a message is read like a line, before the lines.
        QTest::newRow("work folder not writable")
            << failures::workFolderNotWritable("~/Quorvale", "Permission denied")
            << QStringList { "curl: (6) Could not resolve host: x" } << "The installer may not write there";
        QTest::newRow("work folder on a full disk") << failures::workFolderNotMade("~/Quorvale", "No space left on device")
            << QStringList {} << "The disk is full";
        // A read-only volume and a refused permission are different reasons from the system, but
        // both mean the installer cannot write there and share one step.
        QTest::newRow("app on a read-only volume")
            << failures::appNotReplaced("~/Applications/Quorvale.app", "Read-only file system") << QStringList {}
            << "The installer may not write there";
        // A Failed made from a message alone has no id. Its text is then searched for signs, so a
        // failure that no failures function made can still be explained.
        QTest::newRow("another program's error") << Failed { "Could not create the folder x: Permission denied" }
            << QStringList {} << "The installer may not write there";
        // Only the newest lines are read: a failing program names its trouble last.
        QTest::newRow("a sign far above the end") << buildFailed
            << QStringList(40, "[12/840] Building CXX object a.o") + QStringList { "No space left on device" }
            << "Try again. If it fails the same way";
    }

    // The step is optional, so its presence is checked before it is read: a failed QVERIFY leaves
    // the test, and the lines after it may use *hint. When the beginning does not match, the whole
    // step is printed, since the row holds only a part of it.
    void explains()
    {
        QFETCH(Failed, failure);
        QFETCH(QStringList, lines);
        QFETCH(QString, beginning);
        const std::optional<QString> hint = explain(failure, lines).nextStep;
        QVERIFY(hint);
        QVERIFY2(hint->startsWith(beginning), qPrintable(*hint));
    }

    // What curl, git and pip print when they fail, as the last line of the failing part.
    void programsLinesGiveTheirNextSteps_data()
    {
        QTest::addColumn<Failed>("failure");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("nextStep");
        QTest::addColumn<bool>("told"); // by the line, rather than by the failure's id

        const Failed download = failures::downloadFailed("CMake");
        const Failed clone = cloneFailed();
        const Failed capstone = failures::capstoneNotInstalled();
        // These texts are made while the table is filled and compared later with those explain()
        // makes. Both happen in English, as thai is false at both moments; a table in Thai would
        // have to set the language in both places.
        const QString network = nextSteps::network();
        const QString repository = nextSteps::repositoryNotFound(portSource);
        // told defaults to true as most rows have a line that decides. False marks rows where the
        // line says nothing useful and the step comes from the failure itself; the test then
        // expects no line to be pointed at.
        const auto row = [](const char* name, const Failed& failure, const QString& line, const QString& nextStep,
                            bool told = true) { QTest::newRow(name) << failure << line << nextStep << told; };
        row("curl: no such host", download, "curl: (6) Could not resolve host: github.com", network);
        row("curl: refused", download, "curl: (7) Failed to connect to github.com port 443 after 3 ms: Couldn't connect "
                                       "to server", network);
        row("curl: stalled", download, "curl: (28) Operation too slow. Less than 1 bytes/sec transferred the last 60 "
                                       "seconds", network);
        row("curl: body cut short", download, "curl: (18) transfer closed with 1024 bytes remaining to read", network);
        // For a download both 500 and 404 are the server's trouble, since the address is the
        // installer's own choice. The same 404 from git, further down, means the address of the
        // repository is wrong.
        row("curl: server error", download, "curl: (22) The requested URL returned error: 500", nextSteps::downloadServer());
        row("curl: file gone", download, "curl: (22) The requested URL returned error: 404", nextSteps::downloadServer());
        row("curl: cannot write", download, "curl: (23) Failure writing output to destination",
            nextSteps::downloadNotSaved());
        // An empty line holds no sign, so the failed download falls back to its own step, the
        // network's. The step is the same as for a refused connection, but no line is named as the
        // cause.
        row("curl: nothing said", download, "", network, false);
        row("git: no such repository", clone, "remote: Repository not found.", repository);
        row("git: not found", clone, "fatal: repository 'https://github.com/a/b.git/' not found", repository);
        row("git: no such folder", clone, "fatal: repository '/no/such/port' does not exist", repository);
        row("git: sign-in asked", clone, "fatal: could not read Username for 'https://github.com': terminal prompts "
                                         "disabled", repository);
        row("git: sign-in refused", clone, "fatal: Authentication failed for 'https://github.com/a/b.git/'", repository);
        row("git: key refused", clone, "Please make sure you have the correct access rights", repository);
        // The codes become QStrings so that they can be joined to the texts. The pointer from
        // qPrintable lives only until the end of the statement, which is enough because newRow
        // keeps its own copy of the name.
        for (const QString code : { "401", "403", "404" })
            row(qPrintable("git: HTTP " + code), clone,
                "fatal: unable to access 'https://x/a.git/': The requested URL returned error: " + code, repository);
        // The line begins like the HTTP ones above, "fatal: unable to access", but ends with
        // another reason and leads to another step. That beginning alone therefore must not become
        // a sign for either.
        row("git: no such host", clone, "fatal: unable to access 'https://github.com/a/b.git/': Could not resolve host: "
                                        "github.com", network);
        row("git: disk full", clone, "fatal: write error: No space left on device", nextSteps::diskFull());
        // The line is not a known sign, so the step is the clone's own. It happens to be the
        // network's too, and only told, being false, separates this row from the one about the
        // host.
        row("git: nothing known", clone, "fatal: the remote end hung up unexpectedly", network, false);
        row("pip: no capstone", capstone, "ERROR: No matching distribution found for capstone", nextSteps::capstone());
        row("pip: no version", capstone, "ERROR: Could not find a version that satisfies the requirement capstone (from "
                                         "versions: none)", nextSteps::capstone());
        // An offline pip fails in the capstone step, yet the connection is the cause. The sign in
        // the line has to come before the step that the failure has by its id, which would blame
        // capstone.
        row("pip: offline", capstone, "WARNING: Retrying (Retry(total=4)) after connection broken by "
                                      "'NewConnectionError(': Failed to establish a new connection: [Errno -3] Temporary "
                                      "failure in name resolution')'", network);
        row("pip: disk full", capstone, "ERROR: Could not install packages due to an OSError: [Errno 28] No space left on "
                                        "device", nextSteps::diskFull());
        row("pip: not writable", capstone, "ERROR: Could not install packages due to an OSError: [Errno 13] Permission "
                                           "denied: '/x/venv'", nextSteps::notWritable());
        // The same step as for "No matching distribution", but by the failure's id: "Killed"
        // explains nothing, so no line is offered as the place to look at.
        row("pip: nothing known", capstone, "Killed", nextSteps::capstone(), false);
        // For the copy of the app the usual signs lead to steps of its own: "No space left on
        // device" gives applicationsFull, not diskFull, and "Permission denied" gives
        // applicationsNotWritable, not notWritable. The failing part therefore counts along with
        // the words.
        const Failed copy = failures::appNotCopied();
        row("cp: disk full", copy, "cp: error writing '/x/Quorvale.app/Contents/MacOS/Quorvale': No space left on device",
            nextSteps::applicationsFull());
        row("ditto: disk full", copy, "ditto: /Applications/.x/Quorvale.app/Contents/Resources/a.pak: No space left on "
                                      "device", nextSteps::applicationsFull());
        row("cp: the app is open", copy, "cp: cannot create regular file '/x/Quorvale': Text file busy",
            nextSteps::quorvaleOpen());
        row("cp: not permitted", copy, "cp: cannot create directory '/Applications/.x': Permission denied",
            nextSteps::applicationsNotWritable());
        // No special step fits an input/output error, so the text is the copy's general one, but
        // the line still counts as having told. The last row, with an empty line, gives the same
        // text and no line.
        row("ditto: another reason", copy, "ditto: /Applications/.x/Quorvale.app: Input/output error",
            nextSteps::copyFailed());
        row("the copy's folder not made", copy, "(could not make a folder for the copy in ~/Applications: Not a "
                                                "directory)", nextSteps::copyFailed());
        row("copy: nothing said", copy, "", nextSteps::copyFailed(), false);
    }

    // The second, older line is there so that index 0 means something: the test sees that the line
    // itself was picked from two, and not merely that a list of one was searched.
    void programsLinesGiveTheirNextSteps()
    {
        QFETCH(Failed, failure);
        QFETCH(QString, line);
        QFETCH(QString, nextStep);
        QFETCH(bool, told);
        const Explanation explained = explain(failure, { line, "an earlier line" });
        QCOMPARE(explained.nextStep, std::optional(nextStep));
        // The line is the place in the log to show, when it was the line that told.
        QCOMPARE(explained.line, told ? std::optional<qsizetype>(0) : std::nullopt);
    }

    // The failure names the address and what was wrong there; the next step only says what to
    // do: check the address given with --repo, or, for the port's own, look for a newer installer.
    void aWrongAddressIsNamedByTheFailure_data()
    {
        QTest::addColumn<bool>("given");
        QTest::addColumn<bool>("inThai");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("nextStep");
        // The message is the same whether the address was given or is the port's own. Only the
        // step differs, and that follows from the flag handed to explainFailure, not from the
        // failure.
        QTest::newRow("given") << true << false
            << "Could not download the source from https://x/port.git: nothing was found at that address (or it asks "
               "for a sign-in)"
            << "Check the address given with --repo, then try again.";
        QTest::newRow("the port's own") << false << false
            << "Could not download the source from https://x/port.git: nothing was found at that address (or it asks "
               "for a sign-in)"
            << "The port's source repository may have moved: look for a newer installer on the project's page, then "
               "try again.";
        QTest::newRow("given, in Thai") << true << true
            << "ดาวน์โหลดซอร์สจาก https://x/port.git ไม่สำเร็จ: ไม่พบที่เก็บซอร์สที่ที่อยู่นั้น (หรือที่เก็บขอให้ลงชื่อเข้าใช้)"
            << "ตรวจที่อยู่ที่ให้ไว้กับ --repo ให้ถูกต้อง แล้วลองใหม่อีกครั้ง";
        QTest::newRow("the port's own, in Thai") << false << true
            << "ดาวน์โหลดซอร์สจาก https://x/port.git ไม่สำเร็จ: ไม่พบที่เก็บซอร์สที่ที่อยู่นั้น (หรือที่เก็บขอให้ลงชื่อเข้าใช้)"
            << "ที่เก็บซอร์สของ Quorvale อาจย้ายไปแล้ว ให้หาตัวติดตั้งรุ่นใหม่ในหน้าเว็บของโปรเจกต์ แล้วลองใหม่อีกครั้ง";
    }

    void aWrongAddressIsNamedByTheFailure()
    {
        QFETCH(bool, given);
        QFETCH(bool, inThai);
        QFETCH(QString, message);
        QFETCH(QString, nextStep);
        // Has to come before the failure is made: the message is written at once in the current
        // language, and the step a little later by explainFailure. Set after it, the Thai rows
        // would get an English message with a Thai step.
        thai = inThai;
        const Failed failed = failures::sourceNotDownloaded("https://x/port.git", RemoteCause::notFound);
        QCOMPARE(failed.message, message);
        // By its id: no line is needed, and none is taken for the cause.
        const Explanation explained = explainFailure(failed, { "fatal: the remote end hung up unexpectedly" }, { given });
        // The line given to explainFailure would by itself leave a clone with the network's step,
        // so getting the address's step here shows that the failure's id decided. For the same
        // reason no line is reported.
        QCOMPARE(explained.nextStep, std::optional(nextStep));
        QCOMPARE(explained.line, std::nullopt);
    }

    // git's lines tell a clone's cause by the signs the next steps are chosen by: the newest
    // sign counts, and one that names no such cause (a full disk) tells none.
    void gitsLinesTellTheClonesCause_data()
    {
        QTest::addColumn<QStringList>("lines"); // newest first
        QTest::addColumn<int>("cause");         // -1: none
        // The causes are kept as ints so that a plain column can also say "none". This works as
        // long as no RemoteCause has the value -1.
        const int none = -1;
        const int notFound = int(RemoteCause::notFound);
        const int unreachable = int(RemoteCause::unreachable);
        QTest::newRow("no such folder") << QStringList { "fatal: repository '/no/such/port' does not exist" } << notFound;
        // The newest line, "Could not read from remote repository", is printed for several causes
        // and tells none of them. The older line behind it names the address as the trouble.
        QTest::newRow("not a repository")
            << QStringList { "fatal: Could not read from remote repository.",
                             "fatal: '/tmp/x' does not appear to be a git repository" }
            << notFound;
        QTest::newRow("HTTP 404") << QStringList { "fatal: unable to access 'http://127.0.0.1:5/a.git/': The requested "
                                                   "URL returned error: 404" }
                                  << notFound;
        QTest::newRow("sign-in asked") << QStringList { "fatal: could not read Username for 'https://x': terminal "
                                                        "prompts disabled" }
                                       << notFound;
        QTest::newRow("port closed") << QStringList { "fatal: unable to access 'http://127.0.0.1:9/port.git/': Failed "
                                                      "to connect to 127.0.0.1 port 9 after 0 ms: Couldn't connect to "
                                                      "server" }
                                     << unreachable;
        QTest::newRow("no such host") << QStringList { "fatal: unable to access 'https://x/': Could not resolve host: x" }
                                      << unreachable;
        // Two real signs that disagree: the host's at index 0 wins over the repository's at index
        // 1. Compare the next row, where the newest sign does not win.
        QTest::newRow("the newest sign counts")
            << QStringList { "fatal: unable to access 'https://x/': Could not resolve host: x",
                             "remote: Repository not found." }
            << unreachable;
        // git closes with the advice about access rights whatever went wrong before. Alone it
        // points to the address, as in the row "git: key refused", but here ssh's refused
        // connection at index 3 must win over the advice at index 1. Taking simply the newest
        // match would report a wrong address for a server that cannot be reached.
        QTest::newRow("refused, then git's closing advice")
            << QStringList { "and the repository exists.", "Please make sure you have the correct access rights",
                             "fatal: Could not read from remote repository.",
                             "ssh: connect to host x port 22: Connection refused" }
            << unreachable;
        // The same rule with a server that went silent: the advice is the newest line, and the
        // line two places older, about nothing being sent for 2 seconds, gives the cause.
        QTest::newRow("a stalled server, through the relay")
            << QStringList { "Please make sure you have the correct access rights",
                             "fatal: Could not read from remote repository.", "fatal: 127.0.0.1 sent nothing for 2 seconds" }
            << unreachable;
        // remoteCauseIn knows only causes that concern the remote side, so it returns nothing
        // here. The step is not lost by that: explain() still finds the full disk in the same
        // line, as the row "git: disk full" shows.
        QTest::newRow("a full disk") << QStringList { "fatal: write error: No space left on device" } << none;
        QTest::newRow("nothing known") << QStringList { "fatal: the remote end hung up unexpectedly" } << none;
        QTest::newRow("no lines") << QStringList {} << none;
    }

    // An empty optional is turned into -1 to match the table, so a row fails both when a cause is
    // missed and when one is found that should not be.
    void gitsLinesTellTheClonesCause()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, cause);
        const std::optional<RemoteCause> told = remoteCauseIn(lines);
        QCOMPARE(told ? int(*told) : -1, cause);
    }

    // An HTTP error means a wrong address in git's output, a server's trouble in curl's; and a
    // sign of one program is no sign in another part's failure.
    void signsCountOnlyWhereTheyMeanSomething()
    {
        // One and the same line goes through three failures and gives three steps: the
        // repository's for a clone, the server's for a download and the plain "try again" for a
        // build, where it is no sign at all.
        const QString notFound = "The requested URL returned error: 404";
        QCOMPARE(explain(cloneFailed(), { notFound }).nextStep, std::optional(nextSteps::repositoryNotFound(portSource)));
        QCOMPARE(explain(failures::downloadFailed("CMake"), { notFound }).nextStep, std::optional(nextSteps::downloadServer()));
        QCOMPARE(explain(failures::buildFailed(), { notFound }).nextStep, std::optional(nextSteps::tryAgain(portSource)));
        QCOMPARE(explain(failures::buildFailed(), { "remote: Repository not found." }).nextStep,
                 std::optional(nextSteps::tryAgain(portSource)));
    }

    // These lines hold words that resemble signs, such as capstone, "No such file or directory",
    // missing or error, without being one. They keep the signs narrow: a looser match on one of
    // those words would give a build that failed for another reason a wrong step.
    void withoutASignTheFailureKeepsItsOwnNextStep_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("no lines") << QStringList {};

        // The ordinary lines of a good build name the game's files and Python's packages.
        QTest::newRow("a good build's lines")
            << QStringList { "reading vornholm_en and data", "capstone 5.0.1", "pipe opened", "== 3/8 your game files" };
        // A missing file of the build's own is no sign of missing game files.
        QTest::newRow("make without its file") << QStringList { "make: *** No such file or directory.  Stop." };
        // The word "missing" is a sign next to a game path, as in "vornholm/workingdir/data is
        // missing", but not here. The line is also a warning, so it does not count as a compile
        // error although it carries a file and a position.
        QTest::newRow("a compiler's missing character")
            << QStringList { "main.c:3:9: warning: missing terminating '\"' character" };
        // A disassembler's count of what it could not read is no failed capstone install.
        QTest::newRow("capstone's own errors") << QStringList { "capstone: 12 errors decoding the code at 0x1f000" };
        // An error a download in the build met, and make's summary, are no compiler's errors.
        QTest::newRow("an HTTP error") << QStringList { "curl: (22) The requested URL returned error: 500" };
        // Both lines only sum up that something failed earlier. If they counted as compile errors,
        // the summary would be shown to the player in place of the error itself.
        QTest::newRow("make's summary") << QStringList { "make: *** [all] Error 1", "1 error generated." };
    }

    // The compiler's and the linker's errors are the build's cause: the line to show, and a next
    // step that says where to report it.
    void compilerErrorsAreCauses_data()
    {
        QTest::addColumn<QStringList>("lines"); // newest first
        // Counted from the newest line, which is 0, like Explanation::line.
        QTest::addColumn<int>("line");
        // The count of errors at index 0 is passed over, and the line with file, position and
        // "error:" at index 1 is the one to show.
        QTest::newRow("a compile error") << QStringList { "1 error generated.", "main.c:3:9: error: expected ';'" } << 1;
        // The summary lines at 0 and 1 and the "In file included from" line at 3 only surround the
        // error. The one that names the header not found is at index 2.
        QTest::newRow("a missing header")
            << QStringList { "ninja: build stopped: subcommand failed.", "1 error generated.",
                             "a.h:2:10: fatal error: 'b.h' file not found", "In file included from a.c:1:" }
            << 2;
        // The linker prints its heading first, then the names, then the closing "ld:" line. The
        // heading is the oldest line, so index 3 is expected, and a reader who starts there has
        // the names directly below it; index 0 would show the end of the block.
        QTest::newRow("the linker's missing symbols")
            << QStringList { "ld: symbol(s) not found for architecture arm64", "      _main in a.o",
                             "  \"_foo\", referenced from:", "Undefined symbols for architecture arm64:" }
            << 3;
        // "no such file or directory" again, now from the compiler's driver about an object file.
        // As no game path is named it is the build's own error, not a sign of an incomplete game
        // folder.
        QTest::newRow("the driver's error") << QStringList { "clang: error: no such file or directory: 'foo.o'" } << 0;
        QTest::newRow("a script's own error line") << QStringList { "error: linking Quorvale failed" } << 0;
    }

    // The rows are used twice: for a build they must lead to the compile error's step and the
    // right line, then the same lines for a clone must change nothing. A sign for compile errors
    // that ignored the failing part would pass the first half and fail the second.
    void compilerErrorsAreCauses()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, line);
        const Explanation explained = explain(failures::buildFailed(), lines);
        QCOMPARE(explained.nextStep, std::optional(nextSteps::compileError(portSource)));
        QCOMPARE(explained.line, std::optional<qsizetype>(line));
        QVERIFY(explained.nextStep->contains("https://example.invalid/issues"));
        // git's "error:" lines are no build's: a clone that fails so is still the network's.
        QCOMPARE(explain(cloneFailed(), lines).nextStep, std::optional(nextSteps::network()));
    }

    // The next steps that say to report a problem say where, in both languages.
    void reportingNamesTheAddress()
    {
        for (const bool inThai : { false, true }) {
            // Made before the texts in the inner loop, because each text is written in the
            // language that holds when its function is called.
            const InThai language(inThai);
            for (const QString& text : { nextSteps::tryAgain(portSource), nextSteps::compileError(portSource) })
                QVERIFY2(text.contains("https://example.invalid/issues"), qPrintable(text));
        }
    }

    // For a failed build the general step comes without a line, as there is nothing to point at.
    // The same lines are then tried on gameNotFound, where the result is no step at all instead of
    // the general one.
    void withoutASignTheFailureKeepsItsOwnNextStep()
    {
        QFETCH(QStringList, lines);
        const Explanation build = explain(failures::buildFailed(), lines);
        QCOMPARE(build.nextStep, std::optional(nextSteps::tryAgain(portSource)));
        QCOMPARE(build.line, std::nullopt);
        // A message that already says what to do needs nothing more.
        QCOMPARE(explain(failures::gameNotFound(), lines).nextStep, std::nullopt);
    }

    // A message that says what to do needs nothing more, whatever reason it quotes or the lines
    // show.
    void messagesThatSayWhatToDoHaveNoHint_data()
    {
        // These failures differ from an unexplained one: explain() returns no step for them, not
        // even "try again".
        QTest::addColumn<Failed>("failure");
        QTest::newRow("stopped") << failures::stopped();
        QTest::newRow("game not found") << failures::gameNotFound();
        QTest::newRow("folder not empty") << failures::workFolderNotEmpty();
        QTest::newRow("drive not usable") << failures::driveNotUsable("exfat");
        QTest::newRow("not enough space") << failures::notEnoughSpace(15, 3);
        QTest::newRow("source damaged") << failures::sourceDamaged("~/Quorvale");
        QTest::newRow("replacing refused") << failures::appReplaceRefused();
        // The message quotes "Permission denied", which in workFolderNotWritable leads to a step.
        // Here it must not, so for these failures the id has to be looked at before the text is
        // searched.
        QTest::newRow("lock not usable") << failures::lockUnusable("~/x/install.lock", "/x", "Permission denied", {});
        QTest::newRow("left running") << failures::leftRunning(42);
        QTest::newRow("no volume space") << failures::noSpaceReported("~/Quorvale", "proc", 15);
        QTest::newRow("no checkout") << failures::noCheckout("~/Quorvale");
        QTest::newRow("not installed yet") << failures::notInstalledYet();
        // The cause explained says it: no "report it" above "the disk is full".
        QTest::newRow("source on a full disk") << failures::sourceNotWritten("~/Quorvale", LocalCause::diskFull);
        QTest::newRow("source on a read-only disk") << failures::sourceNotWritten("~/Quorvale", LocalCause::readOnly);
        QTest::newRow("not all removed") << failures::notAllRemoved({ "~/Quorvale/build" });
        QTest::newRow("removal stopped") << failures::removalStopped({ "~/Quorvale" });
        QTest::newRow("another repository") << failures::anotherRepository("~/myproject");
    }

    void messagesThatSayWhatToDoHaveNoHint()
    {
        QFETCH(Failed, failure);
        // Said once: the message and its next step never both send the player to the network.
        QVERIFY2(!failure.message.contains("internet"), qPrintable(failure.message));
        // Both lines are strong signs that give a failed build a step. For these failures they
        // must be ignored, and nullopt also rules out the general step.
        QCOMPARE(explain(failure, { "No space left on device", "Permission denied" }).nextStep, std::nullopt);
    }

    // The installer's own messages that have a next step keep it whatever their wording: each
    // carries its id, and the hint follows the id alone.
    void ownMessagesKeepTheirHints_data()
    {
        QTest::addColumn<Failed>("failure");
        QTest::addColumn<QString>("beginning");
        QTest::newRow("tools not installed") << failures::toolsNotInstalled()
                                             << "Apple's Command Line Tools are missing or broken";
        QTest::newRow("digest mismatch") << failures::downloadMismatch("Ninja") << "A download arrived damaged or changed";
        QTest::newRow("capstone") << failures::capstoneNotInstalled() << "Python could not install capstone";
        QTest::newRow("download") << failures::downloadFailed("CMake") << "Check the internet connection";
        QTest::newRow("unpack") << failures::notUnpacked("cmake") << "Try again: the tool is downloaded afresh";
    }

    // Three checks work together: the id with another wording still gives the step, the real
    // message with its id gives the same one, and the wording without the id does not. For the
    // CMake download that is "Check the internet connection" twice, then something else or
    // nothing.
    void ownMessagesKeepTheirHints()
    {
        QFETCH(Failed, failure);
        QFETCH(QString, beginning);
        // Without an id the next check would only search the words "Reworded entirely", so its
        // presence is settled first.
        QVERIFY(failure.id);
        const std::optional<QString> hint = explain(Failed { "Reworded entirely", failure.id }, {}).nextStep;
        QVERIFY(hint);
        QVERIFY2(hint->startsWith(beginning), qPrintable(*hint));
        QCOMPARE(explain(failure, {}).nextStep, hint);
        // The wording alone is no sign: a hint that followed it would be lost by a rewording.
        QVERIFY(explain(Failed { failure.message }, {}).nextStep != hint);
    }

    // A whole run that ends with one of those messages shows its next step, in either language.
    void aRunEndingWithAnOwnMessageShowsItsHint_data()
    {
        // trouble chooses which part of the fake world is broken before the run: the tools check,
        // the download of Ninja, or, for any other word, Python's environment.
        QTest::addColumn<QString>("trouble");
        QTest::addColumn<bool>("inThai");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("beginning");
        QTest::newRow("tools") << "tools" << false << "The Command Line Tools were not installed"
                               << "Apple's Command Line Tools are missing or broken";
        QTest::newRow("tools in Thai") << "tools" << true << "ยังไม่ได้ติดตั้ง Command Line Tools"
                                       << "Command Line Tools ของ Apple";
        QTest::newRow("digest") << "digest" << false << "The downloaded Ninja is not the expected file"
                                << "A download arrived damaged or changed";
        QTest::newRow("digest in Thai") << "digest" << true << "ไฟล์ Ninja ที่ดาวน์โหลดมาไม่ตรงกับที่ควรเป็น"
                                        << "ไฟล์ที่ดาวน์โหลดมาเสียหาย";
        QTest::newRow("capstone") << "capstone" << false << "Python's capstone could not be installed"
                                  << "Python could not install capstone";
        QTest::newRow("capstone in Thai") << "capstone" << true << "ติดตั้ง Python capstone ไม่สำเร็จ"
                                          << "Python ติดตั้ง capstone ไม่ได้";
    }

    void aRunEndingWithAnOwnMessageShowsItsHint()
    {
        QFETCH(QString, trouble);
        QFETCH(bool, inThai);
        QFETCH(QString, message);
        QFETCH(QString, beginning);
        // Set before the world is built and the run started, so that whatever the run writes is in
        // the row's language. cleanup() takes it back.
        thai = inThai;
        FakeWorld world;
        Settings& settings = world.installer.settings;
        const QString tools = settings.tools();
        if (trouble == "tools") {
            // The check is replaced by a program that always exits with 1, so the tools never
            // appear. The deadline is cut to 50 ms with a look every 5 ms, about ten looks at
            // most, so the run gives up almost at once.
            settings.programs.toolsCheck = { { writeProgram(world.fakes, "no-compiler", "exit 1"), {} } };
            settings.toolsDeadline = std::chrono::milliseconds(50);
            settings.toolsPoll = std::chrono::milliseconds(5);
        } else if (trouble == "digest") {
            // A download that arrives whole but is not the pinned file.
            QVERIFY(QFile::remove(tools + "/bin/ninja"));
            // The shell loop walks through the arguments and, on meeting -o, writes "other" into
            // the file named after it; stopping at one argument left keeps $2 present. The script
            // ends with success, so the run sees a finished download and only the digest check can
            // object. Ninja is removed beforehand because a copy already in place would leave
            // nothing to download.
            settings.programs.curl = writeProgram(world.fakes, "curl",
                                                  "while [ $# -gt 1 ]; do [ \"$1\" = -o ] && echo other > \"$2\"; shift; done");
        } else {
            // Without the environment's python3 the run cannot take Python as ready and has to set
            // capstone up again, which is the step this row expects to fail.
            QVERIFY(QFile::remove(tools + "/venv/bin/python3"));
        }

        // start() returns while the run goes on, so the test waits with the event loop running
        // until a failure is there. The checks after it read optionals that are empty before that
        // moment.
        world.installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(world.installer.failure(), runTimeoutMs);

        QVERIFY2(world.installer.failure()->startsWith(message), qPrintable(*world.installer.failure()));
        QVERIFY(world.installer.failureHint());
        QVERIFY2(world.installer.failureHint()->startsWith(beginning), qPrintable(*world.installer.failureHint()));
    }

    // Only the failing part's own lines explain a build that fails: a harmless line of an
    // earlier phase, or of an earlier step, is not its cause; a line of the failing phase is.
    void onlyTheFailingPartExplains_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("nextStep");
        QTest::addColumn<int>("line"); // counted back from the build's last line; -1: none
        // Printing order, oldest first, unlike the tables for explain(). Two of these lines look
        // like trouble, a refused permission and capstone's errors, but both stand before the "==
        // 7/8" heading and so belong to phases that went on to finish.
        const QStringList earlier {
            "== 3/8 your game files",
            "find: /Users/x/Library/Caches/locked: Permission denied",
            "== 4/8 translating the game's code",
            "capstone: 12 errors decoding the code at 0x1f000",
            "== 7/8 compiling the app",
        };
        // Counted back from the end, "1 error generated." is 0 and the compile error 1. The
        // expected step is built with the address from default Settings, as the run uses its own
        // settings and not portSource.
        QTest::newRow("a compile error after harmless lines")
            << earlier + QStringList { "main.c:3:9: error: expected ';'", "1 error generated." }
            << nextSteps::compileError({ false, Settings {}.issuesURL }) << 1;
        // The line holds both "fatal error:" and the full disk. The disk's sign must win over the
        // compile error's, because reporting the build would not help a player whose disk is full.
        QTest::newRow("the failing phase's own sign")
            << earlier + QStringList { "fatal error: error writing to /tmp/cc.s: No space left on device",
                                       "1 error generated.", "ninja: build stopped: subcommand failed." }
            << nextSteps::diskFull() << 2;
    }

    void onlyTheFailingPartExplains()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, nextStep);
        QFETCH(int, line);
        FakeWorld world;
        // The script has to be in place before start(), which runs it as the build.
        world.setBuildScript(failingBuild(lines));

        world.installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(world.installer.failure(), runTimeoutMs);

        QCOMPARE(world.installer.failure(), std::optional(failures::buildFailed().message));
        QCOMPARE(world.installer.failureHint(), std::optional(nextStep));
        // The log's last line is how the build ended, after the build's own lines.
        const QStringList& log = world.installer.log();
        QCOMPARE(log.last(), QString("build_mac.sh: exit status 1"));
        // The build's closing status line is the newest in the log, so every line of the script
        // moves one place back. In the first row the compile error is 1 among the script's lines
        // and failureLine() gives 2; in the second, 2 becomes 3.
        QCOMPARE(world.installer.failureLine(), line < 0 ? std::nullopt : std::optional(line + 1));
        // Finds the same line from both ends to prove the index points at the right text. In the
        // first row, with 7 lines and line = 1, lines.at(5) is the compile error, and log.at(size
        // - 3) must equal it: size - 1 is the exit status and size - 2 the error count.
        if (line >= 0)
            QCOMPARE(log.at(log.size() - 2 - line), lines.at(lines.size() - 1 - line));
    }

    // The real program, headless: the next step is the line just before the last one.
    void headlessPrintsTheNextStepBeforeTheEnd()
    {
        SandboxWorld world;
        // The sandbox can fail to be set up, and its own error is then reported here instead of a
        // confusing failure of the program later.
        QVERIFY2(world.isValid(), qPrintable(world.error()));
        // Nothing listens on the discard port of this machine: git's connection is refused.
        const Run run = runInstaller(world, { "--workdir", world.work(), "--repo", "http://127.0.0.1:9/port.git" });
        QVERIFY(run.endedNormally);
        QCOMPARE(run.status, 1);
        // Guards the index size - 2 below, which would be out of range if the program had printed
        // fewer than two lines.
        QVERIFY(run.lines.size() >= 2);
        QVERIFY2(run.lines.last().startsWith("FAILED: "), qPrintable(run.lines.last()));
        QCOMPARE(run.lines.at(run.lines.size() - 2),
                 QStringLiteral("Next step: Check the internet connection (and any proxy or firewall), then try again."));
    }

    // The language is switched on here for the messages, which are made with the rows, and once
    // more in the test for the steps. The expected texts are literals, so a message left in
    // English fails its row.
    void thaiMessagesAndHintsAreThai_data()
    {
        QTest::addColumn<Failed>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("beginning");
        // A message is written in the language of the moment it is made.
        const InThai inThai;
        QTest::newRow("download") << failures::downloadFailed("CMake") << "ดาวน์โหลด CMake ไม่สำเร็จ"
                                  << "ตรวจการเชื่อมต่ออินเทอร์เน็ต";
        QTest::newRow("digest") << failures::downloadMismatch("CMake") << "ไฟล์ CMake ที่ดาวน์โหลดมาไม่ตรงกับที่ควรเป็น"
                                << "ไฟล์ที่ดาวน์โหลดมาเสียหาย";
        QTest::newRow("capstone") << failures::capstoneNotInstalled() << "ติดตั้ง Python capstone ไม่สำเร็จ"
                                  << "Python ติดตั้ง capstone ไม่ได้";
        QTest::newRow("tools") << failures::toolsNotInstalled() << "ยังไม่ได้ติดตั้ง Command Line Tools"
                               << "Command Line Tools ของ Apple";
        QTest::newRow("disk full") << failures::workFolderNotMade("~/Quorvale", "No space left on device")
                                   << "สร้างโฟลเดอร์ที่เก็บซอร์ส ~/Quorvale ไม่ได้: No space left on device" << "ดิสก์เต็ม";
        // A build without any lines has no cause to name, so this row covers the Thai form of the
        // general step.
        QTest::newRow("build") << failures::buildFailed() << "build ไม่สำเร็จ" << "ลองใหม่อีกครั้ง ถ้ายังไม่สำเร็จ";
        QTest::newRow("another installer going back") << failures::anotherRun(7, LockActivity::goingBack)
            << "ตัวติดตั้ง Quorvale อีกตัวกำลังย้อนกลับไปรุ่นก่อนหน้าอยู่ (โปรเซส 7)" << "รอให้ตัวติดตั้งอีกตัวทำงานจนเสร็จ";
    }

    void thaiMessagesAndHintsAreThai()
    {
        QFETCH(Failed, failure);
        QFETCH(QString, message);
        QFETCH(QString, beginning);
        // The language set in the table's function does not last until the rows run, and explain()
        // writes its step only now.
        const InThai inThai;
        QCOMPARE(failure.message, message);
        const std::optional<QString> hint = explain(failure, {}).nextStep;
        QVERIFY(hint);
        QVERIFY2(hint->startsWith(beginning), qPrintable(*hint));
        // The words before the step are translated as well; headlessLineNamesTheNextStep checks
        // the English form.
        QVERIFY(nextStepLine(*hint).startsWith(QStringLiteral("ควรทำต่อ: ")));
    }

    // The network's advice is said by the next step alone, and only where the network is the cause.
    void theInternetAdviceComesOnce()
    {
        for (const bool inThai : { false, true }) {
            // Stands before the inner loop because the list there makes its failures afresh on
            // each pass, in the language set at that moment.
            const InThai language(inThai);
            for (const Failed& failure :
                 { cloneFailed(), failures::sourceNotDownloaded("https://x/port.git", RemoteCause::notFound),
                   failures::sourceNotDownloaded("https://x/port.git", RemoteCause::unreachable),
                   failures::updateNotChecked("fatal: x"), failures::noBranchOnServer() })
                QVERIFY2(!failure.message.contains(inThai ? "อินเทอร์เน็ต" : "internet"), qPrintable(failure.message));
        }
        // A server that names no branch was reached, so its step must not mention the network
        // either.
        const std::optional<QString> noBranch = explain(failures::noBranchOnServer(), {}).nextStep;
        QVERIFY(noBranch && !noBranch->contains("internet"));
        QCOMPARE(explain(cloneFailed(), { "remote: Repository not found." }).nextStep,
                 std::optional(nextSteps::repositoryNotFound(portSource)));
        // With the cause already known as unreachable, the network's step comes without any line.
        QCOMPARE(explain(failures::sourceNotDownloaded("https://x/port.git", RemoteCause::unreachable), {}).nextStep,
                 std::optional(nextSteps::network()));
    }

    // The player reads the failure where there is no log to look at: no text sends them to it.
    void noTextPointsAtALogBelow()
    {
        // Both texts are made after the switch, once per language, and each is searched for the
        // English and the Thai words alike. The loop ends with thai still true, which cleanup()
        // puts right.
        for (const bool inThai : { false, true }) {
            thai = inThai;
            for (const QString& text : { failures::buildFailed().message, nextSteps::tryAgain(portSource) }) {
                QVERIFY2(!text.contains("below") && !text.contains("ด้านล่าง") && !text.contains("Save the log")
                             && !text.contains("ส่ง"),
                         qPrintable(text));
            }
        }
    }

    void headlessLineNamesTheNextStep()
    {
        QCOMPARE(nextStepLine(QStringLiteral("Check it.")), QStringLiteral("Next step: Check it."));
    }
};

// The runs need an event loop for the waits in QTRY_VERIFY_WITH_TIMEOUT but no windows, so a
// QCoreApplication is enough and the test works on a machine without a display.
QTEST_GUILESS_MAIN(FailureHintsTest)
#include "failure_hints_test.moc"
