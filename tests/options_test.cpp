// The command line: which arguments choose the headless mode, how the options are read (their
// bytes kept, or a path that is not text found), and what they change on the Installer.
#include "app/CommandLine.h"
#include "engine/Installer.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using MaybeText = std::optional<QString>;
Q_DECLARE_METATYPE(MaybeText)

namespace {

const MaybeText absent;

MaybeText given(const char* value)
{
    return QString::fromUtf8(value);
}

// Shown in failure messages and compared, so that "absent" and "given as empty" differ.
QString describe(const MaybeText& value)
{
    return value ? QStringLiteral("\"%1\"").arg(*value) : QStringLiteral("(absent)");
}

QStringList commandLine(std::initializer_list<const char*> options)
{
    QStringList args { QStringLiteral("/opt/quorvale/quorvale-installer") };
    for (const char* option : options)
        args.append(QString::fromUtf8(option));
    return args;
}

}

class OptionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void wantsHeadless_data();
    void wantsHeadless();
    void readOptions_data();
    void readOptions();
    void applyOptions_data();
    void applyOptions();
    void optionsLeftOutKeepTheDefaults();
    void argumentsKeepTheirBytes_data();
    void argumentsKeepTheirBytes();
    void pathsThatAreNotTextAreFound_data();
    void pathsThatAreNotTextAreFound();

private:
    TempHome home_;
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
    QTest::newRow("as the value of an option") << commandLine({ "--workdir", "--headless" }) << true;
    QTest::newRow("equals form") << commandLine({ "--headless=1" }) << false;
    QTest::newRow("single dash") << commandLine({ "-headless" }) << false;
    QTest::newRow("capitals") << commandLine({ "--HEADLESS" }) << false;
    QTest::newRow("abbreviation") << commandLine({ "--head" }) << false;
    QTest::newRow("with a space") << commandLine({ "--headless " }) << false;
}

void OptionsTest::wantsHeadless()
{
    QFETCH(QStringList, args);
    QFETCH(bool, headless);
    QCOMPARE(::wantsHeadless(args), headless);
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
    QTest::newRow("first occurrence counts")
        << commandLine({ "--workdir", "a", "--workdir", "b", "--repo", "x", "--repo", "y" })
        << given("a") << absent << given("x") << false;
    QTest::newRow("value that looks like an option")
        << commandLine({ "--workdir", "--game", "/g" }) << given("--game") << given("/g") << absent << false;
    QTest::newRow("value that is --no-install")
        << commandLine({ "--workdir", "--no-install" }) << given("--no-install") << absent << absent << true;
    QTest::newRow("empty value") << commandLine({ "--game", "" }) << absent << given("") << absent << false;
    QTest::newRow("trailing option ignored")
        << commandLine({ "--headless", "--workdir", "w", "--game" }) << given("w") << absent << absent << false;
    QTest::newRow("trailing repetition never looked at")
        << commandLine({ "--game", "/g", "--game" }) << absent << given("/g") << absent << false;
    QTest::newRow("equals forms ignored")
        << commandLine({ "--workdir=/w", "--game=/g", "--repo=r", "--no-install=yes" })
        << absent << absent << absent << false;
    QTest::newRow("abbreviations ignored")
        << commandLine({ "--work", "/w", "--gam", "/g", "--no-inst", "--rep", "r" })
        << absent << absent << absent << false;
    QTest::newRow("other spellings ignored")
        << commandLine({ "-workdir", "/w", "--GAME", "/g", "--no_install", "-repo", "r" })
        << absent << absent << absent << false;
    QTest::newRow("unknown arguments ignored")
        << commandLine({ "--help", "--version", "-v", "stray", "--workdir", "w" })
        << given("w") << absent << absent << false;
    QTest::newRow("program path is no option")
        << QStringList { QStringLiteral("--workdir"), QStringLiteral("x") } << absent << absent << absent << false;
    QTest::newRow("values kept as written")
        << commandLine({ "--workdir", "~/Quorvale", "--game", "../games/VORNHOLM", "--repo", "-upload-pack=x" })
        << given("~/Quorvale") << given("../games/VORNHOLM") << given("-upload-pack=x") << false;
}

void OptionsTest::readOptions()
{
    QFETCH(QStringList, args);
    QFETCH(MaybeText, workDir);
    QFETCH(MaybeText, gameDir);
    QFETCH(MaybeText, repo);
    QFETCH(bool, noInstall);

    const Options read = ::readOptions(args);
    QCOMPARE(describe(read.workDir), describe(workDir));
    QCOMPARE(describe(read.gameDir), describe(gameDir));
    QCOMPARE(describe(read.repo), describe(repo));
    QCOMPARE(read.noInstall, noInstall);
}

void OptionsTest::applyOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("workDir");
    QTest::addColumn<QString>("gameDir");
    QTest::addColumn<QString>("repo");
    QTest::addColumn<bool>("installToApplications");

    const QString here = QDir::currentPath();
    QTest::newRow("absolute paths")
        << commandLine({ "--workdir", "/w/Quorvale", "--game", "/g/VORNHOLM" })
        << QStringLiteral("/w/Quorvale") << QStringLiteral("/g/VORNHOLM") << Settings {}.repo << true;
    QTest::newRow("relative paths against the current folder")
        << commandLine({ "--workdir", "a", "--game", "games/VORNHOLM" })
        << here + QStringLiteral("/a") << here + QStringLiteral("/games/VORNHOLM") << Settings {}.repo << true;
    // Quoted, so that no shell expanded it.
    QTest::newRow("leading ~ expanded")
        << commandLine({ "--workdir", "~/Quorvale", "--game", "~" })
        << home_.path() + QStringLiteral("/Quorvale") << home_.path() << Settings {}.repo << true;
    QTest::newRow("~user not expanded")
        << commandLine({ "--workdir", "~ann/Quorvale", "--game", "g/~/VORNHOLM" })
        << here + QStringLiteral("/~ann/Quorvale") << here + QStringLiteral("/g/~/VORNHOLM") << Settings {}.repo << true;
    QTest::newRow("option text as a folder name")
        << commandLine({ "--workdir", "--game", "/g" })
        << here + QStringLiteral("/--game") << QStringLiteral("/g") << Settings {}.repo << true;
    QTest::newRow("--no-install")
        << commandLine({ "--no-install", "--workdir", "/w", "--game", "/g" })
        << QStringLiteral("/w") << QStringLiteral("/g") << Settings {}.repo << false;
    QTest::newRow("--repo unchanged")
        << commandLine({ "--repo", "-x ../port.git", "--workdir", "/w", "--game", "/g" })
        << QStringLiteral("/w") << QStringLiteral("/g") << QStringLiteral("-x ../port.git") << true;
}

void OptionsTest::applyOptions()
{
    QFETCH(QStringList, args);
    QFETCH(QString, workDir);
    QFETCH(QString, gameDir);
    QFETCH(QString, repo);
    QFETCH(bool, installToApplications);

    Installer installer;
    ::applyOptions(::readOptions(args), installer);
    QCOMPARE(installer.workDir(), workDir);
    QCOMPARE(installer.gameDir().value_or(QStringLiteral("(none)")), gameDir);
    QCOMPARE(installer.settings.repo, repo);
    QCOMPARE(installer.installToApplications, installToApplications);
}

void OptionsTest::optionsLeftOutKeepTheDefaults()
{
    // A game folder in the home, found when the Installer is made: a trailing --game keeps it.
    const QString game = home_.make(QStringLiteral("VORNHOLM"));
    home_.make(QStringLiteral("VORNHOLM/vornholm/resources/vornholm_1.02/vornholm_en"));
    home_.make(QStringLiteral("VORNHOLM/vornholm/workingdir/data"));

    Installer installer;
    QCOMPARE(installer.gameDir().value_or(QStringLiteral("(none)")), game);
    ::applyOptions(::readOptions(commandLine({ "--headless", "--workdir", "--game" })), installer);

    QCOMPARE(installer.workDir(), QDir::currentPath() + QStringLiteral("/--game"));
    QCOMPARE(installer.gameDir().value_or(QStringLiteral("(none)")), game);
    QCOMPARE(installer.settings.repo, Settings {}.repo);
    QVERIFY(installer.installToApplications);
}

void OptionsTest::argumentsKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("argument");
    QTest::newRow("plain") << QByteArray("/Users/ann/Quorvale");
    QTest::newRow("Thai") << QByteArray("/Users/ann/เกม/Quorvale");
    // The decomposed form, which the Mac's file names use.
    QTest::newRow("accent as its own mark") << QByteArray("/Volumes/Cafe\xcc\x81");
    QTest::newRow("the replacement character itself") << QByteArray("/srv/\xef\xbf\xbd");
}

void OptionsTest::argumentsKeepTheirBytes()
{
    QFETCH(QByteArray, argument);
    const QList<QByteArray> bytes { "/opt/quorvale/quorvale-installer", "--workdir", argument };
    const QStringList args = decodeArguments(bytes);
    QCOMPARE(QFile::encodeName(args[2]), argument);
    QCOMPARE(pathNotText(bytes), std::optional<QString>());
}

void OptionsTest::pathsThatAreNotTextAreFound_data()
{
    QTest::addColumn<QByteArrayList>("args");
    QTest::addColumn<MaybeText>("option");
    const QByteArray program = "/opt/quorvale/quorvale-installer";
    QTest::newRow("all text") << QByteArrayList { program, "--workdir", "/w/เกม", "--game", "/g" } << absent;
    QTest::newRow("Latin-1 work folder") << QByteArrayList { program, "--workdir", "/w/caf\xe9" } << given("--workdir");
    QTest::newRow("lone continuation byte in the game folder")
        << QByteArrayList { program, "--workdir", "/w", "--game", "/g/\x80x" } << given("--game");
    QTest::newRow("an encoded surrogate") << QByteArrayList { program, "--game", "/g/\xed\xa0\x80" } << given("--game");
    QTest::newRow("an overlong slash") << QByteArrayList { program, "--workdir", "/w\xc0\xafx" } << given("--workdir");
    QTest::newRow("both: the work folder is named")
        << QByteArrayList { program, "--game", "/g\xff", "--workdir", "/w\xff" } << given("--workdir");
    QTest::newRow("later repetitions never looked at")
        << QByteArrayList { program, "--workdir", "/w", "--workdir", "/w\xff" } << absent;
    // The game folder is the value after the first "--game", which is the work folder's value.
    QTest::newRow("a value that is an option name")
        << QByteArrayList { program, "--workdir", "--game", "/g\xff" } << given("--game");
    QTest::newRow("trailing option") << QByteArrayList { program, "\xff", "--workdir" } << absent;
    QTest::newRow("the program's own path") << QByteArrayList { "--workdir", "\xff" } << absent;
    QTest::newRow("other arguments") << QByteArrayList { program, "stray\xff", "--repo", "r\xff" } << absent;
}

void OptionsTest::pathsThatAreNotTextAreFound()
{
    QFETCH(QByteArrayList, args);
    QFETCH(MaybeText, option);
    QCOMPARE(describe(pathNotText(args)), describe(option));
}

QTEST_GUILESS_MAIN(OptionsTest)
#include "options_test.moc"
