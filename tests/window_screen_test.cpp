// The window on a screen too small for all of it: it stays within the screen's available area
// as it grows, by moving up and, where that is not enough, with a shorter log.
#include "support/InThai.h"
#include "support/InstallerProbe.h"
#include "support/OffscreenScreens.h"
#include "support/WindowFixture.h"
#include "engine/RunHost.h"
#include "ui/LogPanel.h"

#include <QScreen>
#include <QtTest>

namespace {

// A small laptop's screen, whose height leaves no room for the log at its full height.
const QRect smallScreen(0, 0, 1280, 700);

void sayLines(RunHost& host, int count)
{
    for (int i = 0; i < count; ++i)
        host.say(QStringLiteral("line %1").arg(i));
}

}

class WindowScreenTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { useOffscreenScreens({ smallScreen }); }

private slots:
    void staysOnTheScreenWhenTheLogOpens_data()
    {
        QTest::addColumn<bool>("inThai");
        QTest::newRow("English") << false;
        QTest::newRow("Thai") << true;
    }

    void staysOnTheScreenWhenTheLogOpens()
    {
        QFETCH(bool, inThai);
        InThai language(inThai);
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        const QRect room = window.screen()->availableGeometry();
        QCOMPARE(room, smallScreen);
        const auto inside = [&] { return room.contains(window.frameGeometry()); };
        QVERIFY(inside());

        InstallerProbe::publish(fixture.inst(), RunState { .running = true });
        sayLines(fixture.host(), 50);
        fixture.view().setShowLog(true);
        LogPanel* panel = fixture.view().logPanel();
        // As tall as the screen leaves room for, and no taller: the window fills the height.
        QTRY_COMPARE(window.frameGeometry().height(), room.height());
        QVERIFY2(inside(), qPrintable(QStringLiteral("%1 on %2").arg(QVariant(window.frameGeometry()).toString(),
                                                                     QVariant(room).toString())));
        QVERIFY(panel->height() < LogPanel::fullHeight);
        QVERIFY(panel->height() >= LogPanel::shortestHeight);

        // A failure and its next step take more room: the log gives it up.
        const int before = panel->height();
        InstallerProbe::publish(fixture.inst(), RunState { .failure = QStringLiteral("The build failed"),
                                                          .failureHint = QStringLiteral("Try again.") });
        QTRY_VERIFY(panel->height() < before);
        QTRY_COMPARE(window.frameGeometry().height(), room.height());
        QVERIFY(inside());

        // Closed, the window is shorter and still on the screen; opened again, it fits again.
        fixture.view().setShowLog(false);
        QTRY_VERIFY(window.frameGeometry().height() < room.height());
        QVERIFY(inside());
        fixture.view().setShowLog(true);
        QTRY_COMPARE(window.frameGeometry().height(), room.height());
        QVERIFY(inside());
    }

    void theTitleBarStaysOnTheScreenWhateverHappensToTheBottom()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        const QRect room = window.screen()->availableGeometry();
        InstallerProbe::publish(fixture.inst(),
                                RunState { .failure = QStringLiteral("A failure that goes on and on. ").repeated(60),
                                           .failureHint = QStringLiteral("And a next step as long. ").repeated(60) });
        fixture.view().setShowLog(true);
        QTRY_COMPARE(fixture.view().logPanel()->height(), LogPanel::shortestHeight);
        QTRY_VERIFY(window.frameGeometry().height() > room.height());
        QCOMPARE(window.frameGeometry().top(), room.top());
    }
};

QTEST_MAIN(WindowScreenTest)
#include "window_screen_test.moc"
