// How the program gets to its window, or says why it cannot: without a display (over ssh, say)
// and without its window module it prints one clear line and ends with status 1, instead of the
// toolkit's own abort; a run without a window never loads the window's libraries.
#include "support/InstallerRun.h"
#include "support/SandboxWorld.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Ending {
    int status = -1;
    QString error;
    QByteArray output;
};

Ending runWindowMode(const QString& program, const QString& language, bool withDisplay)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    if (withDisplay)
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LANGUAGE", language);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, {});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return { process.exitCode(), QString::fromUtf8(process.readAllStandardError()), process.readAllStandardOutput() };
}

}

class WindowStartTest : public QObject {
    Q_OBJECT

private slots:
    void withoutADisplaySaysSoAndPointsToHeadless_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("line");
        QTest::newRow("English") << "en_US"
                                 << "No display was found, so the window cannot open: --headless installs "
                                    "without a window (or try scripts/demo).";
        QTest::newRow("Thai") << "th_TH"
                              << "ไม่พบจอภาพ จึงเปิดหน้าต่างไม่ได้ ใช้ --headless เพื่อติดตั้งโดยไม่มีหน้าต่าง "
                                 "(หรือลอง scripts/demo)";
    }
    void withoutADisplaySaysSoAndPointsToHeadless()
    {
        QFETCH(QString, language);
        QFETCH(QString, line);
        TempHome home;
        const Ending ending = runWindowMode(INSTALLER_PROGRAM, language, false);
        QCOMPARE(ending.status, 1);
        QCOMPARE(ending.error, line + "\n");
        QCOMPARE(ending.output, QByteArray());
    }

    void withoutItsWindowModuleSaysWhatToDo_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("English") << "en_US" << "The window cannot open: the installer's window part could not be loaded ("
                                 << "). Download the installer again, or use --headless to install without a window.\n";
        QTest::newRow("Thai") << "th_TH" << "เปิดหน้าต่างไม่ได้: โหลดส่วนหน้าต่างของตัวติดตั้งไม่ได้ ("
                              << ") ดาวน์โหลดตัวติดตั้งมาใหม่ หรือใช้ --headless เพื่อติดตั้งโดยไม่มีหน้าต่าง\n";
    }
    void withoutItsWindowModuleSaysWhatToDo()
    {
        QFETCH(QString, language);
        QFETCH(QString, start);
        QFETCH(QString, end);
        TempHome home;
        // The program alone, in a folder of its own.
        QTemporaryDir folder;
        const QString program = folder.filePath("quorvale-installer");
        QVERIFY(QFile::copy(INSTALLER_PROGRAM, program));
        const Ending ending = runWindowMode(program, language, true);
        QCOMPARE(ending.status, 1);
        QVERIFY2(ending.error.startsWith(start) && ending.error.endsWith(end), qPrintable(ending.error));
        QVERIFY2(ending.error.contains("quorvale-window.so"), qPrintable(ending.error));
        QCOMPARE(ending.output, QByteArray());
    }

    // The system's loader lists what it loads: the engine's Qt Core, none of the window's part.
    void aHeadlessRunLoadsNoneOfTheWindowsLibraries()
    {
        SandboxWorld world;
        QTemporaryDir listings;
        RunExtras extras;
#ifdef Q_OS_MACOS
        extras.environment.insert("DYLD_PRINT_LIBRARIES", "1");
#else
        extras.environment.insert("LD_DEBUG", "files");
        extras.environment.insert("LD_DEBUG_OUTPUT", listings.filePath("loaded"));
#endif
        InstallerProcess process(world, sandboxOptions(world) + QStringList { "--no-install" }, "en_US", extras);
        const Run run = process.finish();
        QVERIFY2(run.endedNormally && run.status == 0, qPrintable(run.lines.join('\n')));
        QVERIFY(run.lines.contains("DONE"));
#ifdef Q_OS_MACOS
        const QString loaded = QString::fromUtf8(process.errorOutput());
#else
        QFile listing(listings.filePath("loaded.%1").arg(process.pid()));
        QVERIFY(listing.open(QIODevice::ReadOnly));
        const QString loaded = QString::fromUtf8(listing.readAll());
#endif
        QVERIFY2(loaded.contains("QtCore") || loaded.contains("Qt6Core"), qPrintable(loaded.left(2000)));
        for (const char* windowPart : { "Qt6Widgets", "QtWidgets", "Qt6Gui", "QtGui", "Qt6Svg", "QtSvg", "quorvale-window" })
            QVERIFY2(!loaded.contains(windowPart), windowPart);
    }
};

QTEST_GUILESS_MAIN(WindowStartTest)
#include "window_start_test.moc"
