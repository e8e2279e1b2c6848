// How the program gets to its window, or says why it cannot: without a display (over ssh, say)
// it prints one clear line and ends with status 1, instead of the toolkit's own abort; a run
// without a window needs no display at all.
#include "support/InstallerRun.h"
#include "support/SandboxWorld.h"
#include "support/TempHome.h"

#include <QProcess>
#include <QTest>

namespace {

struct Ending {
    int status = -1;
    QString error;
    QByteArray output;
};

Ending runWithoutADisplay(const QString& language)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    environment.insert("LANGUAGE", language);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(INSTALLER_PROGRAM, {});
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
#ifdef Q_OS_MACOS
        QSKIP("A Mac always has its display: the window would open.");
#endif
        QFETCH(QString, language);
        QFETCH(QString, line);
        TempHome home;
        const Ending ending = runWithoutADisplay(language);
        QCOMPARE(ending.status, 1);
        QCOMPARE(ending.error, line + "\n");
        QCOMPARE(ending.output, QByteArray());
    }

    // A Qt platform that does not exist: any use of the window's toolkit would end the process
    // with Qt's own text, before the run could print a line.
    void aHeadlessRunNeedsNoDisplay()
    {
        SandboxWorld world;
        QVERIFY2(world.isValid(), qPrintable(world.error()));
        RunExtras extras;
        extras.environment.insert("QT_QPA_PLATFORM", "none-such");
        InstallerProcess process(world, sandboxOptions(world) + QStringList { "--no-install" }, "en_US", extras);
        const Run run = process.finish();
        QVERIFY2(run.endedNormally && run.status == 0, qPrintable(run.lines.join('\n')));
        QCOMPARE(run.lines.last(), QStringLiteral("DONE"));
        QCOMPARE(process.errorOutput(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(WindowStartTest)
#include "window_start_test.moc"
