// What the window shows for each state of the engine: the main button, the folder rows, the
// failure line, the help link, the save button, the running note and the checklist's rows;
// and how the window's size follows its content.
#include "engine/Language.h"
#include "support/InstallerProbe.h"
#include "support/WindowFixture.h"
#include "ui/ActionBar.h"
#include "ui/Colors.h"
#include "ui/Checklist.h"
#include "ui/ElidedLabel.h"
#include "ui/FolderBox.h"
#include "ui/FolderRow.h"
#include "ui/Spinner.h"
#include "ui/StateIcon.h"
#include "ui/StepRow.h"
#include "ui/WrappedLabel.h"

#include <QLabel>
#include <QScreen>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(Step::State)

namespace {

// The interface language for one test; texts are chosen when they are shown, so it holds
// for the whole test, as it holds for the whole process in the program.
struct InThai {
    InThai() { thai = true; }
    ~InThai() { thai = false; }
};

}

class WindowViewTest : public QObject {
    Q_OBJECT

private slots:
    void launchShowsTheFoundGameAndStartsNothing()
    {
        QString game;
        WindowFixture fixture([&game](const TempHome& home) {
            game = home.make(QStringLiteral("VORNHOLM"));
            home.make(QStringLiteral("VORNHOLM/vornholm/resources/vornholm_1.02/vornholm_en"));
            home.make(QStringLiteral("VORNHOLM/vornholm/workingdir/data"));
        });
        QCOMPARE(fixture.inst().gameDir(), std::optional(game));
        QVERIFY(fixture.window().isVisible());
        QCOMPARE(fixture.window().windowTitle(), QStringLiteral("Quorvale Installer"));
        QCOMPARE(fixture.view().folders()->gameRow()->value()->text(), QStringLiteral("~/VORNHOLM"));
        QCOMPARE(fixture.view().folders()->workRow()->value()->text(), QStringLiteral("~/Quorvale"));
        QVERIFY(!fixture.view().folders()->helpLink()->isVisible());
        QTest::qWait(100);
        QVERIFY(!fixture.inst().running());
        for (const Step& step : fixture.inst().steps())
            QCOMPARE(step.state, Step::State::waiting);
    }

    void windowIsBuiltWhenTheEventLoopStarts()
    {
        TempHome home;
        ScriptedDialogs dialogs;
        AppDelegate delegate(dialogs, quietSettings(home.path()));
        QVERIFY(!delegate.window());
        QTRY_VERIFY(delegate.window() && delegate.window()->isVisible());
        const QRect screen = delegate.window()->screen()->availableGeometry();
        const QPoint offCentre = delegate.window()->frameGeometry().center() - screen.center();
        QVERIFY(qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1);
    }

    void mainButtonAndRowsFollowTheRunState_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("buttonEnabled");
        QTest::addColumn<bool>("workEnabled");
        QTest::addColumn<bool>("note");

        QTest::newRow("idle, never run") << false << false << QString() << false << "Install" << true << true << false;
        QTest::newRow("running") << true << false << QString() << false << "Installing…" << false << false << true;
        QTest::newRow("failed") << false << false << "Not enough free space" << false << "Try again" << true << true
                                << false;
        QTest::newRow("finished with the app") << false << true << QString() << true << "Open Quorvale" << true << true
                                               << false;
        QTest::newRow("finished without the app") << false << true << QString() << false << "Install" << true << true
                                                  << false;
    }
    void mainButtonAndRowsFollowTheRunState()
    {
        QFETCH(bool, running);
        QFETCH(bool, finished);
        QFETCH(QString, failure);
        QFETCH(bool, installed);
        WindowFixture fixture;
        RunState state;
        state.running = running;
        state.finished = finished;
        if (!failure.isEmpty())
            state.failure = failure;
        if (installed)
            state.installedApp = fixture.home.make(QStringLiteral("Applications/Quorvale.app"));
        InstallerProbe::publish(fixture.inst(), state);

        InstallerView& view = fixture.view();
        QPushButton* main = view.actions()->mainButton();
        QTEST(main->text(), "button");
        QTEST(main->isEnabled(), "buttonEnabled");
        QTEST(view.folders()->workRow()->isEnabled(), "workEnabled");
        QVERIFY(view.folders()->gameRow()->isEnabled());
        QVERIFY(view.folders()->gameRow()->button()->isEnabled());
        QTEST(view.runningNote()->isVisible(), "note");
        QCOMPARE(view.failureLine()->isVisible(), !failure.isEmpty());
        QCOMPARE(view.failureLine()->text(), failure);
        QVERIFY(!main->icon().isNull() == (finished && installed));
        QVERIFY(view.actions()->logButton()->isEnabled());
    }

    void mainButtonInThai()
    {
        InThai language;
        WindowFixture fixture;
        QPushButton* main = fixture.view().actions()->mainButton();
        QCOMPARE(main->text(), QStringLiteral("ติดตั้ง"));
        InstallerProbe::publish(fixture.inst(), RunState { .running = true });
        QCOMPARE(main->text(), QStringLiteral("กำลังติดตั้ง…"));
        InstallerProbe::publish(fixture.inst(), RunState { .failure = QStringLiteral("x") });
        QCOMPARE(main->text(), QStringLiteral("ลองอีกครั้ง"));
        InstallerProbe::publish(fixture.inst(), RunState { .finished = true, .installedApp = QStringLiteral("/a") });
        QCOMPARE(main->text(), QStringLiteral("เปิด Quorvale"));
        QCOMPARE(fixture.window().windowTitle(), QStringLiteral("ตัวติดตั้ง Quorvale"));
    }

    void tryAgainClearsTheFailureLine()
    {
        WindowFixture fixture;
        InstallerProbe::publish(fixture.inst(), RunState { .failure = QStringLiteral("The build failed") });
        QVERIFY(fixture.view().failureLine()->isVisible());
        fixture.view().actions()->mainButton()->click();
        QVERIFY(fixture.inst().running());
        QVERIFY(!fixture.view().failureLine()->isVisible());
        QCOMPARE(fixture.view().actions()->mainButton()->text(), QStringLiteral("Installing…"));
        fixture.inst().stop();
    }

    void helpLinkOnlyWhileNoGameFolderIsKnown()
    {
        WindowFixture fixture;
        FolderBox* folders = fixture.view().folders();
        fixture.inst().setGameDir(std::nullopt);
        QVERIFY(folders->helpLink()->isVisible());
        QCOMPARE(folders->gameRow()->value()->text(), QStringLiteral("not found yet"));

        const QString game = fixture.home.make(QStringLiteral("Games/VORNHOLM Steam Edition"));
        fixture.inst().setGameDir(game);
        QVERIFY(!folders->helpLink()->isVisible());
        QCOMPARE(folders->gameRow()->value()->text(), QStringLiteral("~/Games/VORNHOLM Steam Edition"));
    }

    void helpLinkOpensTheHelpPage()
    {
        WindowFixture fixture;
        fixture.inst().setGameDir(std::nullopt);
        QLabel* link = fixture.view().folders()->helpLink();
        QCOMPARE(link->text().contains(QStringLiteral("How to get the game files (do this first)")), true);
        emit link->linkActivated(QStringLiteral("help"));
        QCOMPARE(fixture.dialogs.opened, QList<QUrl> { QUrl(fixture.inst().settings.helpURL) });
        QVERIFY(fixture.inst().settings.helpURL.endsWith(QStringLiteral("#first-your-game-files")));
    }

    void saveButtonOnlyWithLogLines()
    {
        WindowFixture fixture;
        QPushButton* save = fixture.view().actions()->saveButton();
        QVERIFY(!save->isVisible());
        fixture.inst().say(QStringLiteral("cloning"));
        QTRY_VERIFY(save->isVisible());
        QCOMPARE(save->text(), QStringLiteral("Save the log…"));
    }

    void foldersShownWithTheHomeAsTilde_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("shown");
        QTest::newRow("inside the home folder") << "/Games/Vornholm" << "~/Games/Vornholm";
        QTest::newRow("outside the home folder") << "" << "";
        QTest::newRow("the home folder twice") << "/backup{home}/Quorvale" << "~/backup~/Quorvale";
    }
    void foldersShownWithTheHomeAsTilde()
    {
        QFETCH(QString, relative);
        QFETCH(QString, shown);
        WindowFixture fixture;
        const QString home = fixture.home.path();
        const QString path = relative.isEmpty() ? QStringLiteral("/srv/quorvale/work")
                                                : home + QString(relative).replace(QStringLiteral("{home}"), home);
        if (shown.isEmpty())
            shown = path;
        fixture.inst().setWorkDir(path);
        QCOMPARE(fixture.view().folders()->workRow()->value()->text(), shown);
    }

    void longPathIsShortenedInTheMiddle()
    {
        WindowFixture fixture;
        const QString path = fixture.home.path() + QStringLiteral("/Library/Application Support/CrossOver/Bottles/")
                             + QString(20, QLatin1Char('x'))
                             + QStringLiteral("/drive_c/Program Files (x86)/Steam/steamapps/common/VORNHOLM Steam Edition");
        const int before = fixture.window().width();
        fixture.inst().setGameDir(path);
        ElidedLabel* value = fixture.view().folders()->gameRow()->value();
        const QString shown = value->shownText();
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY(shown.startsWith(QStringLiteral("~/Library")));
        QVERIFY(shown.endsWith(QStringLiteral("VORNHOLM Steam Edition")));
        QVERIFY(value->fontMetrics().horizontalAdvance(shown) <= value->width());
        QCOMPARE(fixture.window().width(), before);
    }

    void gameButtonTurnsCrimsonWhileTheGameIsWanted()
    {
        WindowFixture fixture;
        FolderRow* game = fixture.view().folders()->gameRow();
        QVERIFY(!game->highlighted());
        const QString plain = game->button()->styleSheet();
        InstallerProbe::publish(fixture.inst(), RunState { .running = true, .needGame = true });
        QVERIFY(game->highlighted());
        QVERIFY(game->button()->isEnabled());
        QVERIFY(game->button()->styleSheet() != plain);
        QVERIFY(game->button()->styleSheet().contains(colors::css(colors::crimson())));
        InstallerProbe::publish(fixture.inst(), RunState { .running = true });
        QVERIFY(!game->highlighted());
        QCOMPARE(game->button()->styleSheet(), plain);
    }

    void stepRowShowsItsState_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<Step::State>("state");
        QTest::addColumn<bool>("spinner");
        QTest::addColumn<bool>("semibold");
        QTest::addColumn<bool>("progress");
        QTest::newRow("waiting") << 0 << Step::State::waiting << false << false << false;
        QTest::newRow("running") << 2 << Step::State::running << true << true << false;
        QTest::newRow("running build") << 5 << Step::State::running << true << true << true;
        QTest::newRow("build done") << 5 << Step::State::done << false << false << false;
        QTest::newRow("failed") << 4 << Step::State::failed << false << false << false;
        QTest::newRow("skipped") << 1 << Step::State::skipped << false << false << false;
    }
    void stepRowShowsItsState()
    {
        QFETCH(int, index);
        QFETCH(Step::State, state);
        QFETCH(bool, spinner);
        QFETCH(bool, semibold);
        QFETCH(bool, progress);
        WindowFixture fixture;
        InstallerProbe::publish(fixture.inst(), RunState { .running = true, .buildPart = 0.375 });
        fixture.inst().set(index, state, QStringLiteral("detail"));
        StepRow* row = fixture.view().checklist()->rows()[index];
        QTRY_COMPARE(row->detail()->text(), QStringLiteral("detail"));
        QCOMPARE(row->icon()->state(), state);
        QCOMPARE(row->spinner()->isVisible(), spinner);
        QCOMPARE(row->icon()->isVisible(), !spinner);
        QCOMPARE(row->title()->font().weight() == QFont::DemiBold, semibold);
        QCOMPARE(row->progress()->isVisible(), progress);
        QCOMPARE(row->progress()->value(), 375);
        if (progress)
            QCOMPARE(row->progress()->width(), 360);
    }

    void detailTakesAtMostTwoLines_data()
    {
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("short") << "cmake" << 1;
        QTest::newRow("long") << QStringLiteral("phase 3 of 8: translating functions ").repeated(12) << 2;
    }
    void detailTakesAtMostTwoLines()
    {
        QFETCH(QString, detail);
        QFETCH(int, lines);
        WindowFixture fixture;
        fixture.inst().set(5, Step::State::running, detail);
        WrappedLabel* label = fixture.view().checklist()->rows()[5]->detail();
        QTRY_COMPARE(label->text(), detail);
        QCOMPARE(label->isVisible(), lines > 0);
        if (lines == 0)
            return;
        const QStringList shown = label->linesFor(label->width());
        QCOMPARE(shown.size(), lines);
        QCOMPARE(label->height(), lines * label->fontMetrics().lineSpacing());
        QCOMPARE(shown.last().endsWith(QChar(0x2026)), lines == 2);
    }

    void windowIsFixedAt640AndFollowsItsContent()
    {
        WindowFixture fixture;
        MainWindow& window = fixture.window();
        QCOMPARE(window.width(), 640);
        QCOMPARE(window.minimumSize(), window.maximumSize());
        const int idle = window.height();

        InstallerProbe::publish(fixture.inst(), RunState { .running = true });
        QTRY_VERIFY(window.height() > idle);
        const int running = window.height();
        fixture.view().setShowLog(true);
        QTRY_COMPARE(window.height(), running + 180 + 16);
        fixture.view().setShowLog(false);
        QTRY_COMPARE(window.height(), running);
        InstallerProbe::publish(fixture.inst(), RunState { .failure = QStringLiteral("The build failed") });
        QTRY_VERIFY(window.height() != running);
        InstallerProbe::publish(fixture.inst(), RunState {});
        QTRY_COMPARE(window.height(), idle);
        QCOMPARE(window.width(), 640);
    }

    void windowIs640WideInThaiToo()
    {
        InThai language;
        WindowFixture fixture;
        InstallerProbe::publish(fixture.inst(), RunState { .failure = QStringLiteral("ไม่สามารถดาวน์โหลดซอร์สได้ ").repeated(8) });
        QTRY_COMPARE(fixture.window().width(), 640);
        QVERIFY(fixture.view().failureLine()->linesFor(fixture.view().failureLine()->width()).size() > 1);
    }

    void returnPressesTheMainButton()
    {
        WindowFixture fixture;
        fixture.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fixture.window()));
        QTest::keyClick(&fixture.window(), Qt::Key_Return);
        QVERIFY(fixture.inst().running());
        fixture.inst().stop();
    }

    void returnDoesNothingWhileRunning()
    {
        WindowFixture fixture;
        fixture.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fixture.window()));
        InstallerProbe::publish(fixture.inst(), RunState { .running = true });
        QSignalSpy pressed(fixture.view().actions()->mainButton(), &QPushButton::clicked);
        QTest::keyClick(&fixture.window(), Qt::Key_Return);
        QCOMPARE(pressed.count(), 0);
    }

    void openQuorvaleOpensTheAppAndQuits()
    {
        WindowFixture fixture;
        const QString app = fixture.home.make(QStringLiteral("Applications/Quorvale.app"));
        InstallerProbe::publish(fixture.inst(), RunState { .finished = true, .installedApp = app });
        fixture.view().actions()->mainButton()->click();
        QCOMPARE(fixture.dialogs.opened, QList<QUrl> { QUrl::fromLocalFile(app) });
        QVERIFY(!fixture.window().isVisible());
        QVERIFY(fixture.dialogs.questions.isEmpty());
    }
};

QTEST_MAIN(WindowViewTest)
#include "window_view_test.moc"
