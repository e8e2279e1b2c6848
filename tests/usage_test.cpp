// --help and --version: which command lines ask for them, and the real program answering on
// standard output in both languages, with status 0, without a window or a run. A command line
// with a mistake: one line on standard error in both languages, status 2, nothing started.
#include "app/CommandLine.h"
#include "app/Mistakes.h"
#include "support/InThai.h"
#include "support/ProgramLanguage.h"
#include "support/TempHome.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// addColumn and QFETCH go through Qt's meta-type system, so Request and Mistake are declared to it
// to serve as column types.
Q_DECLARE_METATYPE(Request)
Q_DECLARE_METATYPE(Mistake)

namespace {

// The result of one run. Exit codes are not negative, so two statuses are free to mark a run that
// gives no answer: -1, the default, when the program did not start, hung or crashed, and -2 when
// it left something in one of its folders. Both come without output, so tests compare the status
// first.
struct Ran {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// The real program, in a home folder and a current folder of its own, with no display at all
// (a window would fail to open); nothing may be left in either folder.
Ran runProgram(const QStringList& arguments, const QString& language)
{
    // Declared before the process and therefore destroyed after it: if the wait below times out,
    // QProcess's destructor kills the program before its folders are taken away.
    TempHome home;
    QTemporaryDir current;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    // Called before setProcessEnvironment, which takes a copy: a language set in the environment
    // later than that would not reach the program. The arguments it returns go in front of the
    // test's own.
    const QStringList languageArguments = chooseLanguage(environment, language);
    environment.insert("QT_QPA_PLATFORM", "none-such");
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(current.path());
    program.start(INSTALLER_PROGRAM, languageArguments + arguments);
    // waitForFinished also gives false for a program that could not be started, so that case, 30
    // seconds without an end and a crash all return the default status of -1.
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit)
        return {};
    // Hidden entries count, or a dot file left in the home folder would go unnoticed; "." and ".."
    // do not, or an empty folder would not list as empty.
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    if (!QDir(home.path()).entryList(all).isEmpty() || !QDir(current.path()).entryList(all).isEmpty())
        return { -2 };
    return { program.exitCode(), program.readAllStandardOutput(), program.readAllStandardError() };
}

}

// Works on two levels: requestOf and mistakeLines call the parser and the wording inside this
// process, while programAnswers and programRefusesMistakes start the built program through
// runProgram. Qt Test calls a slot's _data partner first and then the slot once for every row.
class UsageTest : public QObject {
    Q_OBJECT

private slots:
    void requestOf_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<Request>("request");
        QTest::newRow("nothing") << QStringList {} << Request::run;
        QTest::newRow("help") << QStringList { "--help" } << Request::help;
        QTest::newRow("headless help") << QStringList { "--headless", "--help" } << Request::help;
        QTest::newRow("version") << QStringList { "--version", "--headless" } << Request::version;
        QTest::newRow("help wins over version") << QStringList { "--version", "--help" } << Request::help;
        QTest::newRow("short help") << QStringList { "--headless", "-h" } << Request::help;
        // --workdir takes a value, yet --help after it is still read as the request for help and
        // not as a folder's name.
        QTest::newRow("help in a value's place") << QStringList { "--headless", "--workdir", "--help" } << Request::help;
        QTest::newRow("help beside a mistake") << QStringList { "--frobnicate", "--help" } << Request::help;
        QTest::newRow("version beside an action") << QStringList { "--clean", "--version" } << Request::version;
        // Request::run here means that neither help nor version was asked for. It does not mean
        // that the line is accepted: this test compares the request alone and leaves the mistakes
        // to the tests below.
        QTest::newRow("joined or other forms: mistakes") << QStringList { "--help=1", "-v", "--Version" } << Request::run;
    }

    void requestOf()
    {
        QFETCH(QStringList, options);
        QFETCH(Request, request);
        // The first element stands for the program's own path, as in
        // QCoreApplication::arguments(), so a row lists just what the user typed after it.
        QCOMPARE(readCommandLine(QStringList { "/opt/quorvale-installer" } + options).request, request);
    }

    void programAnswers_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("help") << QStringList { "--help" } << "en_US"
                              << "Usage: quorvale-installer [--headless [options]]";
        QTest::newRow("help in Thai, headless") << QStringList { "--headless", "--help" } << "th_TH"
                                                << "วิธีใช้: quorvale-installer [--headless [ตัวเลือก]]";
        QTest::newRow("short help in Thai") << QStringList { "-h" } << "th_TH"
                                            << "วิธีใช้: quorvale-installer [--headless [ตัวเลือก]]";
        // The version number is written out in this row and the next, so both have to change
        // together with the program's.
        QTest::newRow("version") << QStringList { "--version" } << "en_US" << "Quorvale Installer 1.0";
        QTest::newRow("version in Thai, headless") << QStringList { "--version", "--headless" } << "th_TH"
                                                   << "ตัวติดตั้ง Quorvale 1.0";
    }

    void programAnswers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, language);
        QFETCH(QString, firstLine);
        // No run: nothing is made in the home folder (no support folder, no lock, no work folder).
        const Ran ran = runProgram(arguments, language);
        QCOMPARE(ran.status, 0);
        // The line break at the end of the output gives one more, empty element: "Quorvale
        // Installer 1.0\n" splits into that text and "". The first element is the same either way.
        const QStringList lines = QString::fromUtf8(ran.out).split('\n');
        QCOMPARE(lines.first(), firstLine);
        QCOMPARE(ran.err, QByteArray());
        // The row with the short -h does not come in here; it is checked by its first line alone.
        if (arguments.contains("--help")) {
            const QString text = lines.join('\n');
            // Options and the variable are spelt alike in both languages, so one list serves the
            // English and the Thai text. The failure message is the name that was not found.
            for (const char* option : { "--headless", "--workdir", "--game", "--no-install", "--repo", "--check-update",
                                        "--clean", "--uninstall", "--rollback", "--yes", "VORNHOLM_ARCH" })
                QVERIFY2(text.contains(option), option);
        }
    }

    void programRefusesMistakes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("line");
        QTest::newRow("a misspelt action, headless")
            << QStringList { "--headless", "--unistall" } << "en_US"
            << "quorvale-installer: unknown option --unistall (see --help)";
        // Once the folder "--no-install" was made and the flag counted too.
        QTest::newRow("an option in the work folder's place, in Thai")
            << QStringList { "--headless", "--workdir", "--no-install" } << "th_TH"
            << "quorvale-installer: --workdir ต้องมีค่าตามหลัง ไม่ใช่ “--no-install” "
               "(ชื่อที่ขึ้นต้นด้วย - ให้เขียนเป็น ./--no-install) (ดู --help)";
        // The empty string is passed on as an argument of its own, which makes this a different
        // mistake from the next row, where nothing follows the option.
        QTest::newRow("an empty work folder")
            << QStringList { "--headless", "--workdir", "" } << "en_US"
            << "quorvale-installer: --workdir was given an empty value (see --help)";
        QTest::newRow("a game folder without its value, in Thai")
            << QStringList { "--headless", "--game" } << "th_TH" << "quorvale-installer: --game ต้องมีค่าตามหลัง (ดู --help)";
        // The line names the two actions that exclude each other, here in the order given, and
        // leaves out --yes.
        QTest::newRow("two actions") << QStringList { "--clean", "--uninstall", "--yes" } << "en_US"
                                     << "quorvale-installer: --clean and --uninstall cannot go together: choose one (see --help)";
        // Without a display the window would say so and exit 1: the mistake is found first.
        QTest::newRow("the window started from a terminal")
            << QStringList { "--no-instal" } << "en_US" << "quorvale-installer: unknown option --no-instal (see --help)";
    }

    void programRefusesMistakes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, language);
        QFETCH(QString, line);
        const Ran ran = runProgram(arguments, language);
        // The status comes first, so that a -1 or -2 from runProgram shows up as such and not as a
        // difference between two texts.
        QCOMPARE(ran.status, mistakeStatus);
        // Compared whole, with its one line break: a second line, or a warning from Qt on standard
        // error, fails the test too.
        QCOMPARE(QString::fromUtf8(ran.err), line + '\n');
        QCOMPARE(ran.out, QByteArray());
    }

    // Every kind of mistake is said in both languages, names what is wrong and points at --help.
    void mistakeLines_data()
    {
        using Kind = Mistake::Kind;
        QTest::addColumn<Mistake>("mistake");
        QTest::addColumn<QStringList>("named");
        // The second word depends on the kind: the value that looks like an option for
        // optionAsValue, the other action for twoActions. Kinds that need one word leave it out.
        const QList<std::pair<const char*, Mistake>> mistakes {
            { "unknown", { Kind::unknown, "--frob" } },
            { "stray word", { Kind::unknown, "stray" } },
            { "no value", { Kind::noValue, "--game" } },
            { "empty value", { Kind::emptyValue, "--workdir" } },
            { "option as value", { Kind::optionAsValue, "--repo", "-x" } },
            { "value not taken", { Kind::valueNotTaken, "--yes" } },
            { "given twice", { Kind::givenTwice, "--workdir" } },
            { "two actions", { Kind::twoActions, "--clean", "--check-update" } },
            { "not for the action", { Kind::notForAction, "--game", "--uninstall" } },
            { "not for a run", { Kind::notForRun, "--yes", "--uninstall" } },
        };
        // Ten mistakes in two languages make twenty rows.
        for (const auto& [name, mistake] : mistakes) {
            // Drops an empty second word, which any line would contain: { unknown, "--frob" }
            // leaves one word to look for, { twoActions, "--clean", "--check-update" } leaves two.
            const QStringList named = QStringList { mistake.option, mistake.other }.filter(QRegularExpression(".+"));
            for (bool inThai : { false, true })
                QTest::addRow("%s, %s", name, inThai ? "Thai" : "English") << mistake << named;
        }
    }

    void mistakeLines()
    {
        QFETCH(Mistake, mistake);
        QFETCH(QStringList, named);
        // The language is read back from the end of the row's name ("two actions, Thai"), so the
        // names given in mistakeLines_data are part of the data and must keep that ending.
        const bool inThai = QString::fromUtf8(QTest::currentDataTag()).endsWith("Thai");
        // A named object, so that the choice of language lasts until the end of the test; it has
        // to stand before mistakeLine puts its text together.
        const InThai language(inThai);
        const QString line = mistakeLine(mistake);
        QVERIFY2(!line.contains('\n'), qPrintable(line));
        QVERIFY2(line.startsWith("quorvale-installer: "), qPrintable(line));
        QVERIFY2(line.endsWith(inThai ? " (ดู --help)" : " (see --help)"), qPrintable(line));
        for (const QString& argument : named)
            QVERIFY2(line.contains(argument), qPrintable(line));
        // Thai letters (U+0E00 to U+0E7F) in the Thai line only.
        QCOMPARE(line.contains(QRegularExpression("[\\x{0E00}-\\x{0E7F}]")), inThai);
    }
};

// Without a GUI application this test needs no display itself, just as the program it starts gets
// none.
QTEST_GUILESS_MAIN(UsageTest)
#include "usage_test.moc"
