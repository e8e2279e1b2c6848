// The window mode started where there is no display at all (over ssh, say): one clear line that
// points to the headless mode, and status 1, instead of the toolkit's own abort.
#include "support/TempHome.h"

#include <QProcess>
#include <QTest>

// Starts the real installer as a child process without arguments, in an environment stripped of
// its display settings, and reads what it leaves behind. The language is chosen through LANGUAGE,
// and each row holds the one line expected on standard error. The program must end by itself with
// status 1 and print nothing on standard output; a crash or an abort would fail the check for a
// normal exit.
class NoDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void saysSoAndPointsToHeadless_data()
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
    void saysSoAndPointsToHeadless()
    {
        QFETCH(QString, language);
        QFETCH(QString, line);
        TempHome home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too: a value such as "offscreen" would let Qt start without any
        // display, and the case under test would not arise.
        for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            environment.remove(QString::fromLatin1(name));
        environment.insert("LANGUAGE", language);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(INSTALLER_PROGRAM, {});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        // The whole of standard error is compared, so a message from Qt next to the program's own
        // line fails the test as well.
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()), line + "\n");
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(NoDisplayTest)
#include "no_display_test.moc"
