// The build-tools step's whole road with the real curl, tar, unzip and python3: archives from a
// local server, capstone from a local wheel.
#include "support/BuildToolsFixture.h"
#include "support/TempHome.h"

#include "engine/Installer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

// Runs the build-tools step in a temporary home with real programs, then starts the installed
// tools to see that they work. One download server is shared by all the tests, while each test
// gets a new home and a tools folder inside it. The arguments here make a Python print its
// capstone version, which proves that the module can be imported.
const QStringList capstoneVersion { QStringLiteral("-c"), QStringLiteral("import capstone; print(capstone.__version__)") };

}

class BuildToolsRealTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void downloadsAndCapstone();
    void environmentWithoutCapstoneIsCleared();

private:
    QString tool(const QString& relative) const { return tools_ + "/" + relative; }

    std::unique_ptr<ToolDownloads> downloads_;
    std::unique_ptr<TempHome> home_;
    QString tools_;
};

void BuildToolsRealTest::initTestCase()
{
    downloads_ = std::make_unique<ToolDownloads>();
    QVERIFY(downloads_->ready());
}

// The home must exist before the Installer is asked for its tools folder, which is found from it.
// The check stops a test whose tools folder is outside the temporary home.
void BuildToolsRealTest::init()
{
    home_ = std::make_unique<TempHome>();
    tools_ = Installer().settings.tools();
    QVERIFY(tools_.startsWith(home_->path()));
}

void BuildToolsRealTest::cleanup()
{
    home_.reset();
}

void BuildToolsRealTest::downloadsAndCapstone()
{
    Settings settings;
    // The settings must point at the local server before the installer is made from them.
    downloads_->serveInto(settings);
    Installer installer(settings);

    QStringList printed;
    const Ending ending = buildToolsHeadless(installer, &printed);

    QVERIFY2(ending.kind == Ending::Kind::returned, qPrintable(ending.message + "\n" + printed.join("\n")));
    // Each part shows its name on the step's row before it is worked on, in this order.
    const QStringList rows { toolsRow("running"), toolsRow("running", "cmake"), toolsRow("running", "ninja"),
                             toolsRow("running", "Python + capstone"), toolsRow("done") };
    QCOMPARE(printed.filter(QRegularExpression("^\\[3/7\\] ")), rows);
    QCOMPARE(printed.filter(QRegularExpression("^downloading ")),
             (QStringList { "downloading " + settings.cmakeURL, "downloading " + settings.ninjaURL }));
    QCOMPARE(outputOf(tool("CMake.app/Contents/bin/cmake")), QStringLiteral("cmake version 3.31.6"));
    QCOMPARE(outputOf(tool("bin/ninja")), QStringLiteral("1.12.1"));
    // The archives are gone and the tarball's top folder was dropped.
    QCOMPARE(QDir(tools_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList { "bin", "CMake.app", "venv" }));
    QCOMPARE(outputOf(tool("venv/bin/python3"), capstoneVersion), QStringLiteral("5.0.1"));

    // Everything is in place now: the next run only looks.
    QCOMPARE(buildToolsHeadless(installer, &printed).kind, Ending::Kind::returned);
    QCOMPARE(printed, (QStringList { toolsRow("running"), toolsRow("done") }));
}

void BuildToolsRealTest::environmentWithoutCapstoneIsCleared()
{
    // CMake and Ninja are in place, so the environment is the only part left to do.
    placeCMake(tools_);
    placeNinja(tools_);
    // This makes a real environment that has neither pip nor capstone, so the import check fails
    // in it.
    QCOMPARE(QProcess::execute("/usr/bin/python3", { "-m", "venv", "--without-pip", tool("venv") }), 0);
    QFile leftOver(tool("venv/left-over"));
    QVERIFY(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();
    Installer installer;

    const Ending ending = buildToolsHeadless(installer);

    QVERIFY2(ending.kind == Ending::Kind::returned, qPrintable(ending.message));
    // The extra file shows that the old environment was emptied, not just added to.
    QVERIFY(!QFile::exists(tool("venv/left-over")));
    QCOMPARE(outputOf(tool("venv/bin/python3"), capstoneVersion), QStringLiteral("5.0.1"));
}

QTEST_MAIN(BuildToolsRealTest)
#include "buildtools_real_test.moc"
