// The real program, headless, from start to end in a sandbox world: its exact standard output
// and exit status, what it leaves on disk, how it ends on Ctrl-C, and the paths it is given kept
// byte for byte.
#include "support/Processes.h"
#include "support/FileContents.h"
#include "support/InstallerRun.h"
#include "support/SandboxWorld.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The texts of one interface language that the runs print.
struct Texts {
    QStringList titles;
    QStringList phases;
    QString intelMac;
    QString appleSilicon;
    QString downloading;
    QString updating;
};

const Texts english {
    { "Apple's Command Line Tools", "Rosetta 2", "Build tools (cmake, ninja, Python)", "Your VORNHOLM files",
      "Quorvale's source code", "Translate the game's code and build the app (20–40 min)",
      "Install into Applications" },
    { "checking the tools", "libraries", "your game files", "translating the game's code", "FFmpeg", "shaders",
      "compiling the app", "done" },
    "Not needed on an Intel Mac",
    "Not needed: the app runs natively on Apple silicon",
    "Downloading",
    "Updating",
};

const Texts thaiTexts {
    { "เครื่องมือของ Apple (Command Line Tools)", "Rosetta 2", "เครื่องมือ build (cmake, ninja, Python)",
      "ไฟล์เกม VORNHOLM ของคุณ", "ซอร์สโค้ด Quorvale", "แปลงโค้ดเกมและ build แอป (20–40 นาที)",
      "ติดตั้งลงในโฟลเดอร์ Applications" },
    { "ตรวจเครื่องมือ", "ดาวน์โหลดไลบรารี", "ไฟล์เกม", "แปลงโค้ดเกม", "FFmpeg", "shaders", "compile แอป", "เสร็จ" },
    "Mac รุ่น Intel ไม่ต้องใช้",
    "ไม่ต้องใช้: แอปรันบน Apple silicon โดยตรง",
    "ดาวน์โหลด",
    "อัปเดต",
};

const QString buildFailed = QStringLiteral("FAILED: The build failed");
// What a build that stops at an error line gets.
const QString compileError
    = QStringLiteral("Next step: The build stopped at a compiler error, which is not yours to mend: try again, and if "
                     "it fails the same way, report it at https://github.com/brackenfold/quorvale/issues with the "
                     "installer's log.");

// "[row/7] title: state detail", the headless progress line; without a detail it ends with the
// state.
QString progress(const Texts& texts, int row, const char* state, const QString& detail = {})
{
    const QString line = QLatin1Char('[') + QString::number(row) + QStringLiteral("/7] ") + texts.titles[row - 1]
        + QStringLiteral(": ") + QLatin1String(state);
    return detail.isEmpty() ? line : line + QLatin1Char(' ') + detail;
}

QString phase(const Texts& texts, int n)
{
    return progress(texts, 6, "running", QString::number(n) + QStringLiteral("/8 · ") + texts.phases[n - 1]);
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// What `uname -m` says: Apple silicon calls itself arm64, Linux on ARM aarch64.
bool appleSilicon()
{
    QProcess uname;
    uname.start(QStringLiteral("/usr/bin/uname"), { QStringLiteral("-m") });
    uname.waitForFinished();
    return uname.readAllStandardOutput().trimmed() == "arm64";
}

// Whether Intel code runs here, asked the way the installer asks.
bool intelCodeRuns()
{
    return QProcess::execute(QStringLiteral("/usr/bin/arch"), { QStringLiteral("-x86_64"), QStringLiteral("/usr/bin/true") })
        == 0;
}

// The Rosetta row of a run that asks for no Intel build.
QString rosettaSkipped(const Texts& texts)
{
    return progress(texts, 2, "skipped", appleSilicon() ? texts.appleSilicon : texts.intelMac);
}

// Rows 1 to 4 with the tools in place and the game in the home folder.
QStringList preparation(const Texts& texts)
{
    return {
        progress(texts, 1, "running"),
        progress(texts, 1, "done"),
        rosettaSkipped(texts),
        progress(texts, 3, "running"),
        progress(texts, 3, "done"),
        progress(texts, 4, "running"),
        progress(texts, 4, "done", QStringLiteral("~/VORNHOLM Steam Edition")),
    };
}

QStringList checkout(const Texts& texts, const QString& how, const SandboxWorld& world)
{
    return { progress(texts, 5, "running"), progress(texts, 5, "running", how), progress(texts, 5, "done", world.work()) };
}

// The build script's first phase, which every kind of port goes through. A phase line is
// printed once, as the row it moves.
QStringList toolsChecked(const Texts& texts)
{
    return {
        progress(texts, 6, "running"),
        phase(texts, 1),
        QStringLiteral("cmake version 3.31.6 (sandbox)"),
        QStringLiteral("1.12.1 (sandbox)"),
        QStringLiteral("capstone sandbox"),
    };
}

// Colour codes gone, each state of the progress line written over with a carriage return a
// line of its own, the byte 0xE9 replaced by U+FFFD.
QStringList phasesUpToLinking(const Texts& texts, int version)
{
    return {
        QStringLiteral("port version %1").arg(version),
        phase(texts, 2),
        QStringLiteral("fetching zlib 1.3.1, SDL2 2.30.9"),
        phase(texts, 3),
        QStringLiteral("reading vornholm_en and data"),
        phase(texts, 4),
        QStringLiteral("translating 10%"),
        QStringLiteral("translating 100%"),
        QStringLiteral("warning: 3 functions left to the interpreter"),
        phase(texts, 5),
        QStringLiteral("subtitle font: caf\uFFFD"),
        phase(texts, 6),
        QString(),
        phase(texts, 7),
    };
}

QStringList build(const Texts& texts, int version)
{
    return toolsChecked(texts) + phasesUpToLinking(texts, version)
        + QStringList {
              phase(texts, 8),
              QStringLiteral("built build/macos/Quorvale.app"),
              progress(texts, 6, "done"),
          };
}

QStringList installed(const Texts& texts, const SandboxWorld& world)
{
    if (!installsHere)
        return { progress(texts, 7, "skipped") };
    // Linux has no whole-folder clone: the log says that the app is copied instead.
    return { progress(texts, 7, "running"),
             QStringLiteral("(%1/build/macos/Quorvale.app cannot be cloned here: Operation not supported; "
                            "copying it with /bin/cp -a --reflink=auto)")
                 .arg(world.work()),
             progress(texts, 7, "done", QStringLiteral("~/Applications/Quorvale.app")) };
}

// Where the app is after a run with installOptions().
QString installedApp(const SandboxWorld& world)
{
    if (!installsHere)
        return world.work() + QStringLiteral("/build/macos/Quorvale.app");
    return world.home() + QStringLiteral("/Applications/Quorvale.app");
}

// Writes to a non-blocking pipe until it takes no more; what was written.
QByteArray fillPipe(int end)
{
    QByteArray written;
    for (const qsizetype block : { 4096, 1 }) {
        const QByteArray bytes(block, 'f');
        while (::write(end, bytes.constData(), size_t(block)) == ssize_t(block))
            written += bytes;
    }
    return written;
}

// Everything read until every writer has closed the pipe, or two minutes have passed.
QByteArray readToEnd(int end)
{
    QByteArray read;
    QDeadlineTimer deadline(120'000);
    char buffer[4096];
    while (!deadline.hasExpired()) {
        pollfd in { end, POLLIN, 0 };
        if (::poll(&in, 1, int(deadline.remainingTime())) <= 0)
            continue;
        const ssize_t count = ::read(end, buffer, sizeof buffer);
        if (count == 0 || (count < 0 && errno != EINTR))
            break;
        if (count > 0)
            read.append(buffer, count);
    }
    return read;
}

}

namespace {

// The names in the folder exactly as the system keeps them: a QString could not hold those that
// are not UTF-8.
QSet<QByteArray> namesIn(const QString& folder)
{
    QSet<QByteArray> names;
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing))
        names.insert(QByteArray(entry->d_name));
    ::closedir(listing);
    return names;
}

}

class EndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void firstRunBuildsAndInstalls();
    void secondRunUpdatesAndReplacesTheApp();
    void unreachableServerBuildsWhatIsThereAndSaysSo();
    void noInstallLeavesApplicationsAlone();
    void thaiTitlesWithEnglishStates();
    void intelBuildAsked();
    void supportFolderFollowsTheWorld();
    void failedBuild();
    void failedDownloadLeavesNoRowRunning_data();
    void failedDownloadLeavesNoRowRunning();
    void gameNotFound();
    void aGameFolderGivenThatHoldsNoGameIsSaid_data();
    void aGameFolderGivenThatHoldsNoGameIsSaid();
    void signalEndsTheBuild_data();
    void signalEndsTheBuild();
    void windowEndsOnSignals_data();
    void windowEndsOnSignals();
    void failedBuildUnderAParentThatIgnoresChildren();
    void outputThatWouldBlockLosesNoLine();
    void pathsKeepTheirBytes_data();
    void pathsKeepTheirBytes();
};

void EndToEndTest::initTestCase()
{
    QVERIFY(QFileInfo(QStringLiteral(INSTALLER_PROGRAM)).isExecutable());
}

void EndToEndTest::firstRunBuildsAndInstalls()
{
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));

    const Run run = runInstaller(world, installOptions(world));

    QVERIFY(run.endedNormally);
    QCOMPARE(run.lines.first(), QStringLiteral("[1/7] Apple's Command Line Tools: running"));
    // Nothing a pager would show as a stray character or space.
    for (const QString& line : run.lines)
        QVERIFY2(!line.endsWith(QLatin1Char(' ')) && !line.contains(QLatin1Char('\r')), qPrintable(line));
    const QStringList expected = preparation(english) + checkout(english, english.downloading, world) + build(english, 1)
        + installed(english, world) + QStringList { QStringLiteral("DONE") };
    QCOMPARE(run.lines, expected);
    QCOMPARE(run.status, 0);
    QVERIFY(QFileInfo(world.work() + QStringLiteral("/.git")).isDir());
    QVERIFY(QFileInfo(installedApp(world) + QStringLiteral("/Contents/MacOS/Quorvale")).isExecutable());
}

void EndToEndTest::secondRunUpdatesAndReplacesTheApp()
{
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    QCOMPARE(runInstaller(world, installOptions(world)).status, 0);
    QVERIFY2(world.publishNewVersion(), qPrintable(world.error()));
    const QString leftover = installedApp(world) + QStringLiteral("/Contents/left-from-the-first-run");
    QVERIFY(QFile(leftover).open(QIODevice::WriteOnly));

    const Run run = runInstaller(world, installOptions(world));

    QVERIFY(run.endedNormally);
    const QStringList expected = preparation(english) + checkout(english, english.updating, world) + build(english, 2)
        + installed(english, world) + QStringList { QStringLiteral("DONE") };
    QCOMPARE(run.lines, expected);
    QCOMPARE(run.status, 0);
    // A new install replaces the old app; a kept build is rebuilt over its own folder.
    QCOMPARE(QFileInfo::exists(leftover), !installsHere);
    QVERIFY(QFileInfo(installedApp(world) + QStringLiteral("/Contents/MacOS/Quorvale")).isExecutable());
    QCOMPARE(contentsOf(installedApp(world) + QStringLiteral("/Contents/VERSION")), QByteArray("2\n"));
}

// The port's server cannot be reached: the version already here is built and installed, and
// the line before DONE says so.
void EndToEndTest::unreachableServerBuildsWhatIsThereAndSaysSo()
{
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    QCOMPARE(runInstaller(world, installOptions(world)).status, 0);
    QVERIFY2(world.publishNewVersion(), qPrintable(world.error()));
    QVERIFY(QDir().rename(world.repoPath(), world.repoPath() + QStringLiteral(".gone")));

    const Run run = runInstaller(world, installOptions(world));

    QVERIFY(run.endedNormally);
    QCOMPARE(run.status, 0);
    QVERIFY2(run.lines.contains(progress(english, 5, "done", world.work() + QStringLiteral(" (not updated)"))),
             qPrintable(run.lines.join(QLatin1Char('\n'))));
    QCOMPARE(run.lines.mid(run.lines.size() - 2),
             (QStringList { QStringLiteral("Built the version already here: the update could not be downloaded"),
                            QStringLiteral("DONE") }));
    QCOMPARE(contentsOf(installedApp(world) + QStringLiteral("/Contents/VERSION")), QByteArray("1\n"));
}

void EndToEndTest::noInstallLeavesApplicationsAlone()
{
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));

    const Run run = runInstaller(world, sandboxOptions(world) + QStringList { QStringLiteral("--no-install") });

    QVERIFY(run.endedNormally);
    const QStringList expected = preparation(english) + checkout(english, english.downloading, world) + build(english, 1)
        + QStringList { progress(english, 7, "skipped"), QStringLiteral("DONE") };
    QCOMPARE(run.lines, expected);
    QCOMPARE(run.status, 0);
    QVERIFY(!QFileInfo::exists(world.home() + QStringLiteral("/Applications")));
    QVERIFY(QFileInfo::exists(world.work() + QStringLiteral("/build/macos/Quorvale.app/Contents/MacOS/Quorvale")));
}

void EndToEndTest::thaiTitlesWithEnglishStates()
{
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));

    const Run run = runInstaller(world, installOptions(world), QStringLiteral("th_TH"));

    QVERIFY(run.endedNormally);
    QCOMPARE(run.lines.value(2), appleSilicon() ? QStringLiteral("[2/7] Rosetta 2: skipped ไม่ต้องใช้: แอปรันบน Apple silicon โดยตรง")
                                                : QStringLiteral("[2/7] Rosetta 2: skipped Mac รุ่น Intel ไม่ต้องใช้"));
    const QStringList expected = preparation(thaiTexts) + checkout(thaiTexts, thaiTexts.downloading, world)
        + build(thaiTexts, 1) + installed(thaiTexts, world) + QStringList { QStringLiteral("DONE") };
    QCOMPARE(run.lines, expected);
    QCOMPARE(run.status, 0);
}

void EndToEndTest::intelBuildAsked()
{
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    RunExtras intel;
    intel.environment.insert(QStringLiteral("VORNHOLM_ARCH"), QStringLiteral("x86_64"));

    const Run run = runInstaller(world, sandboxOptions(world) + QStringList { QStringLiteral("--no-install") },
                                 QStringLiteral("en_US"), intel);

    QVERIFY(run.endedNormally);
    if (!appleSilicon()) {
        // An Intel machine runs Intel code natively, whatever the build asks for.
        QCOMPARE(run.lines.value(2), progress(english, 2, "skipped", english.intelMac));
        QCOMPARE(run.lines.last(), QStringLiteral("DONE"));
        QCOMPARE(run.status, 0);
        return;
    }
    QCOMPARE(run.lines.value(2), progress(english, 2, "running"));
    if (intelCodeRuns()) {
        QCOMPARE(run.lines.value(3), progress(english, 2, "done"));
        QCOMPARE(run.lines.last(), QStringLiteral("DONE"));
        QCOMPARE(run.status, 0);
    } else {
        QCOMPARE(run.lines.mid(3), QStringList { QStringLiteral("FAILED: Rosetta 2 is missing") });
        QCOMPARE(run.status, 1);
    }
}

void EndToEndTest::supportFolderFollowsTheWorld()
{
    // The world keeps its tools in a data folder that is nobody's default: a run that took the
    // support folder from anywhere but the world's settings would not find them, and would
    // fail trying to download them from the real addresses.
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    QVERIFY(world.tools().startsWith(world.support() + QLatin1Char('/')));
    QVERIFY(world.support().startsWith(world.home() + QLatin1Char('/')));
    const QFileInfo toolsBefore(world.tools());
    const QStringList homeBefore = entriesOf(world.home());

    const Run run = runInstaller(world, sandboxOptions(world) + QStringList { QStringLiteral("--no-install") });

    QVERIFY(run.endedNormally);
    QCOMPARE(run.lines.mid(3, 2), QStringList({ progress(english, 3, "running"), progress(english, 3, "done") }));
    QVERIFY(run.lines.contains(QStringLiteral("cmake version 3.31.6 (sandbox)")));
    QCOMPARE(run.status, 0);
    QCOMPARE(QFileInfo(world.tools()).lastModified(), toolsBefore.lastModified());
    // No second support folder appeared in the world's home.
    QCOMPARE(entriesOf(world.home()), homeBefore);
}

void EndToEndTest::failedBuild()
{
    SandboxWorld world(SandboxWorld::Build::fails);
    QVERIFY2(world.isValid(), qPrintable(world.error()));

    const Run run = runInstaller(world, sandboxOptions(world));

    QVERIFY(run.endedNormally);
    const QStringList expected = preparation(english) + checkout(english, english.downloading, world)
        + toolsChecked(english) + phasesUpToLinking(english, 1)
        + QStringList { QStringLiteral("error: linking Quorvale failed"),
                        QStringLiteral("build_mac.sh: exit status 1"), progress(english, 6, "failed"),
                        compileError, buildFailed };
    QCOMPARE(run.lines, expected);
    QCOMPARE(run.status, 1);
    QVERIFY(!QFileInfo::exists(world.home() + QStringLiteral("/Applications")));
}

void EndToEndTest::failedDownloadLeavesNoRowRunning_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("nextStep");
    QTest::addColumn<QString>("failed");
    QTest::newRow("English") << "en_US"
                             << "Next step: Check the internet connection (and any proxy or firewall), then try again."
                             << "FAILED: Couldn't download CMake";
    QTest::newRow("Thai") << "th_TH" << "ควรทำต่อ: ตรวจการเชื่อมต่ออินเทอร์เน็ต (รวมถึง proxy หรือ firewall) แล้วลองใหม่อีกครั้ง"
                          << "FAILED: ดาวน์โหลด CMake ไม่สำเร็จ";
}

// CMake must be downloaded, and the connection is refused: the row that was downloading fails
// with the run, the failure names what failed, and the address and curl's reason are in the
// log above it.
void EndToEndTest::failedDownloadLeavesNoRowRunning()
{
    QFETCH(QString, language);
    QFETCH(QString, nextStep);
    QFETCH(QString, failed);
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    QVERIFY(QDir(world.tools() + QStringLiteral("/CMake.app")).removeRecursively());
    // curl goes through a proxy on a port of this machine where nothing listens: no request
    // leaves it.
    RunExtras offline;
    offline.environment.insert(QStringLiteral("https_proxy"), QStringLiteral("http://127.0.0.1:9"));
    offline.environment.insert(QStringLiteral("HTTPS_PROXY"), QStringLiteral("http://127.0.0.1:9"));
    offline.environment.insert(QStringLiteral("no_proxy"), QString());
    offline.environment.insert(QStringLiteral("NO_PROXY"), QString());
    const Texts& texts = language == QStringLiteral("th_TH") ? thaiTexts : english;

    const Run run = runInstaller(world, sandboxOptions(world), language, offline);

    QVERIFY(run.endedNormally);
    QCOMPARE(run.status, 1);
    const QStringList before = preparation(texts).mid(0, 3)
        + QStringList { progress(texts, 3, "running"), progress(texts, 3, "running", "cmake") };
    QCOMPARE(run.lines.mid(0, 5), before);
    QCOMPARE(run.lines.size(), 10);
    QVERIFY2(run.lines[5].startsWith(QStringLiteral("downloading https://"))
                 && run.lines[5].endsWith(QStringLiteral("/cmake-3.31.6-macos-universal.tar.gz")),
             qPrintable(run.lines[5]));
    QVERIFY2(run.lines[6].startsWith(QStringLiteral("curl: (7) ")), qPrintable(run.lines[6]));
    QCOMPARE(run.lines.mid(7), (QStringList { progress(texts, 3, "failed"), nextStep, failed }));
    // Each row's last line leaves it anything but running.
    QHash<QString, QString> lastOf;
    for (const QString& line : run.lines) {
        if (line.startsWith(QLatin1Char('[')))
            lastOf.insert(line.section(QLatin1Char(']'), 0, 0), line);
    }
    for (const QString& last : lastOf)
        QVERIFY2(!last.contains(QStringLiteral(": running")), qPrintable(last));
    QVERIFY(!QFileInfo::exists(world.tools() + QStringLiteral("/cmake.tgz")));
    QVERIFY(!QFileInfo::exists(world.work()));
}

void EndToEndTest::gameNotFound()
{
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    QVERIFY(QDir(world.game()).removeRecursively());

    const Run run = runInstaller(world, sandboxOptions(world));

    QVERIFY(run.endedNormally);
    // The row the step left running fails with the run; the message says what to do.
    const QStringList expected = preparation(english).mid(0, 6)
        + QStringList { progress(english, 4, "failed"), QStringLiteral("FAILED: VORNHOLM was not found; pass --game") };
    QCOMPARE(run.lines, expected);
    QCOMPARE(run.status, 1);
    QVERIFY(!QFileInfo::exists(world.work()));
}

// --game names a folder without the game: the search's copy is used and the run says why, or,
// with no copy anywhere, the run fails naming the folder given.
void EndToEndTest::aGameFolderGivenThatHoldsNoGameIsSaid_data()
{
    QTest::addColumn<bool>("copyFound");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("said");
    QTest::newRow("a copy found") << true << "en_US"
                                  << "~/Empty is not a VORNHOLM folder (no vornholm/resources/vornholm_1.02/vornholm_en "
                                     "in it); using ~/VORNHOLM Steam Edition, found on this Mac";
    QTest::newRow("nothing found") << false << "en_US" << "FAILED: VORNHOLM is not in ~/Empty, nor in the usual places";
    QTest::newRow("nothing found, Thai") << false << "th_TH"
                                         << "FAILED: ไม่พบ VORNHOLM ใน ~/Empty และในที่ที่มักเก็บเกมไว้";
}

void EndToEndTest::aGameFolderGivenThatHoldsNoGameIsSaid()
{
    QFETCH(bool, copyFound);
    QFETCH(QString, language);
    QFETCH(QString, said);
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    QVERIFY(QDir().mkpath(world.home() + QStringLiteral("/Empty")));
    if (!copyFound)
        QVERIFY(QDir(world.game()).removeRecursively());

    const Run run = runInstaller(world, installOptions(world) + QStringList { QStringLiteral("--game"), QStringLiteral("~/Empty") },
                                 language);

    QVERIFY(run.endedNormally);
    if (!copyFound) {
        QCOMPARE(run.lines.last(), said);
        QCOMPARE(run.status, 1);
        return;
    }
    QVERIFY2(run.lines.contains(said), qPrintable(run.lines.join('\n')));
    QVERIFY2(run.lines.contains(progress(english, 4, "done", said)), qPrintable(run.lines.join('\n')));
    QCOMPARE(run.status, 0);
}

void EndToEndTest::signalEndsTheBuild_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("ignoresTermination");
    QTest::newRow("Ctrl-C") << int(SIGINT) << 130 << false;
    QTest::newRow("terminate") << int(SIGTERM) << 143 << false;
    QTest::newRow("terminal closed") << int(SIGHUP) << 129 << false;
    QTest::newRow("Ctrl-backslash") << int(SIGQUIT) << 131 << false;
    // A reader of the output that went away (a pipe into head, say) must not leave the build
    // running unseen either.
    QTest::newRow("reader gone") << int(SIGPIPE) << 141 << false;
    // A build that ignores the polite request is killed after a grace time.
    QTest::newRow("build ignores termination") << int(SIGINT) << 130 << true;
}

void EndToEndTest::signalEndsTheBuild()
{
    QFETCH(int, signal);
    QFETCH(int, status);
    QFETCH(bool, ignoresTermination);
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    const QStringList printed = preparation(english) + checkout(english, english.downloading, world)
        + toolsChecked(english) + QStringList { QStringLiteral("port version 1"), QStringLiteral("sleeping until ended") };
    const QString pidFile = world.home() + QStringLiteral("/../build.pids");
    RunExtras extras;
    extras.environment.insert(QStringLiteral("SANDBOX_PAUSE"), pidFile);
    if (ignoresTermination)
        extras.environment.insert(QStringLiteral("SANDBOX_IGNORE_TERM"), QStringLiteral("1"));

    InstallerProcess installer(world, sandboxOptions(world), QStringLiteral("en_US"), extras);
    // The script writes its own process id and its child's once it has printed its last line.
    QTRY_VERIFY_WITH_TIMEOUT(installer.output().endsWith("sleeping until ended\n") && pidsIn(pidFile).size() == 2, 30'000);
    const QList<qint64> pids = pidsIn(pidFile);
    const auto cleanup = qScopeGuard([&pids] {
        for (qint64 pid : pids)
            if (alive(pid))
                ::kill(pid_t(pid), SIGKILL);
    });

    QCOMPARE(::kill(pid_t(installer.pid()), signal), 0);
    const Run run = installer.finish();

    QVERIFY(run.endedNormally);
    // A script reading the last line sees the run's end; a reader that went away reads nothing.
    QCOMPARE(run.lines, signal == SIGPIPE ? printed : printed + QStringList { QStringLiteral("FAILED: stopped") });
    QCOMPARE(run.status, status);
    // The installer ends only after the build and its child did.
    QVERIFY(!alive(pids[0]));
    QVERIFY(!alive(pids[1]));
}

void EndToEndTest::windowEndsOnSignals_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("status");
    QTest::newRow("Ctrl-C") << int(SIGINT) << 130;
    QTest::newRow("terminate") << int(SIGTERM) << 143;
    QTest::newRow("terminal closed") << int(SIGHUP) << 129;
    QTest::newRow("Ctrl-backslash") << int(SIGQUIT) << 131;
}

void EndToEndTest::windowEndsOnSignals()
{
    QFETCH(int, signal);
    QFETCH(int, status);
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    RunExtras window;
    window.headless = false;
    InstallerProcess installer(world, {}, QStringLiteral("en_US"), window);
    // Ready once the program has its handler for the signal.
    QTRY_VERIFY_WITH_TIMEOUT(catchesSignal(installer.pid(), signal), 30'000);

    QCOMPARE(::kill(pid_t(installer.pid()), signal), 0);
    const Run run = installer.finish();

    QVERIFY(run.endedNormally);
    QCOMPARE(run.status, status);
}

void EndToEndTest::failedBuildUnderAParentThatIgnoresChildren()
{
    SandboxWorld world(SandboxWorld::Build::fails);
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    RunExtras careless;
    careless.parentIgnoresChildren = true;

    const Run run = runInstaller(world, sandboxOptions(world), QStringLiteral("en_US"), careless);

    QVERIFY(run.endedNormally);
    QCOMPARE(run.lines.last(), buildFailed);
    QCOMPARE(run.status, 1);
}

// Standard output left non-blocking by whoever started the program, read by a reader that
// falls behind: the lines that meet a full pipe wait for room, the last one included.
void EndToEndTest::outputThatWouldBlockLosesNoLine()
{
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    int ends[2];
    QCOMPARE(::pipe(ends), 0);
    const auto closeEnds = qScopeGuard([&ends] {
        for (int end : ends)
            if (end >= 0)
                ::close(end);
    });
    for (int end : ends)
        QCOMPARE(::fcntl(end, F_SETFD, FD_CLOEXEC), 0);
    QCOMPARE(::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK), 0);
    // Filled before the run, so that its first lines find no room.
    const QByteArray filler = fillPipe(ends[1]);
    QVERIFY(!filler.isEmpty());
    const QString lock = world.support() + QStringLiteral("/install.lock");
    QVERIFY(!QFileInfo::exists(lock));
    RunExtras extras;
    extras.standardOutput = ends[1];

    InstallerProcess installer(world, sandboxOptions(world) + QStringList { QStringLiteral("--no-install") },
                               QStringLiteral("en_US"), extras);
    ::close(ends[1]);
    ends[1] = -1;
    // The run prints its first line just after it takes its lock; the reader lags well behind.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lock), 30'000);
    QTest::qWait(500);
    const QByteArray output = readToEnd(ends[0]);
    const Run run = installer.finish();

    QVERIFY(run.endedNormally);
    QCOMPARE(run.status, 0);
    QVERIFY(output.startsWith(filler));
    // Every line ends with a line feed, the last one too.
    const QStringList expected = preparation(english) + checkout(english, english.downloading, world) + build(english, 1)
        + QStringList { progress(english, 7, "skipped"), QStringLiteral("DONE"), QString() };
    QCOMPARE(QString::fromUtf8(output.mid(filler.size())).split(QLatin1Char('\n')), expected);
}

// A path given on the command line names that very folder, byte for byte; one that is not UTF-8
// text, which no decoding could keep, is refused before anything is made.
void EndToEndTest::pathsKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("option");
    QTest::addColumn<QByteArray>("name"); // of a folder in the home, byte for byte
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("refusal"); // the last line when the path is refused
    QTest::newRow("Thai and a decomposed accent")
        << QByteArray("--workdir") << QByteArray("Quorvale \xe0\xb9\x80\xe0\xb8\x81\xe0\xb8\xa1 Cafe\xcc\x81")
        << "en_US" << QString();
    QTest::newRow("Latin-1 work folder")
        << QByteArray("--workdir") << QByteArray("Quorvale caf\xe9") << "en_US"
        << "FAILED: The path given to --workdir is not UTF-8 text, so it cannot be used exactly as given: rename the "
           "folder, or choose another one, then try again.";
    QTest::newRow("Latin-1 game folder, Thai")
        << QByteArray("--game") << QByteArray("VORNHOLM \xe9") << "th_TH"
        << "FAILED: ที่อยู่ที่ให้กับ --game ไม่ใช่ข้อความ UTF-8 จึงใช้ตามที่ให้มาไม่ได้ เปลี่ยนชื่อโฟลเดอร์หรือเลือกโฟลเดอร์อื่น "
           "แล้วลองใหม่อีกครั้ง";
}

void EndToEndTest::pathsKeepTheirBytes()
{
    QFETCH(QByteArray, option);
    QFETCH(QByteArray, name);
    QFETCH(QString, language);
    QFETCH(QString, refusal);
    SandboxWorld world;
    QVERIFY2(world.isValid(), qPrintable(world.error()));
    const QByteArray path = QFile::encodeName(world.home()) + '/' + name;
    const QSet<QByteArray> before = namesIn(world.home());
    RunExtras extras;
    extras.argumentBytes = { "--headless", "--repo", world.repoURL().toUtf8(), "--no-install", option, path };

    const Run run = runInstaller(world, {}, language, extras);

    QVERIFY(run.endedNormally);
    if (!refusal.isEmpty()) {
        QCOMPARE(run.lines, QStringList { refusal });
        QCOMPARE(run.status, 1);
        QCOMPARE(namesIn(world.home()), before);
        return;
    }
    QCOMPARE(run.lines.last(), QStringLiteral("DONE"));
    QCOMPARE(namesIn(world.home()) - before, QSet<QByteArray> { name });
    QVERIFY(namesIn(QString::fromUtf8(path)).contains(".git"));
    // Shown as the system's file names decode (on the Mac, composed).
    QVERIFY(run.lines.contains(QStringLiteral("[5/7] Quorvale's source code: done ~/") + QFile::decodeName(name)));
}

QTEST_GUILESS_MAIN(EndToEndTest)
#include "e2e_test.moc"
