// Going back from the window: the menu item beside "Remove Quorvale…" names the previous build
// and is enabled only while one is kept and nothing runs; it asks first, then swaps the builds;
// the update line says the check is held. In both languages.
#include "engine/InstallRecord.h"
#include "engine/Language.h"
#include "engine/PreviousBuild.h"
#include "support/FileContents.h"
#include "support/InThai.h"
#include "support/WindowFixture.h"
#include "ui/ActionBar.h"
#include "ui/UpkeepRow.h"
#include "ui/WrappedLabel.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QtTest>

Q_DECLARE_METATYPE(RunState)

namespace {

const QString executable = QStringLiteral("Contents/MacOS/Quorvale");
// Noon, so that the local date is the same in every time zone the tests run in.
const QDateTime installedTime(QDate(2025, 3, 4), QTime(12, 0), Qt::UTC);
const KeptBuild kept { QStringLiteral("/nowhere/Quorvale.app"), QStringLiteral("0123456789abcdef0123456789abcdef01234567"),
                       installedTime };

// The folders of the fixture's stand-in settings, as WindowFixture makes them.
QString standIns(const TempHome& home)
{
    return home.path() + QStringLiteral("/stand-ins");
}

// An installed build and a previous one, recorded as an update leaves them.
void installTwoBuilds(const TempHome& home)
{
    const QString support = standIns(home) + QStringLiteral("/Quorvale Installer");
    const QString app = standIns(home) + QStringLiteral("/Applications/Quorvale.app");
    home.write(QStringLiteral("stand-ins/Applications/Quorvale.app/") + executable, "build two");
    home.write(QStringLiteral("stand-ins/Quorvale Installer/Previous build/Quorvale.app/") + executable, "build one");
    InstallRecord record { app, QStringLiteral("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"), installedTime.addDays(1) };
    record.previous = KeptBuild { previousBuildPlace(support), kept.commit, installedTime };
    QCOMPARE(writeInstallRecord(support, record), std::nullopt);
}

}

class WindowRollbackTest : public QObject {
    Q_OBJECT

private slots:
    void theItemFollowsThePreviousBuild_data()
    {
        QTest::addColumn<bool>("inThai");
        QTest::addColumn<QString>("none");
        QTest::addColumn<QString>("named");
        QTest::newRow("English") << false << "Go back to the previous version…" << "Go back to the version of 2025-03-04 (0123456)…";
        QTest::newRow("Thai") << true << "ย้อนกลับไปรุ่นก่อนหน้า…" << "ย้อนกลับไปรุ่นวันที่ 2025-03-04 (0123456)…";
    }
    void theItemFollowsThePreviousBuild()
    {
        QFETCH(bool, inThai);
        QFETCH(QString, none);
        QFETCH(QString, named);
        std::optional<InThai> language;
        if (inThai)
            language.emplace();
        WindowFixture fixture;
        QAction* goBack = fixture.window().goBackAction();
        QCOMPARE(goBack->text(), none);
        QVERIFY(!goBack->isEnabled());
        // In the same menus as the removal.
        QVERIFY(fixture.window().actions().contains(goBack));

        fixture.publish(RunState { .previousBuild = kept });
        QCOMPARE(goBack->text(), named);
        QVERIFY(goBack->isEnabled());
        fixture.publish(RunState { .running = true, .previousBuild = kept });
        QVERIFY(!goBack->isEnabled());
        fixture.publish(RunState { .previousBuild = kept, .busy = QStringLiteral("Going back to the previous version…") });
        QVERIFY(!goBack->isEnabled());
    }

    void theHeldCheckIsSaidAndOffersNoUpdate_data()
    {
        QTest::addColumn<bool>("inThai");
        QTest::addColumn<QString>("line");
        QTest::newRow("English") << false << "You went back from def5678; an update is offered when the port moves past it";
        QTest::newRow("Thai") << true << "คุณย้อนกลับจาก def5678 แล้ว: จะมีอัปเดตให้เมื่อพอร์ตมีรุ่นใหม่กว่านั้น";
    }
    void theHeldCheckIsSaidAndOffersNoUpdate()
    {
        QFETCH(bool, inThai);
        QFETCH(QString, line);
        std::optional<InThai> language;
        if (inThai)
            language.emplace();
        WindowFixture fixture;
        fixture.publish(RunState { .update = UpdateNews { .commit = QStringLiteral("abc1234"), .heldFrom = QStringLiteral("def5678") } });
        QVERIFY(fixture.view().upkeep()->isVisible());
        QCOMPARE(fixture.view().upkeep()->line()->text(), line);
        QCOMPARE(fixture.view().actions()->mainButton()->text(), L("ติดตั้ง", "Install"));
    }

    // Asked first: "Cancel" changes nothing; "Go back" swaps the builds, and the item then names
    // the build set aside.
    void goingBackAsksFirstThenSwaps()
    {
        WindowFixture fixture(installTwoBuilds);
        const QString app = standIns(fixture.home) + QStringLiteral("/Applications/Quorvale.app/") + executable;
        QAction* goBack = fixture.window().goBackAction();
        QTRY_VERIFY(goBack->isEnabled());
        QCOMPARE(goBack->text(), QStringLiteral("Go back to the version of 2025-03-04 (0123456)…"));

        fixture.dialogs.chooseFirst = false;
        goBack->trigger();
        QCOMPARE(fixture.dialogs.questions.size(), 1);
        QCOMPARE(fixture.dialogs.questions[0].kind, QStringLiteral("ask"));
        QCOMPARE(fixture.dialogs.questions[0].texts.first(), QStringLiteral("Go back to the version of 2025-03-04 (0123456)?"));
        QCOMPARE(fixture.dialogs.questions[0].texts.mid(2), (QStringList { "Go back", "Cancel" }));
        QVERIFY(!fixture.inst().busy());
        QCOMPARE(contentsOf(app), QByteArray("build two"));

        fixture.dialogs.chooseFirst = true;
        goBack->trigger();
        QTRY_VERIFY(fixture.inst().notice().has_value());
        QTRY_VERIFY(!fixture.inst().busy());
        QCOMPARE(contentsOf(app), QByteArray("build one"));
        QVERIFY2(fixture.inst().notice()->endsWith(" (bbbbbbb) is kept to go back to"), qPrintable(*fixture.inst().notice()));
        QCOMPARE(goBack->text(), QStringLiteral("Go back to the version of 2025-03-05 (bbbbbbb)…"));
        QVERIFY(fixture.inst().update() && fixture.inst().update()->heldFrom == QStringLiteral("bbbbbbb"));
    }
};

QTEST_MAIN(WindowRollbackTest)
#include "window_rollback_test.moc"
