// Pictures of the window in its main states, in English and in Thai, saved as PNG files under
// build/screenshots for people to look at, each checked for what matters in it: the whole window
// on its screen, and each checklist row's icon drawn in its state's colour. The window opens on
// a 13-inch laptop's screen; a smaller laptop's screen beside it shows how the window fits where
// it cannot grow.
#include "engine/Language.h"
#include "engine/FailureHints.h"
#include "engine/FailureMessages.h"
#include "support/OffscreenScreens.h"
#include "support/WindowFixture.h"
#include "engine/RunHost.h"
#include "engine/Paths.h"
#include "ui/Appearance.h"
#include "ui/Checklist.h"
#include "ui/Colors.h"
#include "ui/LogPanel.h"
#include "ui/StateIcon.h"
#include "ui/StepRow.h"
#include "ui/SystemDialogs.h"
#include "ui/UpkeepPanels.h"
#include "engine/actions/Removal.h"

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QMessageBox>
#include <QScreen>
#include <QtTest>

namespace {

using Scene = std::function<void(WindowFixture&)>;

QString gameFolder(const WindowFixture& fixture)
{
    return fixture.home.make(QStringLiteral("Library/Application Support/Steam/steamapps/common/VORNHOLM Steam Edition"));
}

// Marks steps 0 up to, but not including, upTo: with 5, steps 0, 2, 3 and 4 are done without a
// detail and step 1 is skipped with its reason. A scene that wants a detail or another state on
// one of these steps sets it after this call, or this loop would write over it.
void finishSteps(RunHost& host, int upTo)
{
    for (int i = 0; i < upTo; ++i)
        host.set(StepId(i), i == 1 ? Step::State::skipped : Step::State::done,
                 i == 1 ? L("ไม่จำเป็น: แอปทำงานบน Intel โดยตรง", "Not needed: the app runs natively on Intel") : QString());
}

void sayBuildLines(RunHost& host, int count)
{
    for (int i = 0; i < count; ++i)
        host.say(QStringLiteral("[%1/2140] Translating function sub_%2 (vornholm/resources)").arg(i).arg(0x401000 + i * 16, 0, 16));
}

// A scene of its own, and also the first half of "small-screen-log", which moves the same window
// to the smaller screen.
void building(WindowFixture& f)
{
    f.inst().setGameDir(gameFolder(f));
    // The part, 0.375, is the 3/8 that step 5's text speaks of below. The estimate's time is
    // counted from now, so it lies five minutes ahead whenever the pictures are taken.
    f.publish(RunState { .running = true, .buildPart = 0.375,
                         .buildEstimate = BuildEstimate { 3, BuildClock::now() + std::chrono::seconds(5 * 60),
                                                          12 * 60 + 20 } });
    finishSteps(f.host(), 5);
    // Step 3 was just marked done without a detail; this second call gives it the game's folder,
    // so it has to follow finishSteps.
    f.host().set(StepId(3), Step::State::done, tildePath(gameFolder(f)));
    f.host().set(StepId(5), Step::State::running, L("ขั้นที่ 3/8: แปลงโค้ดของเกม", "Phase 3/8: translating the game's code"));
    sayBuildLines(f.host(), 40);
    f.view().setShowLog(true);
}

// How many of the icon's pixels are near the colour, in the window's picture.
int pixelsNear(const QImage& picture, const QRect& icon, const QColor& color)
{
    // A pixel counts when its differences in red, green and blue add up to less than 60. Off by
    // 10, 20 and 10 makes 40 and counts; off by 20 in each makes 60 and does not. QRect's right()
    // and bottom() are the last column and row inside it, hence the <= in both loops.
    int near = 0;
    for (int y = icon.top(); y <= icon.bottom(); ++y) {
        for (int x = icon.left(); x <= icon.right(); ++x) {
            const QColor drawn = picture.pixelColor(x, y);
            near += qAbs(drawn.red() - color.red()) + qAbs(drawn.green() - color.green())
                    + qAbs(drawn.blue() - color.blue()) < 60
                ? 1
                : 0;
        }
    }
    return near;
}

// Each row's icon in the picture is green when done, red when failed, and neither otherwise.
void rowsDrawnInTheirStatesColours(const QImage& picture, WindowFixture& fixture)
{
    // Row i is taken to show step i. The loop is bounded by the rows alone, so the model needs at
    // least as many steps as the checklist has rows.
    const QList<StepRow*>& rows = fixture.view().checklist()->rows();
    const QList<Step>& steps = fixture.inst().steps();
    // Widgets measure in logical pixels, the picture in device pixels. At a ratio of 2, an icon of
    // 16 × 16 at (10, 20) is looked for at (20, 40), 32 × 32 in size.
    const qreal scale = picture.devicePixelRatio();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        StateIcon* icon = rows[i]->icon();
        if (!icon->isVisible())
            continue;
        // The position is mapped to the window, because the picture was grabbed from the window
        // and not from the row.
        const QRect shown(icon->mapTo(&fixture.window(), QPoint(0, 0)) * scale,
                          icon->size() * scale);
        const int green = pixelsNear(picture, shown, colors::green());
        const int red = pixelsNear(picture, shown, colors::red());
        const QString what = QStringLiteral("row %1: %2 green and %3 red pixels").arg(i).arg(green).arg(red);
        // Comparing two booleans checks both directions: a done step needs more than 20 green
        // pixels, and any other step may have 20 at most. The next line does the same for failed
        // and red, so a running or skipped step must stay under both limits.
        QVERIFY2((steps[i].state == Step::State::done) == (green > 20), qPrintable(what));
        QVERIFY2((steps[i].state == Step::State::failed) == (red > 20), qPrintable(what));
    }
}

// Each scene is a name and a function that puts a fresh window in that state. The texts inside the
// functions are chosen when the scene runs, not when the list is built, so one list serves both
// languages. The name becomes part of the test row's name and of the PNG's.
const QList<QPair<QString, Scene>>& scenes()
{
    static const QList<QPair<QString, Scene>> all = {
        { QStringLiteral("idle"), [](WindowFixture& f) { f.inst().setGameDir(gameFolder(f)); } },
        { QStringLiteral("no-game"), [](WindowFixture& f) { f.inst().setGameDir(std::nullopt); } },
        { QStringLiteral("waiting-for-game"),
          [](WindowFixture& f) {
              f.inst().setGameDir(std::nullopt);
              f.publish(RunState { .running = true, .needGame = true,
                                   .waitingFor = L("เลือกโฟลเดอร์เกม", "choose the game folder") });
              // Steps 0 to 2 only, which leaves step 3 to be the one that runs and waits.
              finishSteps(f.host(), 3);
              f.host().set(StepId(3), Step::State::running,
                           L("ไม่พบในเครื่อง กด “เลือกโฟลเดอร์เกม…” ด้านบน",
                             "Not found on this Mac: press “Choose the game folder…” above"));
          } },
        { QStringLiteral("building"), building },
        { QStringLiteral("small-screen-log"),
          [](WindowFixture& f) {
              building(f);
              // Index 1 is the second screen given in initMain. After the move, window.screen() is
              // expected to be that screen, so mainStates checks the window against the smaller
              // area.
              f.window().move(QGuiApplication::screens().at(1)->availableGeometry().topLeft());
              f.window().keepOnScreen();
          } },
        { QStringLiteral("download-failed"),
          [](WindowFixture& f) {
              f.inst().setGameDir(gameFolder(f));
              // Tried again after the same failure: the log shows both runs, set apart.
              const QStringList lines { QStringLiteral("downloading ") + Settings().cmakeURL,
                                        QStringLiteral("curl: (6) Could not resolve host: github.com") };
              for (const QString& line : lines)
                  f.host().say(line);
              // Lines said through the host reach the log later, through the event loop. The first
              // run's two lines must be there before the next state starts the second run, or the
              // log could not set the two runs apart.
              QVERIFY(QTest::qWaitFor([&f] { return f.inst().log().size() == 2; }));
              f.publish(RunState { .running = true });
              finishSteps(f.host(), 2);
              f.host().set(StepId(2), Step::State::failed, QStringLiteral("cmake"));
              for (const QString& line : lines)
                  f.host().say(line);
              // Two runs of two lines each make four; the failure is published only once they are
              // all in the log.
              QVERIFY(QTest::qWaitFor([&f] { return f.inst().log().size() == 4; }));
              const Installer::Failed failure = failures::downloadFailed(QStringLiteral("CMake"));
              const Explanation explained = explainFailure(failure, { lines[1], lines[0] }, {});
              // The explanation may name no line, and then failureLine stays empty; the test for a
              // value has to come before the dereference.
              f.publish(RunState { .failure = failure.message,
                                   .failureHint = explained.nextStep,
                                   .failureLine = explained.line ? std::optional(int(*explained.line))
                                                                 : std::nullopt });
              f.view().setShowLog(true);
          } },
        { QStringLiteral("failed"),
          [](WindowFixture& f) {
              f.inst().setGameDir(gameFolder(f));
              finishSteps(f.host(), 4);
              f.host().set(StepId(4), Step::State::failed,
                           L("ต้องการพื้นที่ว่าง 15 GB แต่มีเพียง 3.2 GB", "Needs 15 GB free, only 3.2 GB available"));
              sayBuildLines(f.host(), 3);
              // The hint comes from explainFailure, given a typical line of output, so the picture
              // shows the advice the program itself gives for a full disk.
              f.publish(RunState { .failure = L("พื้นที่ว่างไม่พอ: ต้องการ 15 GB ใน ~/Quorvale",
                                               "Not enough free space: 15 GB needed in ~/Quorvale"),
                                   .failureHint = explainFailure({}, { "No space left on device" }, {}).nextStep });
          } },
        { QStringLiteral("finished"),
          [](WindowFixture& f) {
              f.inst().setGameDir(gameFolder(f));
              finishSteps(f.host(), 7);
              // finishSteps(7) has already marked step 6 done; this adds where the app went.
              f.host().set(StepId(6), Step::State::done, QStringLiteral("/Applications/Quorvale.app"));
              sayBuildLines(f.host(), 3);
              f.publish(RunState { .finished = true, .installedApp = QStringLiteral("/Applications/Quorvale.app") });
          } },
        { QStringLiteral("update"),
          [](WindowFixture& f) {
              f.inst().setGameDir(gameFolder(f));
              f.publish(RunState { .update = UpdateNews { true, QStringLiteral("def5678"),
                                                          QStringLiteral("Faster shaders on Intel Macs") } });
          } },
        { QStringLiteral("free-up"),
          [](WindowFixture& f) {
              f.inst().setGameDir(gameFolder(f));
              finishSteps(f.host(), 7);
              f.host().set(StepId(6), Step::State::done, QStringLiteral("/Applications/Quorvale.app"));
              // What sets this state apart from "finished" is buildBytes: 14.1 GB to free, where
              // the other scene leaves the field unset and so has nothing to offer.
              f.publish(RunState { .finished = true, .installedApp = QStringLiteral("/Applications/Quorvale.app"),
                                   .buildBytes = 14'100'000'000 });
          } },
    };
    return all;
}

}

// Every scene is drawn in both languages by mainStates, and the removal's alert by removalAlert.
// Each data row builds its own window, so no state carries over from one picture to the next.
class WindowScreenshotsTest : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls this before it creates the application, the last moment at which the
    // platform and its screens can be chosen. The second screen starts at x = 1440, where the
    // first one ends.
    static void initMain() { useOffscreenScreens({ QRect(0, 0, 1440, 900), QRect(1440, 0, 1366, 700) }); }

private slots:
    void initTestCase()
    {
        useDarkAppearance(*qApp);
        // mkpath also succeeds when the folder exists, so pictures from an earlier run do no harm.
        QVERIFY(QDir().mkpath(QStringLiteral(SCREENSHOT_DIR)));
    }

    void mainStates_data()
    {
        QTest::addColumn<bool>("inThai");
        QTest::addColumn<int>("scene");
        // Ten scenes in two languages give twenty rows, named like their files: "th-building" is
        // saved as th-building.png.
        for (bool inThai : { false, true }) {
            for (int i = 0; i < scenes().size(); ++i)
                QTest::addRow("%s-%s", inThai ? "th" : "en", qPrintable(scenes()[i].first)) << inThai << i;
        }
    }
    void mainStates()
    {
        QFETCH(bool, inThai);
        QFETCH(int, scene);
        // The language is set before the window is built, as its texts are chosen from then on.
        // The inner block ends the window's life before the language is set back.
        thai = inThai;
        {
            WindowFixture fixture;
            scenes()[scene].second(fixture);
            // Let the posted rows and lines arrive and the layout settle, the window on its screen.
            QTest::qWait(100);
            QTRY_VERIFY(fixture.window().screen()->availableGeometry().contains(fixture.window().frameGeometry()));
            const QString file = QStringLiteral(SCREENSHOT_DIR "/%1-%2.png")
                                     .arg(inThai ? QStringLiteral("th") : QStringLiteral("en"), scenes()[scene].first);
            const QImage picture = fixture.window().grab().toImage();
            // Saved ahead of the checks below, so that a picture with a wrong colour or width is
            // there to look at.
            QVERIFY(picture.save(file));
            // The width is the same in each scene and language: longer texts have to wrap instead
            // of widening the window.
            QCOMPARE(fixture.window().width(), 640);
            rowsDrawnInTheirStatesColours(picture, fixture);
            // A failed QVERIFY2 in rowsDrawnInTheirStatesColours returns from that function only,
            // so the failure has to be asked for here to end this test too.
            if (QTest::currentTestFailed())
                return;
            // The log, when open, shows at least five lines.
            if (LogPanel* log = fixture.view().logPanel())
                QVERIFY(log->list()->viewport()->height() >= 5 * log->list()->sizeHintForRow(0));
        }
        thai = false;
    }

    // The alert before a removal, as the system dialogs show it over the window.
    void removalAlert_data()
    {
        QTest::addColumn<bool>("inThai");
        QTest::newRow("en") << false;
        QTest::newRow("th") << true;
    }
    void removalAlert()
    {
        QFETCH(bool, inThai);
        thai = inThai;
        {
            WindowFixture fixture;
            const RemovalPlan plan { { { QStringLiteral("/Applications/Quorvale.app"), L("แอป", "the app"), 1'200'000'000 },
                                       { fixture.home.path() + QStringLiteral("/Quorvale"),
                                         L("ซอร์สโค้ดและไฟล์ build", "the source and the build's files"), 14'100'000'000 } },
                                     {} };
            // Declared after the fixture and so destroyed before it: the alert is gone before the
            // window it was given as its parent.
            const std::unique_ptr<QMessageBox> alert = destructiveAlert(&fixture.window(), L("ลบ Quorvale ไหม?", "Remove Quorvale?"),
                                                                        removalAlertText(plan), L("ลบ", "Remove"),
                                                                        L("ยกเลิก", "Cancel"));
            // show() returns at once, where exec() would wait for an answer that nobody gives
            // here.
            alert->show();
            QTest::qWait(100);
            const QString file = QStringLiteral(SCREENSHOT_DIR "/%1-removal-alert.png").arg(inThai ? QStringLiteral("th") : QStringLiteral("en"));
            QVERIFY(alert->grab().save(file));
        }
        thai = false;
    }
};

QTEST_MAIN(WindowScreenshotsTest)
#include "window_screenshots_test.moc"
