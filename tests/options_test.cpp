// The command line: which arguments choose the headless mode, how the options are read (their
// bytes kept, or a path that is not text found), the mistakes refused, and what the options
// change on the Installer.
#include "app/CommandLine.h"
#include "engine/Installer.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using MaybeText = std::optional<QString>;
Q_DECLARE_METATYPE(MaybeText)
Q_DECLARE_METATYPE(Mistake)

namespace {

// Holds no value, which stands for an option that was not given.
const MaybeText absent;

// Never gives an absent value: even an empty text comes back as one that is present.
MaybeText given(const char* value)
{
    return QString::fromUtf8(value);
}

// Shown in failure messages and compared, so that "absent" and "given as empty" differ.
QString describe(const MaybeText& value)
{
    // The quotes set a value apart from the unquoted "(absent)", and show an empty one as "".
    return value ? QStringLiteral("\"%1\"").arg(*value) : QStringLiteral("(absent)");
}

// The kind appears as the number of its enumerator. Both texts go into one arg() call, which fills
// their places in a single pass, so a "%1" inside an argument the user typed is not taken for a
// place to fill.
QString describe(const std::optional<Mistake>& mistake)
{
    if (!mistake)
        return QStringLiteral("(no mistake)");
    return QStringLiteral("kind %1, %2, %3").arg(int(mistake->kind)).arg(mistake->option, mistake->other);
}

// Puts a program path in front, as a real command line has, because reading starts after the first
// argument.
QStringList commandLine(std::initializer_list<const char*> options)
{
    QStringList args { QStringLiteral("/opt/quorvale/quorvale-installer") };
    for (const char* option : options)
        args.append(QString::fromUtf8(option));
    return args;
}

}

// Follows the command line through its stages. Raw bytes are decoded by decodeArguments and
// searched by pathNotText for a path that is not text; readCommandLine turns the decoded arguments
// into an Invocation with options, the headless choice and perhaps a mistake; applyOptions carries
// the options over to an Installer. Reading leaves the values as typed, and only applying expands
// "~" and makes paths absolute, so the two are tested apart. The slots share one temporary home
// and one current folder.
class OptionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void wantsHeadless_data();
    void wantsHeadless();
    void readOptions_data();
    void readOptions();
    void mistakes_data();
    void mistakes();
    void applyOptions_data();
    void applyOptions();
    void optionsLeftOutKeepTheDefaults();
    void argumentsKeepTheirBytes_data();
    void argumentsKeepTheirBytes();
    void pathsThatAreNotTextAreFound_data();
    void pathsThatAreNotTextAreFound();

private:
    // One home for all the slots: what a slot creates in it is still there for those that run
    // later.
    TempHome home_;
    // Becomes the current folder in initTestCase and is deleted together with the test object.
    QTemporaryDir current_;
};

void OptionsTest::initTestCase()
{
    // Relative paths are taken against the current folder: make it a known one.
    QVERIFY(QDir::setCurrent(current_.path()));
}

void OptionsTest::wantsHeadless_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("headless");

    QTest::newRow("no arguments") << commandLine({}) << false;
    QTest::newRow("alone") << commandLine({ "--headless" }) << true;
    QTest::newRow("after other options") << commandLine({ "--workdir", "/w", "--headless" }) << true;
    // A repeated flag is accepted, unlike a repeated option that takes a value, which is refused
    // as given twice.
    QTest::newRow("given twice") << commandLine({ "--headless", "--no-install", "--headless" }) << true;
    // An action chooses the headless mode by itself, without --headless next to it.
    QTest::newRow("an action") << commandLine({ "--clean" }) << true;
    QTest::newRow("options without it: the window") << commandLine({ "--workdir", "/w", "--no-install" }) << false;
    // What macOS adds when it opens an app, or reads as its own settings, in either mode.
    QTest::newRow("the system's process mark") << commandLine({ "-psn_0_1234567" }) << false;
    // Each of these settings takes the argument after it along. Were only the name skipped,
    // "(th-TH)" and "YES" would be left over as stray words and refused.
    QTest::newRow("the system's settings")
        << commandLine({ "-AppleLanguages", "(th-TH)", "--headless", "-NSDocumentRevisionsDebugMode", "YES" }) << true;
}

// The mistake is compared first, so that a refused command line cannot pass for one that simply
// chose the window.
void OptionsTest::wantsHeadless()
{
    QFETCH(QStringList, args);
    QFETCH(bool, headless);
    const Invocation command = readCommandLine(args);
    QCOMPARE(describe(command.mistake), describe(std::optional<Mistake>()));
    QCOMPARE(command.headless, headless);
}

void OptionsTest::readOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<MaybeText>("workDir");
    QTest::addColumn<MaybeText>("gameDir");
    QTest::addColumn<MaybeText>("repo");
    QTest::addColumn<bool>("noInstall");

    QTest::newRow("none") << commandLine({ "--headless" }) << absent << absent << absent << false;
    QTest::newRow("all four")
        << commandLine({ "--headless", "--workdir", "w", "--game", "/g", "--no-install", "--repo", "r.git" })
        << given("w") << given("/g") << given("r.git") << true;
    QTest::newRow("joined by =, every value-taking option")
        << commandLine({ "--workdir=/w", "--game=/g", "--repo=r.git", "--no-install" })
        << given("/w") << given("/g") << given("r.git") << true;
    // Only the first "=" of a joined option separates name from value: "--game=/g=2" gives "/g=2".
    // In the form written apart, "w=1" is left whole.
    QTest::newRow("joined and apart mixed")
        << commandLine({ "--workdir", "w=1", "--game=/g=2" }) << given("w=1") << given("/g=2") << absent << false;
    // The way to name a folder that begins with a dash: with "./" in front, the value no longer
    // looks like an option.
    QTest::newRow("a name beginning with - written ./")
        << commandLine({ "--workdir", "./--no-install" }) << given("./--no-install") << absent << absent << false;
    // The list holds a single argument, which counts as the program's path, so --no-install is not
    // switched on.
    QTest::newRow("program path is no option")
        << QStringList { QStringLiteral("--no-install") } << absent << absent << absent << false;
    // Neither "~" nor ".." is resolved while reading; that is left to applyOptions, and a
    // repository address is never treated as a path.
    QTest::newRow("values kept as written")
        << commandLine({ "--workdir", "~/Quorvale", "--game", "../games/VORNHOLM", "--repo", "ssh://host/~ann/port.git" })
        << given("~/Quorvale") << given("../games/VORNHOLM") << given("ssh://host/~ann/port.git") << false;
    // The process mark stands alone, while -AppleLanguages takes "(th)" with it. The options
    // before, between and after them must still be read.
    QTest::newRow("the system's arguments skipped")
        << commandLine({ "-psn_0_42", "--workdir", "w", "-AppleLanguages", "(th)", "--game", "g" })
        << given("w") << given("g") << absent << false;
}

void OptionsTest::readOptions()
{
    QFETCH(QStringList, args);
    QFETCH(MaybeText, workDir);
    QFETCH(MaybeText, gameDir);
    QFETCH(MaybeText, repo);
    QFETCH(bool, noInstall);

    const Invocation command = readCommandLine(args);
    QCOMPARE(describe(command.mistake), describe(std::optional<Mistake>()));
    const Options& read = command.options;
    QCOMPARE(describe(read.workDir), describe(workDir));
    QCOMPARE(describe(read.gameDir), describe(gameDir));
    QCOMPARE(describe(read.repo), describe(repo));
    QCOMPARE(read.noInstall, noInstall);
}

// Each row expects exactly one mistake: its kind, the option it concerns and, for some kinds, a
// second text, such as the argument found where a value belonged.
void OptionsTest::mistakes_data()
{
    using Kind = Mistake::Kind;
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<Mistake>("mistake");

    QTest::newRow("a misspelt action") << commandLine({ "--headless", "--unistall" }) << Mistake { Kind::unknown, "--unistall" };
    QTest::newRow("a misspelt option") << commandLine({ "--no-instal" }) << Mistake { Kind::unknown, "--no-instal" };
    // Options must be written in full: a beginning that fits only one of them is still unknown.
    QTest::newRow("an abbreviation") << commandLine({ "--work", "/w" }) << Mistake { Kind::unknown, "--work" };
    QTest::newRow("capitals") << commandLine({ "--HEADLESS" }) << Mistake { Kind::unknown, "--HEADLESS" };
    QTest::newRow("a single dash") << commandLine({ "-workdir", "/w" }) << Mistake { Kind::unknown, "-workdir" };
    QTest::newRow("a trailing space") << commandLine({ "--headless " }) << Mistake { Kind::unknown, "--headless " };
    // An unknown joined argument is reported whole, value included. For a known option, as in
    // "--game=" below, only the name before the "=" is reported.
    QTest::newRow("an unknown joined form") << commandLine({ "--work=/w" }) << Mistake { Kind::unknown, "--work=/w" };
    QTest::newRow("a stray word") << commandLine({ "--headless", "stray" }) << Mistake { Kind::unknown, "stray" };
    // Both arguments are unknown; the one further left is reported.
    QTest::newRow("the first of several") << commandLine({ "-v", "--frob" }) << Mistake { Kind::unknown, "-v" };
    QTest::newRow("no value at the end") << commandLine({ "--headless", "--workdir" }) << Mistake { Kind::noValue, "--workdir" };
    // The second --game is both a repetition and without a value; the missing value is what gets
    // reported.
    QTest::newRow("repeated without a value")
        << commandLine({ "--game", "/g", "--game" }) << Mistake { Kind::noValue, "--game" };
    // An empty argument is still an argument, so this is a different mistake from an option at the
    // end with nothing after it.
    QTest::newRow("an empty work folder") << commandLine({ "--workdir", "" }) << Mistake { Kind::emptyValue, "--workdir" };
    QTest::newRow("an empty game folder, joined") << commandLine({ "--game=" }) << Mistake { Kind::emptyValue, "--game" };
    QTest::newRow("an empty repository") << commandLine({ "--repo", "", "--clean" }) << Mistake { Kind::emptyValue, "--repo" };
    // The next argument is not swallowed as a folder name: a forgotten value would otherwise
    // create a folder called "--no-install" and lose the option as well.
    QTest::newRow("an option in the value's place")
        << commandLine({ "--workdir", "--no-install" }) << Mistake { Kind::optionAsValue, "--workdir", "--no-install" };
    QTest::newRow("an unknown option in the value's place")
        << commandLine({ "--game", "--gmae" }) << Mistake { Kind::optionAsValue, "--game", "--gmae" };
    // git would read it as an option of its own.
    QTest::newRow("a repository beginning with -")
        << commandLine({ "--repo", "-upload-pack=x" }) << Mistake { Kind::optionAsValue, "--repo", "-upload-pack=x" };
    // Joining with "=" makes the value unmistakable, yet a leading dash is refused here as well,
    // so both ways of writing follow one rule.
    QTest::newRow("joined, beginning with -")
        << commandLine({ "--workdir=-w" }) << Mistake { Kind::optionAsValue, "--workdir", "-w" };
    // The system's settings are skipped only where an option could stand. Directly after
    // --workdir, the setting counts as the value and is refused.
    QTest::newRow("a system setting in the value's place")
        << commandLine({ "--workdir", "-AppleLanguages", "(th)" })
        << Mistake { Kind::optionAsValue, "--workdir", "-AppleLanguages" };
    QTest::newRow("a flag given a value") << commandLine({ "--no-install=yes" }) << Mistake { Kind::valueNotTaken, "--no-install" };
    QTest::newRow("headless given a value") << commandLine({ "--headless=1" }) << Mistake { Kind::valueNotTaken, "--headless" };
    QTest::newRow("two work folders")
        << commandLine({ "--workdir", "a", "--workdir", "b" }) << Mistake { Kind::givenTwice, "--workdir" };
    // Refused although both values are equal: the repetition counts, not a conflict between the
    // values.
    QTest::newRow("the same repository twice, joined")
        << commandLine({ "--repo=x", "--repo=x" }) << Mistake { Kind::givenTwice, "--repo" };
    // The third text names the actions that --yes belongs to.
    QTest::newRow("--yes with a run") << commandLine({ "--headless", "--yes" }) << Mistake { Kind::notForRun, "--yes", "--uninstall | --rollback" };
    QTest::newRow("--yes in the window") << commandLine({ "--yes" }) << Mistake { Kind::notForRun, "--yes", "--uninstall | --rollback" };
}

void OptionsTest::mistakes()
{
    QFETCH(QStringList, args);
    QFETCH(Mistake, mistake);
    const Invocation command = readCommandLine(args);
    QCOMPARE(describe(command.mistake), describe(mistake));
}

// The expected values are those found on the Installer afterwards. Rows that give no --repo expect
// the address of a fresh Settings, so they still hold when that default changes.
void OptionsTest::applyOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("workDir");
    QTest::addColumn<QString>("gameDir");
    QTest::addColumn<QString>("repo");
    QTest::addColumn<bool>("installToApplications");

    // Asked from QDir and not taken from current_, because the system may report the temporary
    // folder under another path when a symbolic link leads to it.
    const QString here = QDir::currentPath();
    QTest::newRow("absolute paths")
        << commandLine({ "--workdir", "/w/Quorvale", "--game", "/g/VORNHOLM" })
        << QStringLiteral("/w/Quorvale") << QStringLiteral("/g/VORNHOLM") << Settings {}.repo << true;
    // Neither folder exists: a relative path is made absolute without being looked up on the disk.
    QTest::newRow("relative paths against the current folder")
        << commandLine({ "--workdir", "a", "--game", "games/VORNHOLM" })
        << here + QStringLiteral("/a") << here + QStringLiteral("/games/VORNHOLM") << Settings {}.repo << true;
    // Quoted, so that no shell expanded it.
    QTest::newRow("leading ~ expanded")
        << commandLine({ "--workdir", "~/Quorvale", "--game", "~" })
        << home_.path() + QStringLiteral("/Quorvale") << home_.path() << Settings {}.repo << true;
    // Only a "~" that stands alone or before the first slash means the home. "~ann" is an ordinary
    // folder name here, and so is a "~" in the middle of a path.
    QTest::newRow("~user not expanded")
        << commandLine({ "--workdir", "~ann/Quorvale", "--game", "g/~/VORNHOLM" })
        << here + QStringLiteral("/~ann/Quorvale") << here + QStringLiteral("/g/~/VORNHOLM") << Settings {}.repo << true;
    // The path is joined to the current folder and not tidied, so the "./" remains in the middle
    // of the result.
    QTest::newRow("option text as a folder name, written ./")
        << commandLine({ "--workdir", "./--game", "--game", "/g" })
        << here + QStringLiteral("/./--game") << QStringLiteral("/g") << Settings {}.repo << true;
    QTest::newRow("--no-install")
        << commandLine({ "--no-install", "--workdir", "/w", "--game", "/g" })
        << QStringLiteral("/w") << QStringLiteral("/g") << Settings {}.repo << false;
    // Stays relative, unlike the folders: the value reaches the settings exactly as typed, space
    // included.
    QTest::newRow("--repo unchanged")
        << commandLine({ "--repo", "../my port.git", "--workdir", "/w", "--game", "/g" })
        << QStringLiteral("/w") << QStringLiteral("/g") << QStringLiteral("../my port.git") << true;
}

// Each row gets its own Installer, so nothing carries over from the row before. The call needs its
// leading "::", because this slot has the same name and would hide the function under test.
void OptionsTest::applyOptions()
{
    QFETCH(QStringList, args);
    QFETCH(QString, workDir);
    QFETCH(QString, gameDir);
    QFETCH(QString, repo);
    QFETCH(bool, installToApplications);

    Installer installer;
    ::applyOptions(readCommandLine(args).options, installer);
    QCOMPARE(installer.workDir(), workDir);
    QCOMPARE(installer.gameDir().value_or(QStringLiteral("(none)")), gameDir);
    QCOMPARE(installer.settings.repo, repo);
    QCOMPARE(installer.installToApplications, installToApplications);
}

void OptionsTest::optionsLeftOutKeepTheDefaults()
{
    // A game folder in the home, found when the Installer is made: a run without --game keeps it.
    const QString game = home_.make(QStringLiteral("VORNHOLM"));
    // These inner folders belong to the layout by which the game is recognised. They have to exist
    // before the Installer is made, because that is when it looks.
    home_.make(QStringLiteral("VORNHOLM/vornholm/resources/vornholm_1.02/vornholm_en"));
    home_.make(QStringLiteral("VORNHOLM/vornholm/workingdir/data"));

    Installer installer;
    // Checked before the options are applied, so that the same check afterwards proves the folder
    // was kept and not found only then.
    QCOMPARE(installer.gameDir().value_or(QStringLiteral("(none)")), game);
    ::applyOptions(readCommandLine(commandLine({ "--headless", "--workdir", "w" })).options, installer);

    QCOMPARE(installer.workDir(), QDir::currentPath() + QStringLiteral("/w"));
    QCOMPARE(installer.gameDir().value_or(QStringLiteral("(none)")), game);
    QCOMPARE(installer.settings.repo, Settings {}.repo);
    QVERIFY(installer.installToApplications);
}

// Every row is valid UTF-8, so each must come through decoding unchanged and none may be reported
// as not being text.
void OptionsTest::argumentsKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("argument");
    QTest::newRow("plain") << QByteArray("/Users/ann/Quorvale");
    QTest::newRow("Thai") << QByteArray("/Users/ann/เกม/Quorvale");
    // The decomposed form, which the Mac's file names use.
    QTest::newRow("accent as its own mark") << QByteArray("/Volumes/Cafe\xcc\x81");
    // These three bytes are a proper character, the one decoders put in place of broken input.
    // Finding it in the decoded text is therefore no proof that the bytes were damaged.
    QTest::newRow("the replacement character itself") << QByteArray("/srv/\xef\xbf\xbd");
}

void OptionsTest::argumentsKeepTheirBytes()
{
    QFETCH(QByteArray, argument);
    const QList<QByteArray> bytes { "/opt/quorvale/quorvale-installer", "--workdir", argument };
    const QStringList args = decodeArguments(bytes);
    // Encoding the decoded path again must give the bytes that were typed, or the program would
    // open a different file from the one meant.
    QCOMPARE(QFile::encodeName(args[2]), argument);
    QCOMPARE(pathNotText(bytes), std::optional<QString>());
}

void OptionsTest::pathsThatAreNotTextAreFound_data()
{
    QTest::addColumn<QByteArrayList>("args");
    QTest::addColumn<MaybeText>("option");
    const QByteArray program = "/opt/quorvale/quorvale-installer";
    QTest::newRow("all text") << QByteArrayList { program, "--workdir", "/w/เกม", "--game", "/g" } << absent;
    // In UTF-8 the byte e9 opens a sequence of three, and here nothing follows it.
    QTest::newRow("Latin-1 work folder") << QByteArrayList { program, "--workdir", "/w/caf\xe9" } << given("--workdir");
    QTest::newRow("lone continuation byte in the game folder")
        << QByteArrayList { program, "--workdir", "/w", "--game", "/g/\x80x" } << given("--game");
    // The three bytes have the shape of a UTF-8 sequence but stand for half of a surrogate pair,
    // which UTF-8 does not allow.
    QTest::newRow("an encoded surrogate") << QByteArrayList { program, "--game", "/g/\xed\xa0\x80" } << given("--game");
    // Two bytes that spell "/" in a longer form than needed. UTF-8 accepts only the shortest form,
    // so this is no text and no slash either.
    QTest::newRow("an overlong slash") << QByteArrayList { program, "--workdir", "/w\xc0\xafx" } << given("--workdir");
    // --game comes first on the command line, yet --workdir is reported: the answer does not
    // follow the order of the arguments.
    QTest::newRow("both: the work folder is named")
        << QByteArrayList { program, "--game", "/g\xff", "--workdir", "/w\xff" } << given("--workdir");
    // Only the first --workdir is examined. The repetition is a mistake in its own right, which
    // readCommandLine refuses.
    QTest::newRow("later repetitions never looked at")
        << QByteArrayList { program, "--workdir", "/w", "--workdir", "/w\xff" } << absent;
    QTest::newRow("joined: the work folder")
        << QByteArrayList { program, "--game", "/g", "--workdir=/w\xff" } << given("--workdir");
    QTest::newRow("joined: the game folder, its name's bytes kept apart")
        << QByteArrayList { program, "--game=/g/\x80x" } << given("--game");
    // The broken byte is not the value of a path option, and the --workdir at the end has no value
    // to examine, so the search must stop at the end of the list.
    QTest::newRow("trailing option") << QByteArrayList { program, "\xff", "--workdir" } << absent;
    // The first argument is the program's path even when it reads "--workdir", so what follows is
    // not taken as a work folder.
    QTest::newRow("the program's own path") << QByteArrayList { "--workdir", "\xff" } << absent;
    QTest::newRow("a repository is no path") << QByteArrayList { program, "--repo", "r\xff" } << absent;
    // The setting's value is skipped unexamined, and the search goes on to the real --workdir
    // after it.
    QTest::newRow("a system setting's value")
        << QByteArrayList { program, "-AppleLanguages", "(\xff)", "--workdir", "/w" } << absent;
}

void OptionsTest::pathsThatAreNotTextAreFound()
{
    QFETCH(QByteArrayList, args);
    QFETCH(MaybeText, option);
    QCOMPARE(describe(pathNotText(args)), describe(option));
}

QTEST_GUILESS_MAIN(OptionsTest)
#include "options_test.moc"
