// Life after an install in the window, from start to end in a sandbox world: the saved log's
// header after a real run, the install shown again by a reopened window, the update line and the Update button after a relaunch once the port
// has moved on (the checkout untouched), freeing the build's room, and removing everything
// through the menu item, the game untouched.
#include "support/FileContents.h"
#include "support/InThai.h"
#include "support/SandboxWorld.h"
#include "support/ScriptedDialogs.h"
#include "support/WorldWindow.h"
#include "app/AppDelegate.h"
#include "app/MainWindow.h"
#include "ui/ActionBar.h"
#include "ui/InstallerView.h"
#include "ui/LinkLabel.h"
#include "ui/UpkeepRow.h"
#include "ui/WrappedLabel.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

namespace {

// Bounds each wait on an install, an update check or a removal.
constexpr int runTimeoutMs = 120'000;

// Asks git directly, so that what the installer reports is compared with an independent answer.
// Only standard output is returned, trimmed of its line end so that a hash compares equal; the
// exit status is not part of the answer.
QString gitAnswer(const QString& folder, const QStringList& arguments)
{
    QProcess git;
    git.start(QStringLiteral("/usr/bin/git"), QStringList { QStringLiteral("-C"), folder } + arguments);
    git.waitForFinished();
    return QString::fromUtf8(git.readAllStandardOutput()).trimmed();
}

// One press of the main button, to the end of the run it starts.
bool installWith(AppDelegate& delegate)
{
    // The window must already be up. The same press serves a first install and an update, since
    // the button starts whichever it currently offers.
    ActionBar* actions = delegate.window()->view()->actions();
    actions->mainButton()->click();
    // Success is the button turning to opening the app. A run that fails does not get there, so
    // the result is then false once the time is up. The wait keeps the event loop turning.
    return QTest::qWaitFor([actions] { return actions->opensApp(); }, runTimeoutMs);
}

}

// Each test has a world of its own. A relaunch is played by destroying one AppDelegate and making
// another with the same settings, so what the second one shows must have been kept outside the
// first.
class WindowLifeTest : public QObject {
    Q_OBJECT

private slots:
    void headerThenUpdateAfterARelaunch()
    {
        SandboxWorld world;
        QVERIFY2(world.isValid(), qPrintable(world.error()));
        WorldHome home(world);
        ScriptedDialogs dialogs;
        const Settings settings = inWorld(world);
        // No folder is chosen in this test, so this is the default work folder.
        const QString work = world.home() + QStringLiteral("/Quorvale");
        {
            AppDelegate delegate(dialogs, settings);
            QTRY_VERIFY(delegate.window());
            QVERIFY(installWith(delegate));
            // The commit can become known after the run has ended, and the saved header names it,
            // so saving waits for it.
            QTRY_VERIFY(delegate.inst().logFacts().commit);

            dialogs.saveFile = world.home() + QStringLiteral("/log.txt");
            delegate.window()->view()->saveLog();
            // Lines are read with value(), which gives an empty string past the end: a file that
            // is too short fails a comparison instead of reading out of range.
            const QStringList saved = QString::fromUtf8(contentsOf(*dialogs.saveFile)).split(QLatin1Char('\n'));
            const QString head = gitAnswer(work, { QStringLiteral("rev-parse"), QStringLiteral("HEAD") });
            QCOMPARE(saved.value(0), QStringLiteral("Quorvale Installer 1.0"));
            QVERIFY(saved.value(3).startsWith(QStringLiteral("Command Line Tools: ")) && !saved.value(3).endsWith(QStringLiteral("unknown")));
            // The amount differs from machine to machine, so only the text around it is checked.
            QVERIFY2(saved.value(4).startsWith(QStringLiteral("Free space: ")) && saved.value(4).endsWith(QStringLiteral(" GB on the volume of ~/Quorvale")),
                     qPrintable(saved.value(4)));
            QCOMPARE(saved.value(5), QStringLiteral("Source commit: ") + head);
            QVERIFY2(saved.value(6).startsWith(QStringLiteral("Installed: ") + head + QStringLiteral(" at "))
                         && saved.value(6).endsWith(QStringLiteral(" (~/Shared Applications/Quorvale.app)")),
                     qPrintable(saved.value(6)));
            QCOMPARE(saved.value(7), QStringLiteral("Game folder: ~/VORNHOLM Steam Edition"));
            QCOMPARE(saved.value(8), QStringLiteral("----"));
            QCOMPARE(saved.mid(9), delegate.inst().log());
            // The saved log must not reveal the full home path; paths in it are written with "~".
            QVERIFY(!saved.join(QLatin1Char('\n')).contains(world.home()));
        }
        // Published while no delegate exists, so only the relaunched one can find it.
        QVERIFY2(world.publishNewVersion(), qPrintable(world.error()));
        const QString head = gitAnswer(work, { QStringLiteral("rev-parse"), QStringLiteral("HEAD") });
        {
            AppDelegate delegate(dialogs, settings);
            QTRY_VERIFY(delegate.window());
            InstallerView& view = *delegate.window()->view();
            QTRY_VERIFY_WITH_TIMEOUT(view.upkeep()->line()->isVisible(), runTimeoutMs);
            // The fetched commit is kept under a ref of its own, apart from HEAD. Its short hash
            // is the one the update line shows.
            const QString newest = gitAnswer(work, { QStringLiteral("rev-parse"), QStringLiteral("--short"),
                                                     QStringLiteral("refs/quorvale/incoming") });
            QCOMPARE(view.upkeep()->line()->text(), QStringLiteral("An update is available: Next version (%1)").arg(newest));
            QCOMPARE(view.actions()->mainButton()->text(), QStringLiteral("Update"));
            // Learning of an update must not apply it: HEAD and the VERSION file stay as they were
            // until Update is pressed.
            QCOMPARE(gitAnswer(work, { QStringLiteral("rev-parse"), QStringLiteral("HEAD") }), head);
            QCOMPARE(contentsOf(work + QStringLiteral("/VERSION")), QByteArray("1\n"));

            QVERIFY(installWith(delegate));
            QVERIFY(!view.upkeep()->line()->isVisible());
            // The version is read inside the installed app, which shows that the update was built
            // and put in place, not merely fetched.
            QCOMPARE(contentsOf(settings.applications + QStringLiteral("/Quorvale.app/Contents/VERSION")), QByteArray("2\n"));
        }
    }

    // Installed into a folder of the player's choosing; the window opened again shows that
    // install: its folders, the app to open and the room to free.
    void aReopenedWindowShowsTheInstallThatWasMade()
    {
        SandboxWorld world;
        QVERIFY2(world.isValid(), qPrintable(world.error()));
        WorldHome home(world);
        ScriptedDialogs dialogs;
        const Settings settings = inWorld(world);
        // Differs from the default ~/Quorvale, so a reopened window that fell back to the default
        // would fail.
        const QString chosen = world.home() + QStringLiteral("/Games/Quorvale");
        {
            AppDelegate delegate(dialogs, settings);
            QTRY_VERIFY(delegate.window());
            delegate.inst().setWorkDir(chosen);
            QVERIFY(installWith(delegate));
        }
        AppDelegate delegate(dialogs, settings);
        QTRY_VERIFY(delegate.window());
        InstallerView& view = *delegate.window()->view();
        // Compared without waiting: the work folder must be known as soon as the window is up,
        // while the game, the app and the room to free may follow later.
        QCOMPARE(delegate.inst().workDir(), chosen);
        QTRY_COMPARE(delegate.inst().gameDir(), std::optional<QString>(world.game()));
        QTRY_VERIFY_WITH_TIMEOUT(view.actions()->opensApp(), runTimeoutMs);
        QCOMPARE(view.actions()->mainButton()->text(), QStringLiteral("Open Quorvale"));
        QTRY_VERIFY_WITH_TIMEOUT(view.upkeep()->freeUp()->isVisible(), runTimeoutMs);
        QCOMPARE(delegate.inst().installedApp(), std::optional<QString>(settings.applications + QStringLiteral("/Quorvale.app")));
    }

    void freeUpThenRemoveEverything()
    {
        SandboxWorld world;
        QVERIFY2(world.isValid(), qPrintable(world.error()));
        WorldHome home(world);
        // Declared before the delegate, so that Thai is in force when the window and its texts are
        // made.
        InThai language;
        ScriptedDialogs dialogs;
        const Settings settings = inWorld(world);
        const QString work = world.home() + QStringLiteral("/Quorvale");
        // Taken before anything runs and compared after the removal, to show that the game's files
        // did not change.
        const QMap<QString, QByteArray> game = treeOf(world.game());
        AppDelegate delegate(dialogs, settings);
        QTRY_VERIFY(delegate.window());
        QVERIFY(installWith(delegate));
        InstallerView& view = *delegate.window()->view();
        QTRY_VERIFY_WITH_TIMEOUT(view.upkeep()->freeUp()->isVisible(), runTimeoutMs);

        // Stands for a click on the link.
        emit view.upkeep()->freeUp()->activated();
        QTRY_VERIFY_WITH_TIMEOUT(delegate.inst().notice(), runTimeoutMs);
        QVERIFY2(delegate.inst().notice()->startsWith(QStringLiteral("คืนพื้นที่ ")) && delegate.inst().notice()->endsWith(QStringLiteral(" ใน ~/Quorvale แล้ว")),
                 qPrintable(*delegate.inst().notice()));
        // Only the build's output goes; the checkout stays, so .git must still be there.
        QVERIFY(!QFileInfo::exists(work + QStringLiteral("/build")));
        QVERIFY(QFileInfo::exists(work + QStringLiteral("/.git")));
        QVERIFY(!view.upkeep()->freeUp()->isVisible());
        // The notice can appear while the work is still being wound up; the removal starts only
        // from an idle state.
        QTRY_VERIFY(!delegate.inst().busy());

        dialogs.chooseFirst = false;
        delegate.window()->removeAction()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.questions.size(), 2, runTimeoutMs);
        // Question 0 was asked earlier in this test, so the removal's is number 1. The reference
        // points into the list, so it is used only before the next question can be added.
        const ScriptedDialogs::Question& asked = dialogs.questions[1];
        QCOMPARE(asked.kind, QStringLiteral("destructive"));
        QCOMPARE(asked.texts.value(0), QStringLiteral("ลบ Quorvale ไหม?"));
        // A list of what goes, its total, and what stays.
        const QStringList listed = asked.texts.value(1).split(QStringLiteral("<li>"));
        // Splitting at the item tags gives the text before the list and then one piece for each
        // item, so 4 pieces mean 3 items. The last piece also carries the total and the closing
        // sentence, which is why it is checked three times.
        QCOMPARE(listed.size(), 4);
        QVERIFY2(listed[1].startsWith(QStringLiteral("~/Shared Applications/Quorvale.app: แอป, ")), qPrintable(listed[1]));
        QVERIFY2(listed[2].startsWith(QStringLiteral("~/Quorvale: ซอร์สโค้ดและไฟล์ build, ")), qPrintable(listed[2]));
        QVERIFY2(listed[3].contains(QStringLiteral("Quorvale Installer: เครื่องมือ")), qPrintable(listed[3]));
        QVERIFY2(listed[3].contains(QStringLiteral("</ul><p>รวม ")), qPrintable(listed[3]));
        QVERIFY(listed[3].endsWith(QStringLiteral("<p>ไฟล์เกม VORNHOLM ของคุณจะอยู่ที่เดิม</p>")));
        // The button that deletes comes first, so chooseFirst set to false declines the removal.
        QCOMPARE(asked.texts.mid(2), (QStringList { QStringLiteral("ลบ"), QStringLiteral("ยกเลิก") }));
        // Waiting for idle first means that a deletion begun in spite of the refusal would have
        // had time to show.
        QTRY_VERIFY(!delegate.inst().busy());
        QVERIFY(QFileInfo::exists(work));

        dialogs.chooseFirst = true;
        delegate.window()->removeAction()->trigger();
        // The whole text is compared because the notice from freeing room may still be standing,
        // so its mere presence would prove nothing.
        QTRY_COMPARE_WITH_TIMEOUT(delegate.inst().notice(), std::optional<QString>(QStringLiteral("ลบ Quorvale แล้ว ไฟล์เกม VORNHOLM ของคุณไม่ถูกแตะต้อง")),
                                  runTimeoutMs);
        QVERIFY(!QFileInfo::exists(work));
        QVERIFY(!QFileInfo::exists(settings.applications + QStringLiteral("/Quorvale.app")));
        QVERIFY(!QFileInfo::exists(world.support()));
        QCOMPARE(treeOf(world.game()), game);
        // With everything gone the window is back at its start: the button offers to install and
        // each step waits again.
        QCOMPARE(view.actions()->mainButton()->text(), QStringLiteral("ติดตั้ง"));
        for (const Step& step : delegate.inst().steps())
            QCOMPARE(step.state, Step::State::waiting);
    }
};

QTEST_MAIN(WindowLifeTest)
#include "window_life_test.moc"
