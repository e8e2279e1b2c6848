// The window on a screen too small for all of it: it stays within the screen's available area
// as it grows, by moving up and, where that is not enough, with a shorter log.
#include "support/InThai.h"
#include "support/OffscreenScreens.h"
#include "support/WindowFixture.h"
#include "engine/RunHost.h"
#include "ui/LogPanel.h"
#include "ui/WrappedLabel.h"

#include <QListView>
#include <QScreen>
#include <QtTest>

namespace {

// A small laptop's screen, whose height leaves no room for the log at its full height.
const QRect smallScreen(0, 0, 1280, 700);
// A 1366 × 700 screen beside it as a window manager leaves it to the window: its title bar
// takes 40 of the 700 (the offscreen platform's own frame is 2 pixels wide).
const QRect laptopScreen(1280, 0, 1366, 660);

void sayLines(RunHost& host, int count)
{
    for (int i = 0; i < count; ++i)
        host.say(QStringLiteral("line %1").arg(i));
}

}

class WindowScreenTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { useOffscreenScreens({ smallScreen, laptopScreen }); }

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

        fixture.publish(RunState { .running = true });
        sayLines(fixture.host(), 50);
        fixture.view().setShowLog(true);
        LogPanel* panel = fixture.view().logPanel();
        // As tall as the screen leaves room for, and no taller: the window fills the height.
        QTRY_COMPARE(window.frameGeometry().height(), room.height());
        QVERIFY2(inside(), qPrintable(QStringLiteral("%1 on %2").arg(QVariant(window.frameGeometry()).toString(),
                                                                     QVariant(room).toString())));
        QVERIFY(panel->height() < LogPanel::fullHeight);
        QVERIFY(panel->height() >= panel->shortestHeight());

        // A failure and its next step take more room: the log gives it up.
        const int before = panel->height();
        fixture.publish(RunState { .failure = QStringLiteral("The build failed"),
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

    // During a build and after a failure, with the log open, the whole window is on the screen
    // and the log shows at least five lines, in either language.
    void fitsASmallLaptopWithFiveLogLines_data()
    {
        QTest::addColumn<bool>("inThai");
        QTest::addColumn<bool>("failed");
        for (bool inThai : { false, true }) {
            QTest::addRow("%s, building", inThai ? "Thai" : "English") << inThai << false;
            QTest::addRow("%s, failed", inThai ? "Thai" : "English") << inThai << true;
        }
    }
    void fitsASmallLaptopWithFiveLogLines()
    {
        QFETCH(bool, inThai);
        QFETCH(bool, failed);
        InThai language(inThai);
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        window.move(laptopScreen.topLeft());
        QTRY_COMPARE(window.screen()->availableGeometry(), laptopScreen);
        RunHost& host = fixture.host();
        for (int i = 0; i < 5; ++i)
            host.set(StepId(i), Step::State::done, QStringLiteral("~/Library/Application Support/Steam/steamapps"));
        host.set(StepId(5), failed ? Step::State::failed : Step::State::running, L("ขั้นที่ 3/8: แปลงโค้ดของเกม", "Phase 3/8: translating the game's code"));
        sayLines(host, 50);
        if (failed)
            fixture.publish(RunState { .failure = L("build ไม่สำเร็จ: สคริปต์ build จบด้วยรหัส 1 ดูบันทึกการติดตั้ง",
                                                    "The build failed: the build script ended with status 1; see the log"),
                                       .failureHint = L("บันทึกการติดตั้งแสดงสาเหตุไว้ แก้ตามนั้นแล้วกด ลองอีกครั้ง",
                                                        "The log shows the cause: fix it, then press Try again."),
                                       .failureLine = 3 });
        else
            fixture.publish(RunState { .running = true, .buildPart = 0.4 });
        fixture.view().setShowLog(true);
        InstallerView& view = fixture.view();
        const auto where = [&] {
            return QStringLiteral("%1 × %2 at %3,%4, the log %5 high, %6")
                .arg(window.frameGeometry().width())
                .arg(window.frameGeometry().height())
                .arg(window.frameGeometry().x())
                .arg(window.frameGeometry().y())
                .arg(view.logPanel()->height())
                .arg(view.tight() ? QStringLiteral("tight") : QStringLiteral("roomy"));
        };
        QTRY_VERIFY2(laptopScreen.contains(window.frameGeometry()), qPrintable(where()));
        QTest::qWait(50);
        QVERIFY2(laptopScreen.contains(window.frameGeometry()), qPrintable(where()));
        const QList<QWidget*> shown = failed ? QList<QWidget*> { view.failureLine(), view.nextStepLine(), view.logPanel() }
                                             : QList<QWidget*> { view.logPanel(), view.runningNote() };
        for (QWidget* part : shown) {
            QVERIFY(part->isVisible());
            QVERIFY2(view.rect().contains(part->geometry()), part->metaObject()->className());
        }
        QListView* list = view.logPanel()->list();
        const int rows = list->viewport()->height() / list->sizeHintForRow(0);
        QVERIFY2(rows >= 5, qPrintable(QStringLiteral("%1 lines of the log show").arg(rows)));
    }

    void theTitleBarStaysOnTheScreenWhateverHappensToTheBottom()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        const QRect room = window.screen()->availableGeometry();
        fixture.publish(RunState { .failure = QStringLiteral("A failure that goes on and on. ").repeated(60),
                                   .failureHint = QStringLiteral("And a next step as long. ").repeated(60) });
        fixture.view().setShowLog(true);
        QTRY_COMPARE(fixture.view().logPanel()->height(), fixture.view().logPanel()->shortestHeight());
        QTRY_VERIFY(window.frameGeometry().height() > room.height());
        QCOMPARE(window.frameGeometry().top(), room.top());
    }
};

QTEST_MAIN(WindowScreenTest)
#include "window_screen_test.moc"
