// The build-tools step: stand-in programs for the decisions and failures, and real downloads
// from a local server, the real tar, unzip and python3 for the whole road.
#include "support/Archives.h"
#include "support/FakeProgram.h"
#include "support/HttpServer.h"
#include "support/OnThread.h"
#include "support/Stdout.h"
#include "support/TempHome.h"

#include "engine/Installer.h"
#include "engine/Language.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The headless progress line of this step's row.
QString row(const QString& state, const QString& detail = {})
{
    return QStringLiteral("[3/7] Build tools (cmake, ninja, Python): ") + state + QLatin1Char(' ') + detail;
}

QStringList rowLines(const QStringList& printed)
{
    return printed.filter(QRegularExpression(QStringLiteral("^\\[3/7\\] ")));
}

// What a program prints, or nothing when it could not run or failed.
QString outputOf(const QString& program, const QStringList& arguments = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A stand-in for the environment's python3: the import check gives importStatus, anything
// else (pip) gives otherStatus.
QString venvPython(const QString& path, int importStatus, int otherStatus)
{
    const QFileInfo info(path);
    return recordingProgram(info.path(), info.fileName(), otherStatus,
                            QStringLiteral("[ \"$1\" = -c ] && exit %1").arg(importStatus));
}

}

class BuildToolsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void secondRunDoesNothing();
    void onlyNinjaIsMissing();
    void wrongNinjaDigest();
    void failures_data();
    void failures();
    void environmentWithoutCapstoneIsMadeAgain();
    void toolsFolderCannotBeMade();
    void realDownloadsAndCapstone();
    void realEnvironmentWithoutCapstoneIsCleared();

private:
    // Settings whose downloads come from the local server, and whose programs are stand-ins
    // that record their calls and must not be reached unless a test says otherwise.
    Settings fakeSettings() const;
    QString tool(const QString& relative) const { return tools_ + "/" + relative; }
    void placeCMake() const { writeProgram(tool("CMake.app/Contents/bin"), "cmake", "exit 0"); }
    void placeNinja() const { writeProgram(tool("bin"), "ninja", "exit 0"); }
    Ending headlessRun(Installer& installer, QStringList* printed = nullptr);

    QTemporaryDir served_;
    QTemporaryDir wheels_;
    std::unique_ptr<HttpServer> server_;
    QString cmakeSHA_;
    QString ninjaSHA_;
    std::unique_ptr<TempHome> home_;
    QString fake_;
    QString tools_;
};

void BuildToolsTest::initTestCase()
{
    QVERIFY(makeCMakeArchive(served_.filePath("cmake.tar.gz")));
    QVERIFY(makeNinjaZip(served_.filePath("ninja-mac.zip")));
    QVERIFY(makeCapstoneWheel(wheels_.path()));
    cmakeSHA_ = sha256OfFile(served_.filePath("cmake.tar.gz"));
    ninjaSHA_ = sha256OfFile(served_.filePath("ninja-mac.zip"));
    server_ = std::make_unique<HttpServer>(served_.path());
    QVERIFY(server_->listening());
    // pip's own settings, passed on to every child: the local wheel instead of the index.
    qputenv("PIP_NO_INDEX", "1");
    qputenv("PIP_FIND_LINKS", wheels_.path().toUtf8());
}

void BuildToolsTest::init()
{
    home_ = std::make_unique<TempHome>();
    fake_ = home_->make(QStringLiteral("fake"));
    tools_ = Installer().tools();
    QVERIFY(tools_.startsWith(home_->path()));
}

void BuildToolsTest::cleanup()
{
    thai = false;
    home_.reset();
}

Settings BuildToolsTest::fakeSettings() const
{
    Settings settings;
    settings.cmakeURL = server_->url(QStringLiteral("cmake.tar.gz"));
    settings.cmakeSHA = cmakeSHA_;
    settings.ninjaURL = server_->url(QStringLiteral("ninja-mac.zip"));
    settings.ninjaSHA = ninjaSHA_;
    settings.programs.curl = recordingProgram(fake_, QStringLiteral("curl"), 1);
    settings.programs.tar = recordingProgram(fake_, QStringLiteral("tar"), 1);
    settings.programs.unzip = recordingProgram(fake_, QStringLiteral("unzip"), 1);
    settings.programs.python3 = recordingProgram(fake_, QStringLiteral("python3"), 1);
    return settings;
}

Ending BuildToolsTest::headlessRun(Installer& installer, QStringList* printed)
{
    installer.headless = true;
    Ending ending;
    const QStringList lines = standardOutputOf([&] { ending = runOnThread([&] { installer.buildTools(); }); });
    if (printed)
        *printed = lines;
    return ending;
}

void BuildToolsTest::secondRunDoesNothing()
{
    placeCMake();
    placeNinja();
    const QString python = venvPython(tool("venv/bin/python3"), 0, 1);
    const Settings settings = fakeSettings();
    Installer installer(settings);

    QStringList printed;
    const Ending ending = headlessRun(installer, &printed);

    QCOMPARE(ending.kind, Ending::Kind::returned);
    QCOMPARE(printed, (QStringList { row("running"), row("done") }));
    QCOMPARE(recordedCalls(python), (QList<QStringList> { { "-c", "import capstone" } }));
    for (const QString& program : { settings.programs.curl, settings.programs.tar, settings.programs.unzip,
                                    settings.programs.python3 })
        QVERIFY2(recordedCalls(program).isEmpty(), qPrintable(program));
}

void BuildToolsTest::onlyNinjaIsMissing()
{
    placeCMake();
    venvPython(tool("venv/bin/python3"), 0, 1);
    Settings settings = fakeSettings();
    settings.programs.curl = QStringLiteral("/usr/bin/curl");
    settings.programs.unzip = QStringLiteral("/usr/bin/unzip");
    Installer installer(settings);

    QStringList printed;
    const Ending ending = headlessRun(installer, &printed);

    QCOMPARE(ending.kind, Ending::Kind::returned);
    QCOMPARE(printed, (QStringList { row("running"), row("running", "ninja"), "downloading " + settings.ninjaURL,
                                     row("done") }));
    QCOMPARE(outputOf(tool("bin/ninja")), QStringLiteral("1.12.1"));
    QVERIFY(!QFile::exists(tool("ninja.zip")));
    QVERIFY(recordedCalls(settings.programs.tar).isEmpty());
}

void BuildToolsTest::wrongNinjaDigest()
{
    placeCMake();
    Settings settings = fakeSettings();
    settings.programs.curl = QStringLiteral("/usr/bin/curl");
    settings.ninjaSHA = cmakeSHA_;
    Installer installer(settings);

    const Ending ending = runOnThread([&] { installer.buildTools(); });

    QCOMPARE(failedMessage(ending), "The download does not match its checksum: " + settings.ninjaURL);
    QTRY_COMPARE(installer.steps()[2].detail, QStringLiteral("ninja"));
    QCOMPARE(installer.steps()[2].state, Step::State::running);
    QCOMPARE(sha256OfFile(tool("ninja.zip")), ninjaSHA_);
    QVERIFY(recordedCalls(settings.programs.unzip).isEmpty());
}

void BuildToolsTest::failures_data()
{
    QTest::addColumn<QString>("failing"); // the one program that fails
    QTest::addColumn<bool>("inThai");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("archiveLeft"); // empty: none

    const QString python = QStringLiteral("Python's capstone could not be installed");
    QTest::newRow("tar") << "tar" << false << "cmake could not be unpacked" << "cmake" << "cmake.tgz";
    QTest::newRow("tar in Thai") << "tar" << true << "cmake could not be unpacked" << "cmake" << "cmake.tgz";
    QTest::newRow("unzip") << "unzip" << false << "ninja could not be unpacked" << "ninja" << "ninja.zip";
    QTest::newRow("venv") << "venv" << false << python << "Python + capstone" << "";
    QTest::newRow("pip") << "pip" << false << python << "Python + capstone" << "";
    QTest::newRow("pip in Thai") << "pip" << true << "ติดตั้ง Python capstone ไม่สำเร็จ" << "Python + capstone" << "";
}

// Each part fails on its own program; the parts before it are in place already.
void BuildToolsTest::failures()
{
    QFETCH(QString, failing);
    QFETCH(bool, inThai);
    QFETCH(QString, message);
    QFETCH(QString, detail);
    QFETCH(QString, archiveLeft);
    thai = inThai;
    if (failing != "tar")
        placeCMake();
    if (failing == "venv" || failing == "pip")
        placeNinja();
    const QString python = venvPython(tool("venv/bin/python3"), 1, failing == "pip" ? 1 : 0);
    Settings settings = fakeSettings();
    settings.programs.curl = QStringLiteral("/usr/bin/curl");
    settings.programs.python3 = recordingProgram(fake_, QStringLiteral("python3"), failing == "venv" ? 1 : 0);
    Installer installer(settings);

    const Ending ending = runOnThread([&] { installer.buildTools(); });

    QCOMPARE(failedMessage(ending), message);
    QTRY_COMPARE(installer.steps()[2].detail, detail);
    QCOMPARE(installer.steps()[2].state, Step::State::running);
    if (!archiveLeft.isEmpty())
        QVERIFY(QFile::exists(tool(archiveLeft)));
    // pip runs only in an environment that was made.
    QCOMPARE(recordedCalls(python).size(), failing == "venv" ? 1 : failing == "pip" ? 2 : 0);
}

void BuildToolsTest::environmentWithoutCapstoneIsMadeAgain()
{
    placeCMake();
    placeNinja();
    const QString python = venvPython(tool("venv/bin/python3"), 1, 0);
    Settings settings = fakeSettings();
    settings.programs.python3 = recordingProgram(fake_, QStringLiteral("python3"), 0);
    Installer installer(settings);

    QStringList printed;
    const Ending ending = headlessRun(installer, &printed);

    QCOMPARE(ending.kind, Ending::Kind::returned);
    QCOMPARE(printed, (QStringList { row("running"), row("running", "Python + capstone"), row("done") }));
    QCOMPARE(recordedCalls(settings.programs.python3), (QList<QStringList> { { "-m", "venv", "--clear", tool("venv") } }));
    const QList<QStringList> expected {
        { "-c", "import capstone" },
        { "-m", "pip", "install", "-q", "--disable-pip-version-check", "capstone" },
    };
    QCOMPARE(recordedCalls(python), expected);
}

void BuildToolsTest::toolsFolderCannotBeMade()
{
    // A file where the installer's own folder should be.
    home_->write(QStringLiteral(".local/share/Quorvale Installer"));
    const Settings settings = fakeSettings();
    Installer installer(settings);

    const Ending ending = runOnThread([&] { installer.buildTools(); });

    QCOMPARE(ending.kind, Ending::Kind::error);
    QVERIFY2(ending.message.startsWith("Could not create the folder " + tool("bin") + ": "), qPrintable(ending.message));
    QTRY_COMPARE(installer.steps()[2].state, Step::State::running);
    QCOMPARE(installer.steps()[2].detail, QString());
    QVERIFY(recordedCalls(settings.programs.curl).isEmpty());
}

void BuildToolsTest::realDownloadsAndCapstone()
{
    Settings settings;
    settings.cmakeURL = server_->url(QStringLiteral("cmake.tar.gz"));
    settings.cmakeSHA = cmakeSHA_;
    settings.ninjaURL = server_->url(QStringLiteral("ninja-mac.zip"));
    settings.ninjaSHA = ninjaSHA_;
    Installer installer(settings);

    QStringList printed;
    const Ending ending = headlessRun(installer, &printed);

    QVERIFY2(ending.kind == Ending::Kind::returned, qPrintable(ending.message + "\n" + printed.join("\n")));
    const QStringList rows { row("running"), row("running", "cmake"), row("running", "ninja"),
                             row("running", "Python + capstone"), row("done") };
    QCOMPARE(rowLines(printed), rows);
    QCOMPARE(printed.filter(QRegularExpression("^downloading ")),
             (QStringList { "downloading " + settings.cmakeURL, "downloading " + settings.ninjaURL }));
    QCOMPARE(outputOf(tool("CMake.app/Contents/bin/cmake")), QStringLiteral("cmake version 3.31.6"));
    QCOMPARE(outputOf(tool("bin/ninja")), QStringLiteral("1.12.1"));
    QCOMPARE(QDir(tools_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList { "bin", "CMake.app", "venv" }));
    QCOMPARE(outputOf(tool("venv/bin/python3"), { "-c", "import capstone; print(capstone.__version__)" }),
             QStringLiteral("5.0.1"));

    // Everything is in place now: the next run only looks.
    QCOMPARE(headlessRun(installer, &printed).kind, Ending::Kind::returned);
    QCOMPARE(printed, (QStringList { row("running"), row("done") }));
}

void BuildToolsTest::realEnvironmentWithoutCapstoneIsCleared()
{
    placeCMake();
    placeNinja();
    QCOMPARE(QProcess::execute("/usr/bin/python3", { "-m", "venv", "--without-pip", tool("venv") }), 0);
    home_->write(QStringLiteral(".local/share/Quorvale Installer/tools/venv/left-over"));
    Installer installer;

    const Ending ending = headlessRun(installer);

    QVERIFY2(ending.kind == Ending::Kind::returned, qPrintable(ending.message));
    QVERIFY(!QFile::exists(tool("venv/left-over")));
    QCOMPARE(outputOf(tool("venv/bin/python3"), { "-c", "import capstone; print(capstone.__version__)" }),
             QStringLiteral("5.0.1"));
}

QTEST_MAIN(BuildToolsTest)
#include "buildtools_test.moc"
