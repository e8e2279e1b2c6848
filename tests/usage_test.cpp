// --help and --version: which command lines ask for them, and the real program answering on
// standard output in both languages, with status 0, without a window or a run.
#include "app/CommandLine.h"
#include "support/ProgramLanguage.h"
#include "support/TempHome.h"

#include <QDir>
#include <QProcess>
#include <QTest>

Q_DECLARE_METATYPE(Request)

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
        QTest::newRow("a work folder named --help") << QStringList { "--headless", "--workdir", "--help" } << Request::run;
        QTest::newRow("a repository named --version") << QStringList { "--repo", "--version" } << Request::run;
        QTest::newRow("joined or short forms") << QStringList { "--help=1", "-h", "-v", "--Version" } << Request::run;
        QTest::newRow("unknown arguments stay ignored") << QStringList { "--verbose", "--frobnicate" } << Request::run;
    }

    void requestOf()
    {
        QFETCH(QStringList, options);
        QFETCH(Request, request);
        QCOMPARE(::requestOf(QStringList { "/opt/quorvale-installer" } + options), request);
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
        QTest::newRow("version") << QStringList { "--version" } << "en_US" << "Quorvale Installer 1.0";
        QTest::newRow("version in Thai, headless") << QStringList { "--version", "--headless" } << "th_TH"
                                                   << "ตัวติดตั้ง Quorvale 1.0";
    }

    void programAnswers()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, language);
        QFETCH(QString, firstLine);
        TempHome home;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        const QStringList languageArguments = chooseLanguage(environment, language);
        // No display at all: a window would fail to open.
        environment.insert("QT_QPA_PLATFORM", "none-such");
        program.setProcessEnvironment(environment);
        program.start(INSTALLER_PROGRAM, languageArguments + arguments);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(program.readAllStandardOutput()).split('\n');
        QCOMPARE(lines.first(), firstLine);
        QCOMPARE(program.readAllStandardError(), QByteArray());
        if (arguments.contains("--help")) {
            const QString text = lines.join('\n');
            for (const char* option : { "--headless", "--workdir", "--game", "--no-install", "--repo", "--check-update",
                                        "--clean", "--uninstall", "--yes", "VORNHOLM_ARCH" })
                QVERIFY2(text.contains(option), option);
        }
        // No run: nothing was made in the home folder (no support folder, no lock, no work folder).
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
};

QTEST_GUILESS_MAIN(UsageTest)
#include "usage_test.moc"
