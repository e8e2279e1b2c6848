// The window's parts for life after an install, driven through the model's published fields:
// the update line and the Update button, "Free up N GB" and its question, the busy state, the
// removal's menu item and its alert, in both languages.
#include "engine/Language.h"
#include "engine/actions/Removal.h"
#include "support/InThai.h"
#include "support/WindowFixture.h"
#include "ui/ActionBar.h"
#include "ui/LinkLabel.h"
#include "ui/SystemDialogs.h"
#include "ui/UpkeepPanels.h"
#include "ui/UpkeepRow.h"
#include "ui/WrappedLabel.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QtTest>

// Lets a whole RunState be a column of test data, as freeUpOnlyAfterASuccessfulInstall has it. The
// macro has to stand at global scope, outside the namespace below, and before the first use of the
// type in a column.
Q_DECLARE_METATYPE(RunState)

namespace {

// The expected update lines are made of these two texts, the title first and then the version in
// brackets; a change here has to be made there as well.
const UpdateNews news { true, QStringLiteral("def5678"), QStringLiteral("Faster shaders on Intel Macs") };

}

// Most tests here build a WindowFixture, publish a RunState and read what the widgets then show;
// some press a button and follow the real action to its end. Each publish hands over a whole
// state: the fields it does not name have their defaults, so what an earlier publish set does not
// linger. Questions to the user are recorded in the fixture's dialogs, while the alerts themselves
// are built and examined directly, without a main window.
class WindowUpkeepTest : public QObject {
    Q_OBJECT

private slots:
    void updateLineAndButton_data()
    {
        QTest::addColumn<bool>("inThai");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("button");
        QTest::newRow("English") << false << "An update is available: Faster shaders on Intel Macs (def5678)" << "Update";
        QTest::newRow("Thai") << true << "มีอัปเดต: Faster shaders on Intel Macs (def5678)" << "อัปเดต";
    }
    void updateLineAndButton()
    {
        QFETCH(bool, inThai);
        QFETCH(QString, line);
        QFETCH(QString, button);
        // Set before the fixture, so that the window is built in this language, and set back after
        // the inner block has destroyed it.
        thai = inThai;
        {
            WindowFixture fixture;
            // With nothing published yet there is nothing to tell, and the whole row is hidden.
            QVERIFY(!fixture.view().upkeep()->isVisible());
            fixture.publish(RunState { .update = news });

            QVERIFY(fixture.view().upkeep()->isVisible());
            QCOMPARE(fixture.view().upkeep()->line()->text(), line);
            // News of an update alone brings the line, not the offer to free space, which needs a
            // finished install.
            QVERIFY(!fixture.view().upkeep()->freeUp()->isVisible());
            // The pointer is kept for the second half of the test: the window changes the text of
            // this one button from state to state.
            QPushButton* main = fixture.view().actions()->mainButton();
            QCOMPARE(main->text(), button);
            QVERIFY(main->isEnabled());
            QVERIFY(!fixture.view().actions()->opensApp());

            // While the update runs it is no news any more.
            fixture.publish(RunState { .running = true, .update = news });
            // The state still carries the news, so it is the running that hides the row, not a
            // missing update.
            QVERIFY(!fixture.view().upkeep()->isVisible());
            QVERIFY(main->text() != button);
        }
        thai = false;
    }

    void updatePressStartsARunThatClearsTheNews()
    {
        WindowFixture fixture;
        fixture.publish(RunState { .update = news });
        fixture.view().actions()->mainButton()->click();
        // Checked straight after the click, without the event loop: the run counts as started, and
        // the news is gone, before click() returns.
        QVERIFY(fixture.inst().running());
        QCOMPARE(fixture.inst().update().has_value(), false);
        // The run is real, so it is left to end before the fixture is destroyed.
        QTRY_VERIFY(!fixture.inst().running());
    }

    // The offer needs a finished install, a measured size above zero and no action at work. The
    // first row has all of these, and each other row breaks the rule in its own way.
    void freeUpOnlyAfterASuccessfulInstall_data()
    {
        QTest::addColumn<RunState>("state");
        QTest::addColumn<bool>("offered");
        const QString app = QStringLiteral("/Applications/Quorvale.app");
        // Sizes are in decimal units with one digit after the point: 12,345,678,901 bytes are 12.3
        // GB.
        QTest::newRow("installed") << RunState { .finished = true, .installedApp = app, .buildBytes = 12'345'678'901 } << true;
        QTest::newRow("nothing to free") << RunState { .finished = true, .installedApp = app, .buildBytes = 0 } << false;
        // An unset buildBytes means that nothing was measured, which is not the same as the zero
        // above, but neither makes an offer.
        QTest::newRow("not measured") << RunState { .finished = true, .installedApp = app } << false;
        // A size alone is not enough: after a failure the build's files are not offered for
        // removal.
        QTest::newRow("failed run") << RunState { .failure = QStringLiteral("no"), .buildBytes = 1'000'000 } << false;
        // The same kind of state as "installed", with an action at work: the offer goes away for
        // as long as that lasts.
        QTest::newRow("busy") << RunState { .finished = true, .installedApp = app, .buildBytes = 1'000'000, .busy = QStringLiteral("Freeing up space…") }
                              << false;
    }
    void freeUpOnlyAfterASuccessfulInstall()
    {
        QFETCH(RunState, state);
        QFETCH(bool, offered);
        WindowFixture fixture;
        fixture.publish(state);
        // isVisible() is true only when all the parents are shown too, so this also covers the row
        // that holds the link.
        QCOMPARE(fixture.view().upkeep()->freeUp()->isVisible(), offered);
        if (offered)
            QCOMPARE(fixture.view().upkeep()->freeUp()->text(), QStringLiteral("Free up 12.3 GB"));
    }

    void freeUpAsksFirst_data()
    {
        QTest::addColumn<bool>("inThai");
        QTest::addColumn<QStringList>("texts");
        // The order is that of the recorded question: its title, its explanation, the button that
        // goes ahead, the button that does not.
        QTest::newRow("English") << false
                                 << QStringList { "Free up 12.3 GB?",
                                                  "This removes the files the build made in ~/Quorvale; Quorvale stays "
                                                  "installed. The next update will take the full build time again (20–40 "
                                                  "minutes).",
                                                  "Free up", "Cancel" };
        QTest::newRow("Thai") << true
                              << QStringList { "คืนพื้นที่ 12.3 GB?",
                                               "จะลบไฟล์ที่ build สร้างไว้ใน ~/Quorvale Quorvale ยังติดตั้งอยู่เหมือนเดิม "
                                               "แต่อัปเดตครั้งต่อไปจะต้อง build ใหม่ทั้งหมด (20–40 นาที)",
                                               "คืนพื้นที่", "ยกเลิก" };
    }
    void freeUpAsksFirst()
    {
        QFETCH(bool, inThai);
        QFETCH(QStringList, texts);
        thai = inThai;
        {
            WindowFixture fixture;
            fixture.publish(RunState { .finished = true, .installedApp = QStringLiteral("/Applications/Quorvale.app"),
                                       .buildBytes = 12'345'678'901 });
            // The answer is set beforehand, because the question is asked and answered while the
            // signal below is being handled. False picks the second button, Cancel.
            fixture.dialogs.chooseFirst = false;
            // The link's signal is sent directly, so the test does not depend on where the link's
            // text lies in the window.
            emit fixture.view().upkeep()->freeUp()->activated();

            QCOMPARE(fixture.dialogs.questions.size(), 1);
            QCOMPARE(fixture.dialogs.questions[0].kind, QStringLiteral("ask"));
            // The whole list is compared, so a changed word in any of the four texts, or a change
            // in their order, shows up here.
            QCOMPARE(fixture.dialogs.questions[0].texts, texts);
            // Cancelled: nothing started.
            QVERIFY(!fixture.inst().busy());
            // Cancelling does not use up the offer: it can still be taken later.
            QVERIFY(fixture.view().upkeep()->freeUp()->isVisible());
        }
        thai = false;
    }

    // Agreed: the line says what the action does while it works, then what came of it.
    void freeUpSaysWhatItDoesThenWhatItDid_data()
    {
        QTest::addColumn<bool>("inThai");
        QTest::addColumn<QString>("busyLine");
        QTest::newRow("English") << false << "Freeing up space…";
        QTest::newRow("Thai") << true << "กำลังคืนพื้นที่…";
    }
    void freeUpSaysWhatItDoesThenWhatItDid()
    {
        QFETCH(bool, inThai);
        QFETCH(QString, busyLine);
        // Declared before the fixture and so destroyed after it: the language holds for the
        // window's whole life.
        const InThai language(inThai);
        WindowFixture fixture;
        fixture.publish(RunState { .finished = true, .installedApp = QStringLiteral("/Applications/Quorvale.app"),
                                                           .buildBytes = 12'345'678'901 });
        fixture.dialogs.chooseFirst = true;
        emit fixture.view().upkeep()->freeUp()->activated();

        // Read before the event loop runs again, so the action cannot have reported its end yet,
        // and the busy line is certain to be seen.
        QCOMPARE(fixture.inst().busyText(), std::optional(busyLine));
        QCOMPARE(fixture.view().upkeep()->line()->text(), busyLine);
        // Twenty seconds in place of QTRY's usual five, for an action that does its work for real.
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.inst().busy(), 20000);
        // The work folder is no checkout: the notice says so, and the busy line is gone.
        QVERIFY(fixture.inst().notice());
        // The check above has made sure that there is a notice, as dereferencing an empty optional
        // is undefined.
        QCOMPARE(fixture.view().upkeep()->line()->text(), *fixture.inst().notice());
        QVERIFY(fixture.view().upkeep()->line()->text() != busyLine);
    }

    // Takes one window through busy, running and idle: the removal may be chosen only in the last
    // of these.
    void busyHoldsTheButtonAndTheMenu()
    {
        WindowFixture fixture;
        QAction* remove = fixture.window().removeAction();
        QCOMPARE(remove->text(), QStringLiteral("Remove Quorvale…"));
        QVERIFY(remove->isEnabled());
        // Busy without running: an action such as freeing space holds the main button as well as
        // the menu item.
        fixture.publish(RunState { .busy = QStringLiteral("Freeing up space…") });
        QVERIFY(!fixture.view().actions()->mainButton()->isEnabled());
        QVERIFY(!remove->isEnabled());
        fixture.publish(RunState { .running = true });
        QVERIFY(!remove->isEnabled());
        // This state is neither busy nor running, since those fields are back at their defaults,
        // and so the item is enabled again. The notice takes the place of the busy line.
        fixture.publish(RunState { .notice = QStringLiteral("Freed 12.3 GB in ~/Quorvale") });
        QVERIFY(remove->isEnabled());
        QCOMPARE(fixture.view().upkeep()->line()->text(), QStringLiteral("Freed 12.3 GB in ~/Quorvale"));
        // A new run drops the notice at once: it told of an action that came before.
        fixture.inst().start();
        QCOMPARE(fixture.inst().notice().has_value(), false);
        QTRY_VERIFY(!fixture.inst().running());
    }

    void menuItemInThai()
    {
        InThai language;
        WindowFixture fixture;
        QCOMPARE(fixture.window().removeAction()->text(), QStringLiteral("ลบ Quorvale…"));
    }

    void nothingToRemoveIsSaid()
    {
        WindowFixture fixture;
        fixture.window().removeAction()->trigger();
        // Waited for, unlike the question in freeUpAsksFirst: here the program first has to look
        // for something to remove, and the answer comes through the event loop. Messages that only
        // inform are recorded in the same list as questions.
        QTRY_COMPARE(fixture.dialogs.questions.size(), 1);
        QCOMPARE(fixture.dialogs.questions[0].kind, QStringLiteral("inform"));
        QCOMPARE(fixture.dialogs.questions[0].texts.first(), QStringLiteral("Nothing of Quorvale to remove"));
        // The search counts as an action too; it is left to end before the window goes.
        QTRY_VERIFY(!fixture.inst().busy());
    }

    // The system's alert: "Remove" is never what Return or Escape chooses.
    void removalAlertNeverDefaultsToRemove()
    {
        // Without a parent, the alert belongs to the unique_ptr alone.
        const std::unique_ptr<QMessageBox> alert = destructiveAlert(nullptr, QStringLiteral("Remove Quorvale?"),
                                                                    QStringLiteral("~/Quorvale: the source and the build's files, 14.1 GB"),
                                                                    QStringLiteral("Remove"), QStringLiteral("Cancel"));
        QCOMPARE(alert->buttons().size(), 2);
        // The order of the buttons is not relied on: the first one is taken if its role is
        // destructive, else the second. Should neither have that role, the next line fails.
        QAbstractButton* remove = alert->buttons().value(alert->buttonRole(alert->buttons()[0]) == QMessageBox::DestructiveRole ? 0 : 1);
        QCOMPARE(alert->buttonRole(remove), QMessageBox::DestructiveRole);
        QCOMPARE(remove->text(), QStringLiteral("Remove"));
        QVERIFY(alert->defaultButton() != remove);
        QCOMPARE(alert->defaultButton()->text(), QStringLiteral("Cancel"));
        // defaultButton() returns a QPushButton and escapeButton() a QAbstractButton; QCOMPARE
        // wants both sides of one type, hence the cast.
        QCOMPARE(alert->escapeButton(), static_cast<QAbstractButton*>(alert->defaultButton()));
        QCOMPARE(alert->text(), QStringLiteral("Remove Quorvale?"));
    }

    // Alerts read the application's name where they have a title bar, not the program's file.
    void alertsAreTitledWithTheApplicationsName_data()
    {
        QTest::addColumn<bool>("inThai");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << false << "Quorvale Installer";
        QTest::newRow("Thai") << true << "ตัวติดตั้ง Quorvale";
    }
    void alertsAreTitledWithTheApplicationsName()
    {
        QFETCH(bool, inThai);
        QFETCH(QString, title);
        InThai language(inThai);
        // The alert is a temporary that lives to the end of the whole expression, long enough for
        // its title to be read. Both kinds are checked, the plain alert here and the destructive
        // one below.
        QCOMPARE(alertBox(nullptr, QStringLiteral("No game files in this folder"), QString())->windowTitle(), title);
        QCOMPARE(destructiveAlert(nullptr, QStringLiteral("Remove Quorvale?"), QString(), QStringLiteral("Remove"),
                                  QStringLiteral("Cancel"))->windowTitle(),
                 title);
    }

    // "Remove" is drawn red, as what cannot be undone; "Cancel" is not.
    void removeIsMarkedAsDestructive()
    {
        const std::unique_ptr<QMessageBox> alert = destructiveAlert(nullptr, QStringLiteral("Remove Quorvale?"), QString(),
                                                                    QStringLiteral("Remove"), QStringLiteral("Cancel"));
        alert->show();
        QVERIFY(QTest::qWaitForWindowExposed(alert.get()));
        // Takes the colour 3 pixels in from the left edge and halfway down, at (3, 15) for a
        // button 30 high: inside the button's fill and left of its centred text.
        const auto fill = [](QAbstractButton* button) {
            return button->grab().toImage().pixelColor(3, button->height() / 2);
        };
        QAbstractButton* remove = nullptr;
        QAbstractButton* cancel = nullptr;
        // The conditional picks which of the two pointers is assigned, by the button's role, so
        // the order of the buttons does not matter.
        for (QAbstractButton* button : alert->buttons())
            (alert->buttonRole(button) == QMessageBox::DestructiveRole ? remove : cancel) = button;
        const QColor red = fill(remove);
        // Red has to be strong and the other two weak: (215, 60, 50) passes, while a light grey
        // such as (200, 200, 200) fails on its green.
        QVERIFY2(red.red() > 180 && red.green() < 120 && red.blue() < 120, qPrintable(red.name()));
        const QColor other = fill(cancel);
        // Cancel only has to be something other than red. White passes, because its green is not
        // below 120.
        QVERIFY2(!(other.red() > 180 && other.green() < 120), qPrintable(other.name()));
    }

    // The removal alert lists what goes, one item each, and the total; a size such as "57 KB"
    // is never split across two lines, Thai included, whatever the alert's width.
    void removalAlertListsItemsWithATotal_data()
    {
        QTest::addColumn<bool>("inThai");
        QTest::addColumn<QString>("total");
        QTest::newRow("English") << false << "In all: 14.2 GB";
        QTest::newRow("Thai") << true << "รวม 14.2 GB";
    }
    void removalAlertListsItemsWithATotal()
    {
        QFETCH(bool, inThai);
        QFETCH(QString, total);
        InThai language(inThai);
        // The sizes add up to 14,160,057,000 bytes, so the total rounds to 14.2 GB, the same
        // figure as the second item alone. The small item is there for its "57 KB", the other size
        // the wrapping loop looks for.
        const RemovalPlan plan { { { QStringLiteral("/Applications/Quorvale.app"), L("แอป", "the app"), 57'000 },
                                   { QStringLiteral("/srv/Quorvale"), L("ซอร์สโค้ดและไฟล์ build", "the source and the build's files"),
                                     14'160'000'000 } },
                                 { QStringLiteral("Left alone: /srv/other, not the installer's") } };
        // The alert's text is HTML; a document of its own lets the test read its structure and lay
        // it out at any width, without showing an alert.
        QTextDocument text;
        text.setHtml(removalAlertText(plan));
        QStringList items;
        QStringList paragraphs;
        // A block that belongs to a list is an item, and the others are paragraphs. The no-break
        // spaces that hold the sizes together become plain ones, so the texts can be compared with
        // ordinary strings.
        for (QTextBlock block = text.begin(); block.isValid(); block = block.next())
            (block.textList() ? items : paragraphs).append(block.text().replace(QChar(0xa0), QLatin1Char(' ')));
        QCOMPARE(items, (QStringList { removalLine(plan.removals[0]), removalLine(plan.removals[1]) }));
        // value(0) gives an empty string when there is no paragraph, so the comparison fails
        // instead of the access.
        QCOMPARE(paragraphs.value(0), total);
        // The order after the total is fixed: first what is left alone, then the promise about the
        // game's files.
        QCOMPARE(paragraphs.mid(1), (QStringList { plan.leftAlone[0], L("ไฟล์เกม VORNHOLM ของคุณจะอยู่ที่เดิม",
                                                                        "Your VORNHOLM files stay where they are.") }));

        // Tries 81 widths, 4 pixels apart, so that the line's end falls at many different places
        // in and around each size.
        for (int width = 160; width <= 480; width += 4) {
            text.setTextWidth(width);
            for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
                for (const QString& size : { QStringLiteral("57 KB"), QStringLiteral("14.2 GB") }) {
                    // One character replaces one character, so a position found in this copy is
                    // also right for the block's own layout.
                    const qsizetype at = block.text().replace(QChar(0xa0), QLatin1Char(' ')).indexOf(size);
                    // Not every block has a size in it, and "57 KB" stands in the first item only.
                    if (at < 0)
                        continue;
                    QTextLayout* layout = block.layout();
                    // The first and the last character of the size must be on the same line. For
                    // "57 KB" found at 30, those are positions 30 and 34.
                    QVERIFY2(layout->lineForTextPosition(int(at)).lineNumber()
                                 == layout->lineForTextPosition(int(at + size.size() - 1)).lineNumber(),
                             qPrintable(QStringLiteral("%1 split at width %2").arg(size).arg(width)));
                }
            }
        }
    }
};

QTEST_MAIN(WindowUpkeepTest)
#include "window_upkeep_test.moc"
