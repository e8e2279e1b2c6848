// The window's help through a long build: the time left on the build row, the next step under
// a failure, calling the user back when a run waits for them or ends out of sight, and what
// screen readers and the keyboard reach.
#include "support/InThai.h"
#include "support/WindowFixture.h"
#include "engine/RunHost.h"
#include "ui/ActionBar.h"
#include "ui/Checklist.h"
#include "ui/Colors.h"
#include "ui/FocusRing.h"
#include "ui/FolderBox.h"
#include "ui/FolderRow.h"
#include "ui/LinkLabel.h"
#include "ui/LogPanel.h"
#include "ui/StateIcon.h"
#include "ui/StepRow.h"
#include "ui/WrappedLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// What Qt hands to a screen reader for this object, or null if it has nothing to offer. Qt keeps
// and owns the interface, so callers must not delete it.
QAccessibleInterface* readerOf(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The name a screen reader says. An object without an interface gives an empty string, so a test
// fails on the comparison instead of crashing.
QString spoken(QObject* object)
{
    QAccessibleInterface* reader = readerOf(object);
    return reader ? reader->text(QAccessible::Name) : QString();
}

// For tests that look at the focus or send keys, which need an active window. If the window does
// not become active the test goes on, and the warning stands in its output beside whatever check
// fails later.
void makeActive(WindowFixture& fixture)
{
    fixture.window().activateWindow();
    if (!QTest::qWaitForWindowActive(&fixture.window()))
        qWarning("the installer's window did not become active");
}

// The accessible children a screen reader is given, those on the screen, in their order.
QList<QAccessibleInterface*> shownChildren(QObject* object)
{
    // The object must have an accessible interface, since it is used unchecked. The pointers
    // collected here belong to Qt and are good for as long as the widgets behind them.
    QList<QAccessibleInterface*> shown;
    QAccessibleInterface* parent = QAccessible::queryAccessibleInterface(object);
    // A hidden widget can still be among the children; its invisible state is what leaves it out.
    for (int i = 0; i < parent->childCount(); ++i) {
        if (!parent->child(i)->state().invisible)
            shown.append(parent->child(i));
    }
    return shown;
}

// Puts the build row, step 5, to work with a quarter of the build done and the end expected `left`
// from now; a negative value makes a build that is already late. publish() returns once the model
// has the state, but the row's change through the host is not waited for, so callers check the row
// with QTRY.
void buildRunning(WindowFixture& fixture, const QString& detail, BuildClock::duration left)
{
    RunState state;
    state.running = true;
    state.buildPart = 0.25;
    state.buildEstimate = BuildEstimate { 3, BuildClock::now() + left, 0 };
    fixture.publish(state);
    fixture.host().set(StepId(5), Step::State::running, detail);
}

}

// Every test makes a WindowFixture of its own and drives the window through the model: publish()
// for the fields of a run, host() for rows and log lines. What follows from publish() can mostly
// be checked at once, while reports through host() arrive later and are waited for with QTRY.
// ScriptedDialogs records the calls that would reach the system, so tests compare its lists and
// counters.
class WindowComfortTest : public QObject {
    Q_OBJECT

private slots:
    void buildRowShowsTheTimeLeft_data()
    {
        QTest::addColumn<bool>("inThai");
        QTest::addColumn<int>("secondsLeft");
        QTest::addColumn<QString>("detail");
        // 750 seconds are 12.5 minutes, and a moment less by the time the row is drawn. The row
        // still says 13, so the part of a minute is not simply cut off.
        QTest::newRow("English") << false << 750 << "3/8 · your game files · about 13 min left";
        QTest::newRow("Thai") << true << 750 << "3/8 · your game files · อีกราว 13 นาที";
        QTest::newRow("English, running late") << false << -300 << "3/8 · your game files · taking longer than usual";
        QTest::newRow("Thai, running late") << true << -300 << "3/8 · your game files · ใช้เวลานานกว่าปกติ";
    }

    void buildRowShowsTheTimeLeft()
    {
        QFETCH(bool, inThai);
        QFETCH(int, secondsLeft);
        QFETCH(QString, detail);
        // Made before the fixture and destroyed after it, so the window is built, used and closed
        // in one language.
        InThai language(inThai);
        WindowFixture fixture;
        buildRunning(fixture, "3/8 · your game files", std::chrono::seconds(secondsLeft));
        StepRow* row = fixture.view().checklist()->rows().at(5);
        QTRY_COMPARE(row->detail()->text(), detail);
        QVERIFY(row->detail()->isVisible());
        // The spoken name is the title, a colon, the state and then the detail, so its two ends
        // are checked here and the state between them is left open.
        QVERIFY(spoken(row).endsWith(detail));
        QVERIFY(spoken(row).startsWith(fixture.inst().steps().at(5).title + ": "));
    }

    void lateBuildSaysSoAndOtherRowsShowNoTime()
    {
        WindowFixture fixture;
        // No detail and an end five minutes ago: the note on the time stands alone, without the "
        // · " that would join it to a detail.
        buildRunning(fixture, {}, -5min);
        const QList<StepRow*>& rows = fixture.view().checklist()->rows();
        QTRY_COMPARE(rows.at(5)->detail()->text(), QStringLiteral("taking longer than usual"));
        // The estimate is still in the model while step 4 runs, so this shows that the note
        // belongs to the build's row and not to whichever row is running.
        fixture.host().set(StepId(4), Step::State::running, "Updating");
        QTRY_COMPARE(rows.at(4)->detail()->text(), QStringLiteral("Updating"));
    }

    void failureShowsItsNextStep()
    {
        WindowFixture fixture;
        RunState state;
        state.failure = "Download failed: https://x/";
        state.failureHint = "Check the internet connection (and any proxy or firewall), then try again.";
        fixture.publish(state);
        WrappedLabel* next = fixture.view().nextStepLine();
        QVERIFY(next->isVisible());
        QCOMPARE(next->text(), *state.failureHint);
        QCOMPARE(spoken(next), *state.failureHint);
        // What the user can act on reads as plainly as the failure, not as small grey print.
        QCOMPARE(next->palette().color(QPalette::WindowText), fixture.view().palette().color(QPalette::WindowText));
        // The comparison above would also pass if the view's own text were in the secondary
        // colour; this one rules that out.
        QVERIFY(next->palette().color(QPalette::WindowText) != colors::secondary());
        QCOMPARE(next->font(), fixture.view().failureLine()->font());
        // One alignment: both lines take the whole width, and each of their lines starts at its edge.
        QCOMPARE(next->width(), fixture.view().checklist()->width());
        QCOMPARE(fixture.view().failureLine()->width(), fixture.view().checklist()->width());

        // The failure stays and just the hint goes, so the line's visibility hangs on the hint and
        // not on the failure.
        state.failureHint.reset();
        fixture.publish(state);
        QVERIFY(!next->isVisible());
    }

    void endOutOfSightCallsTheUserBack_data()
    {
        // A row without a failure stands for a run that ended well; the test derives `finished`
        // from it.
        QTest::addColumn<std::optional<QString>>("failure");
        QTest::addColumn<std::optional<QString>>("hint");
        QTest::addColumn<QString>("notice");
        QTest::newRow("ready") << std::optional<QString>() << std::optional<QString>() << "Quorvale is ready";
        // The notice takes the first line of the failure and drops the rest. A hint, as in the
        // next row, is added on a line of its own.
        QTest::newRow("failed") << std::optional<QString>("The build failed\nsecond line") << std::optional<QString>()
                                << "The build failed";
        QTest::newRow("failed, with what to do")
            << std::optional<QString>("Couldn't download CMake") << std::optional<QString>("Check the connection.")
            << "Couldn't download CMake\nCheck the connection.";
    }

    // Another application in front; the window itself stays the active one of its application.
    void endOutOfSightCallsTheUserBack()
    {
        QFETCH(std::optional<QString>, failure);
        QFETCH(std::optional<QString>, hint);
        QFETCH(QString, notice);
        WindowFixture fixture;
        fixture.window().activateWindow();
        // The window has to be active before `front` changes; otherwise a call could be put down
        // to an inactive window and would prove nothing about the application.
        QTRY_VERIFY(fixture.window().isActiveWindow());
        fixture.publish(RunState { .running = true });
        fixture.dialogs.front = false;
        // `running` is left out and so falls back to false. This step from running to not running
        // is the end that calls the user, which is why a running state is published first.
        fixture.publish(RunState { .finished = !failure, .failure = failure, .failureHint = hint });
        QCOMPARE(fixture.dialogs.callBacks, QStringList { notice });
    }

    void waitingForTheUserSaysSoAndCallsBack_data()
    {
        QTest::addColumn<bool>("inThai");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("note");
        QTest::newRow("the game folder") << false << "choose the game folder" << "Waiting for you: choose the game folder";
        // The window puts its own words before what the run is waiting for. That text is shown as
        // it comes, so in the Thai row it is already Thai.
        QTest::newRow("Apple's tools") << false << "install the Command Line Tools in the window macOS opened"
                                       << "Waiting for you: install the Command Line Tools in the window macOS opened";
        QTest::newRow("Thai") << true << "เลือกโฟลเดอร์เกม" << "รอคุณอยู่: เลือกโฟลเดอร์เกม";
    }

    void waitingForTheUserSaysSoAndCallsBack()
    {
        QFETCH(bool, inThai);
        QFETCH(QString, what);
        QFETCH(QString, note);
        InThai language(inThai);
        WindowFixture fixture;
        WrappedLabel* shown = fixture.view().runningNote();
        fixture.publish(RunState { .running = true });
        // Kept to compare with after the wait, when the note has to return to it.
        const QString leaveItRunning = shown->text();
        // Makes sure that the remembered text is the usual note with its 20 to 40 minutes, and not
        // an empty one that would match later for the wrong reason.
        QVERIFY(leaveItRunning.contains(QStringLiteral("20–40")));
        fixture.dialogs.front = false;

        fixture.publish(RunState { .running = true, .waitingFor = what });
        QCOMPARE(shown->text(), note);
        QVERIFY(shown->isVisible());
        // While the user is needed the note has the plain text colour; after the wait it goes back
        // to the secondary one.
        QCOMPARE(shown->palette().color(QPalette::WindowText), fixture.view().palette().color(QPalette::WindowText));
        QCOMPARE(fixture.dialogs.callBacks, QStringList { note });
        // Once per wait, however often the model changes meanwhile.
        fixture.host().say(QStringLiteral("a line"));
        // Waits until the line is in the model. Counting the calls earlier would pass before the
        // change that could cause a second one had happened.
        QTRY_COMPARE(fixture.inst().log().size(), 1);
        QCOMPARE(fixture.dialogs.callBacks.size(), 1);

        // The wait is over but the run goes on: the note returns, and nobody is called for that.
        fixture.publish(RunState { .running = true });
        QCOMPARE(shown->text(), leaveItRunning);
        QCOMPARE(shown->palette().color(QPalette::WindowText), colors::secondary());
        QCOMPARE(fixture.dialogs.callBacks.size(), 1);
    }

    // `front` is left as the scripted dialogs have it, which is in front. The note still appears;
    // just the call is spared.
    void waitingInFrontCallsNobody()
    {
        WindowFixture fixture;
        fixture.publish(RunState { .running = true, .waitingFor = QStringLiteral("choose the game folder") });
        QCOMPARE(fixture.view().runningNote()->text(), QStringLiteral("Waiting for you: choose the game folder"));
        QCOMPARE(fixture.dialogs.callBacks, QStringList());
    }

    void failureMovesTheFocusToTryAgain()
    {
        WindowFixture fixture;
        makeActive(fixture);
        // The failure has to follow a running state, as at the end of a real run.
        fixture.publish(RunState { .running = true });
        fixture.publish(RunState { .failure = QStringLiteral("Couldn't download CMake"),
                                  .failureHint = QStringLiteral("Check the connection.") });
        // One button serves all states and changes its text, so this pointer stays good when the
        // next run starts below.
        QPushButton* tryAgain = fixture.view().actions()->mainButton();
        QCOMPARE(tryAgain->text(), QStringLiteral("Try again"));
        QCOMPARE(QApplication::focusWidget(), tryAgain);
        // The screen reader reads the button with the failure it answers.
        QCOMPARE(readerOf(tryAgain)->text(QAccessible::Description),
                 QStringLiteral("Couldn't download CMake\nCheck the connection."));

        // A new run clears the description, or a screen reader would go on reading the old failure
        // with the button.
        fixture.publish(RunState { .running = true });
        QCOMPARE(readerOf(tryAgain)->text(QAccessible::Description), QString());
    }

    // A player who started the run with Return sees where the focus went after a failure; one
    // who clicked does not get a ring.
    void tryAgainIsRingedWhenTheRunStartedFromTheKeyboard_data()
    {
        QTest::addColumn<bool>("byReturn");
        QTest::newRow("Return") << true;
        QTest::newRow("a click") << false;
    }
    void tryAgainIsRingedWhenTheRunStartedFromTheKeyboard()
    {
        QFETCH(bool, byReturn);
        WindowFixture fixture;
        makeActive(fixture);
        QPushButton* main = fixture.view().actions()->mainButton();
        // The key goes to the window and not to the button, the click to the button itself. Both
        // start a run, which the check below confirms.
        if (byReturn)
            QTest::keyClick(&fixture.window(), Qt::Key_Return);
        else
            QTest::mouseClick(main, Qt::LeftButton);
        QVERIFY(fixture.inst().running());
        fixture.inst().stop();
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.inst().running(), 30000);
        // A published run and failure give the same ending whatever the stopped run left behind.
        // How the run was started has to be remembered across all this.
        fixture.publish(RunState { .running = true });
        fixture.publish(RunState { .failure = QStringLiteral("Couldn't download CMake") });
        // The focus moves to the button in both rows; the ring alone depends on the key.
        QCOMPARE(QApplication::focusWidget(), main);
        FocusRing* ring = fixture.view().focusRing();
        QCOMPARE(ring->ringed(), byReturn ? main : nullptr);
        QCOMPARE(ring->isVisible(), byReturn);
    }

    // The application in front, whichever of its windows has the keyboard: an alert of its own
    // takes it from the main window, and the user is there all the same.
    void endInFrontCallsNobody_data()
    {
        QTest::addColumn<bool>("alertOpen");
        QTest::newRow("the window active") << false;
        QTest::newRow("an alert active") << true;
    }

    void endInFrontCallsNobody()
    {
        QFETCH(bool, alertOpen);
        WindowFixture fixture;
        // A widget without a parent is a window of its own, and it takes the activity from the
        // main window as an alert would.
        QWidget alert;
        if (alertOpen) {
            alert.show();
            alert.activateWindow();
            // Activation takes its time. Without waiting for it the run could end while the main
            // window was still active, and both rows would test the same thing.
            QTRY_VERIFY(!fixture.window().isActiveWindow());
        } else {
            fixture.window().activateWindow();
            QTRY_VERIFY(fixture.window().isActiveWindow());
        }
        fixture.publish(RunState { .running = true });
        fixture.publish(RunState { .finished = true });
        QCOMPARE(fixture.dialogs.callBacks, QStringList());
    }

    void aRunIsBusyUntilItEnds_data()
    {
        QTest::addColumn<std::optional<QString>>("failure");
        QTest::newRow("ready") << std::optional<QString>();
        QTest::newRow("failed") << std::optional<QString>("The build failed");
    }

    void aRunIsBusyUntilItEnds()
    {
        QFETCH(std::optional<QString>, failure);
        WindowFixture fixture;
        // Before the first run there is no call at all, not even one with false.
        QCOMPARE(fixture.dialogs.busy, QList<bool>());
        fixture.publish(RunState { .running = true });
        QCOMPARE(fixture.dialogs.busy, QList<bool> { true });
        // Progress within the run changes nothing.
        fixture.publish(RunState { .running = true, .buildPart = 0.5 });
        fixture.host().set(StepId(5), Step::State::running, "Phase 4/8");
        // Once the row shows the text, the change has passed through the window, so a further busy
        // call would be in the list by now.
        QTRY_COMPARE(fixture.view().checklist()->rows().at(5)->detail()->text(), QStringLiteral("Phase 4/8"));
        QCOMPARE(fixture.dialogs.busy, QList<bool> { true });
        // Both endings must let go. The list grows by a single false, whether the run succeeded or
        // failed.
        fixture.publish(RunState { .finished = !failure, .failure = failure });
        QCOMPARE(fixture.dialogs.busy, (QList<bool> { true, false }));
        // The next run holds it again.
        fixture.publish(RunState { .running = true });
        QCOMPARE(fixture.dialogs.busy, (QList<bool> { true, false, true }));
    }

    void permissionIsAskedOnTheFirstInstallOnly()
    {
        WindowFixture fixture;
        QCOMPARE(fixture.dialogs.notifyAsked, 0);
        QPushButton* install = fixture.view().actions()->mainButton();
        // The question comes with the click itself and is counted right after it, not at the end
        // of the run.
        install->click();
        QCOMPARE(fixture.dialogs.notifyAsked, 1);
        // The second click must meet an installer at rest to count as a new start.
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.inst().running(), 30000);
        install->click();
        QCOMPARE(fixture.dialogs.notifyAsked, 1);
        // Lets the second run end before the fixture is destroyed.
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.inst().running(), 30000);
    }

    void readingOrderFollowsTheWindowFromTheTop_data()
    {
        QTest::addColumn<bool>("failed");
        QTest::newRow("running, the log shown") << false;
        QTest::newRow("failed, the log shown") << true;
    }

    void readingOrderFollowsTheWindowFromTheTop()
    {
        QFETCH(bool, failed);
        WindowFixture fixture;
        InstallerView& view = fixture.view();
        fixture.host().say("a line");
        view.setShowLog(true);
        if (failed)
            fixture.publish(RunState { .failure = QStringLiteral("The build failed"),
                                      .failureHint = QStringLiteral("Try again.") });
        else
            fixture.publish(RunState { .running = true });
        // The rectangles compared below mean something only when the log and its save button are
        // laid out.
        QTRY_VERIFY(view.actions()->saveButton()->isVisible());
        const QList<QAccessibleInterface*> read = shownChildren(&view);
        // Guards the fixed indexes below and shows that the list is not almost empty, which would
        // make the check of the order trivial.
        QVERIFY(read.size() >= 7);
        QCOMPARE(read[0]->object(), view.header());
        QCOMPARE(read[1]->object(), view.disclaimer());
        QList<QObject*> objects;
        for (int i = 0; i < read.size(); ++i) {
            objects.append(read[i]->object());
            // Stricter than an order from the top: two children side by side fail as well. QRect's
            // bottom is its last row of pixels, so a child from 0 with a height of 20 ends at 19
            // and the next one may begin at 20.
            if (i > 0)
                QVERIFY2(read[i]->rect().top() >= read[i - 1]->rect().bottom(),
                         qPrintable(QStringLiteral("%1 is read after %2 above it")
                                        .arg(read[i]->object()->metaObject()->className(),
                                             read[i - 1]->object()->metaObject()->className())));
        }
        QVERIFY(objects.contains(view.logPanel()));
        // Each state has its own line, the next step after a failure and the note during a run,
        // and a screen reader has to reach the one that applies.
        QVERIFY(objects.contains(failed ? static_cast<QObject*>(view.nextStepLine()) : view.runningNote()));
        // The header reads its title and what it is; its icon would say the title again.
        const QList<QAccessibleInterface*> header = shownChildren(view.header());
        QCOMPARE(header.size(), 2);
        QCOMPARE(header[0]->text(QAccessible::Name), QStringLiteral("Quorvale"));
        QCOMPARE(header[1]->role(), QAccessible::StaticText);
    }

    void rowsReadAsOneNameWithoutRepeats()
    {
        WindowFixture fixture;
        fixture.host().set(StepId(2), Step::State::failed, QStringLiteral("cmake"));
        buildRunning(fixture, "3/8 · your game files", 10min);
        const QList<StepRow*>& rows = fixture.view().checklist()->rows();
        QTRY_COMPARE(spoken(rows.at(2)), QStringLiteral("Build tools (cmake, ninja, Python): failed, cmake"));
        // With the title, state and detail all in the row's name, children for them would make a
        // screen reader say everything twice.
        QCOMPARE(readerOf(rows.at(2))->childCount(), 0);
        QCOMPARE(readerOf(rows.at(0))->childCount(), 0);
        // The build's row adds its progress bar, whose value the name does not say.
        QTRY_VERIFY(rows.at(5)->progress()->isVisible());
        QAccessibleInterface* build = readerOf(rows.at(5));
        // Assistive tools walk the tree in both directions, so the row's child, the child's parent
        // and its index have to agree; otherwise a reader that enters the bar could not find its
        // way back to the row.
        QCOMPARE(build->childCount(), 1);
        QCOMPARE(build->child(0)->object(), rows.at(5)->progress());
        QCOMPARE(build->child(0)->parent()->object(), rows.at(5));
        QCOMPARE(build->indexOfChild(build->child(0)), 0);
    }

    void logIsNamedInTheWindowsLanguage()
    {
        // Without an argument InThai switches to Thai.
        InThai language;
        WindowFixture fixture;
        fixture.view().setShowLog(true);
        QCOMPARE(spoken(fixture.view().logPanel()->list()), QStringLiteral("บันทึกการติดตั้ง"));
    }

    void returnWithTheFocusInTheLogPressesTheMainButton()
    {
        WindowFixture fixture;
        makeActive(fixture);
        fixture.host().say("a line");
        fixture.view().setShowLog(true);
        QListView* list = fixture.view().logPanel()->list();
        // The click below needs a line to land on: an index that is not in the model yet has no
        // rectangle.
        QTRY_COMPARE(list->model()->rowCount(), 1);
        // The way a player gets there: a click on a line of the log.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
        QCOMPARE(QApplication::focusWidget(), list);
        // The key goes to the list, and the spy watches the button: Return has to arrive there as
        // one click, not be used up by the list and not be counted twice.
        QSignalSpy pressed(fixture.view().actions()->mainButton(), &QPushButton::clicked);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(pressed.count(), 1);
        QVERIFY(fixture.inst().running());
        // The click started a run, which must be over before the fixture goes.
        fixture.inst().stop();
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.inst().running(), 30000);
    }

    void theKeyboardsFocusIsRingedOutsideTheControl()
    {
        WindowFixture fixture;
        makeActive(fixture);
        InstallerView& view = fixture.view();
        FocusRing* ring = view.focusRing();
        QPushButton* main = view.actions()->mainButton();
        // Tab goes to whatever has the focus, or to the window while nothing has. Ten steps are
        // the limit, so a button that cannot be reached fails the next check instead of looping
        // for ever.
        for (int i = 0; i < 10 && QApplication::focusWidget() != main; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &fixture.window(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), main);
        QCOMPARE(ring->ringed(), main);
        QVERIFY(ring->isVisible());
        // The button lies deeper in the view than the ring, so its position is brought into the
        // view's coordinates before the two are compared.
        const QRect button(main->mapTo(&view, QPoint(0, 0)), main->size());
        QVERIFY(ring->geometry().contains(button));
        // Containing the button would also hold for a ring of the same size; these comparisons ask
        // for room around it.
        QVERIFY(ring->geometry().left() < button.left() && ring->geometry().bottom() > button.bottom());

        // Drawn in the accent colour, just above the crimson button.
        const QImage picture = view.grab().toImage();
        // One pixel below the ring's upper edge, over the middle of the button. Widget coordinates
        // serve as pixel positions here, which holds at a device pixel ratio of 1.
        const QColor drawn = picture.pixelColor(button.center().x(), ring->geometry().top() + 1);
        const QColor gold = colors::gold();
        // Less than 40 apart in each channel leaves room for smoothed edges: against a value of
        // 200, 161 to 239 pass.
        QVERIFY2(qAbs(drawn.red() - gold.red()) < 40 && qAbs(drawn.green() - gold.green()) < 40
                     && qAbs(drawn.blue() - gold.blue()) < 40,
                 qPrintable(drawn.name()));

        // It follows the button as the window's layout moves it.
        fixture.publish(RunState { .failure = QStringLiteral("The build failed") });
        QTRY_VERIFY(ring->geometry().contains(QRect(main->mapTo(&view, QPoint(0, 0)), main->size())));
        // `button` is the place from before the failure. The new line pushes the real button down,
        // and the ring's top now lies below the old one's.
        QVERIFY(ring->geometry().top() > button.top());

        // A click moves the focus without a ring.
        QTest::mouseClick(view.actions()->logButton(), Qt::LeftButton);
        QVERIFY(!ring->isVisible());
    }

    void rowsAndIconsAreNamed()
    {
        WindowFixture fixture;
        fixture.host().set(StepId(2), Step::State::done);
        StepRow* row = fixture.view().checklist()->rows().at(2);
        // Without a detail the name ends with the state and no comma follows, unlike "failed,
        // cmake" for the same row above.
        QTRY_COMPARE(spoken(row), QStringLiteral("Build tools (cmake, ninja, Python): done"));
        QCOMPARE(spoken(row->icon()), QStringLiteral("done"));
        QCOMPARE(readerOf(row->title())->role(), QAccessible::StaticText);
        QCOMPARE(spoken(row->title()), QStringLiteral("Build tools (cmake, ninja, Python)"));
        // Includes the rows whose step has not begun: their icons need a name too.
        for (StepRow* each : fixture.view().checklist()->rows())
            QVERIFY(!spoken(each->icon()).isEmpty());
    }

    void progressBarReadsItsValue()
    {
        WindowFixture fixture;
        buildRunning(fixture, "3/8 · your game files", 10min);
        QProgressBar* bar = fixture.view().checklist()->rows().at(5)->progress();
        QTRY_VERIFY(bar->isVisible());
        QAccessibleValueInterface* value = readerOf(bar)->valueInterface();
        QVERIFY(value);
        // Compared as a share, so the bar's range is free to change: 25 of 100 and 250 of 1000
        // both give the 0.25 that buildRunning publishes.
        QCOMPARE(value->currentValue().toDouble() / value->maximumValue().toDouble(), 0.25);
        QCOMPARE(spoken(bar), QStringLiteral("Build progress"));
    }

    void logIsReadLineByLine()
    {
        WindowFixture fixture;
        fixture.host().say("first line");
        fixture.host().say("second line");
        fixture.view().setShowLog(true);
        QTRY_COMPARE(fixture.inst().log().size(), 2);
        QAccessibleInterface* list = readerOf(fixture.view().logPanel()->list());
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("log"));
        QStringList read;
        // The list may have children besides its lines, so the check asks that both lines are
        // among the names and not that nothing else is.
        for (int i = 0; i < list->childCount(); ++i)
            read.append(list->child(i)->text(QAccessible::Name));
        QVERIFY2(read.contains("first line") && read.contains("second line"), qPrintable(read.join('|')));
    }

    void tabFollowsTheVisualOrder()
    {
        WindowFixture fixture;
        InstallerView& view = fixture.view();
        fixture.host().say("a line");
        view.setShowLog(true);
        QTRY_VERIFY(view.actions()->saveButton()->isVisible());
        QList<QWidget*> expected;
        // From the top of the window down, with the log's list last. The folder rows' buttons are
        // looked up by type, which finds the first push button in each.
        expected << view.folders()->gameRow()->findChild<QPushButton*>()
                 << view.folders()->workRow()->findChild<QPushButton*>() << view.folders()->helpLink()
                 << view.actions()->logButton() << view.actions()->saveButton() << view.actions()->mainButton()
                 << view.logPanel()->list();
        QList<QWidget*> reached;
        QWidget* next = &view;
        // Qt's focus chain is a ring through the window's widgets, so the walk is over when it
        // comes back to the view; 200 is a limit in case it does not. No key is pressed, so the
        // window need not be active.
        for (int i = 0; i < 200; ++i) {
            next = next->nextInFocusChain();
            if (next == &view)
                break;
            // The chain also holds widgets that Tab passes over; those without tab focus, hidden
            // or disabled are left out, as Tab itself would do.
            if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(&view) && next->isEnabled())
                reached.append(next);
        }
        QCOMPARE(reached, expected);
    }
};

QTEST_MAIN(WindowComfortTest)
#include "window_comfort_test.moc"
