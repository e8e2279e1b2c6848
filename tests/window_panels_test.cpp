// The window's panel actions: the game folder is taken only when it holds the game's files,
// the work folder always ends in a folder named Quorvale, and the log is saved byte for byte
// (UTF-8, single line feeds, none after the last line), atomically, silently when it cannot be.
#include "support/InThai.h"
#include "support/WindowFixture.h"
#include "engine/RunHost.h"
#include "ui/ActionBar.h"
#include "ui/FolderBox.h"
#include "ui/FolderRow.h"
#include "ui/Panels.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QtTest>
#include <unistd.h>

namespace {

// The expected texts are spelled out here in full, curly quotes included, so any change to the
// wording shown to players has to be made here as well.
const QString gameMessage = QStringLiteral(
    "Choose the “VORNHOLM Steam Edition” folder (the one with the vornholm folder inside)");
const QString workMessage = QStringLiteral(
    "Where to keep the source and build files (~15 GB; kept for “Make mods faster”)");

// Makes both folders that the game check looks for and returns the full path of the folder above
// vornholm, which is the one a player has to choose. Only folders are made; the check is satisfied
// without any files in them.
QString makeGame(const TempHome& home, const QString& relative)
{
    home.make(relative + QStringLiteral("/vornholm/resources/vornholm_1.02/vornholm_en"));
    home.make(relative + QStringLiteral("/vornholm/workingdir/data"));
    return QDir(home.path()).filePath(relative);
}

// A file that cannot be opened and an empty file both give an empty array, so a test must expect
// some text to tell a saved log from a missing one.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

// Each test sets the scripted answers first, then starts the action through a button or directly
// on the view, and finally reads which questions were asked and what the model holds. The files
// lie in a temporary home, so the tests do not share them.
class WindowPanelsTest : public QObject {
    Q_OBJECT

private slots:
    void gameFolderWithTheGameIsTaken()
    {
        WindowFixture fixture;
        const QString game = makeGame(fixture.home, QStringLiteral("Games/VORNHOLM Steam Edition"));
        // The run is already going and waiting for the game, which shows that this folder can be
        // chosen during a run, unlike the work folder.
        fixture.publish(RunState { .running = true, .needGame = true });
        fixture.dialogs.folder = game;
        fixture.view().folders()->gameRow()->button()->click();

        QCOMPARE(fixture.inst().gameDir(), std::optional(game));
        QCOMPARE(fixture.dialogs.questions.size(), 1);
        QCOMPARE(fixture.dialogs.questions[0].kind, QStringLiteral("folder"));
        QCOMPARE(fixture.dialogs.questions[0].texts, QStringList { gameMessage });
        // The game must already exist, so a new, empty folder would be no use here. The panel for
        // the work folder does allow one.
        QVERIFY(!fixture.dialogs.questions[0].canCreateFolders);
        // The waiting game step clears needGame itself.
        QVERIFY(fixture.inst().needGame());
    }

    void folderWithoutTheGameIsRefused_data()
    {
        QTest::addColumn<QString>("chosen");
        // This folder does hold a complete game, one level down, so the row shows that the chosen
        // folder itself is checked and its subfolders are not searched.
        QTest::newRow("the game's parent folder") << "Games";
        QTest::newRow("an empty folder") << "Empty";
        // One of the two required folders is there and workingdir/data is not, so finding either
        // alone must not be enough.
        QTest::newRow("only the resources") << "Half";
    }
    void folderWithoutTheGameIsRefused()
    {
        QFETCH(QString, chosen);
        WindowFixture fixture;
        const QString earlier = makeGame(fixture.home, QStringLiteral("Games/VORNHOLM"));
        fixture.home.make(QStringLiteral("Empty"));
        fixture.home.make(QStringLiteral("Half/vornholm/resources/vornholm_1.02/vornholm_en"));
        // A valid choice made earlier has to survive the refusal; starting without one would not
        // show whether it was overwritten.
        fixture.inst().setGameDir(earlier);
        fixture.dialogs.folder = QDir(fixture.home.path()).filePath(chosen);
        fixture.view().pickGame();

        QCOMPARE(fixture.inst().gameDir(), std::optional(earlier));
        // First the folder panel, then the message that explains the refusal. The panel is not
        // opened again by itself.
        QCOMPARE(fixture.dialogs.questions.size(), 2);
        QCOMPARE(fixture.dialogs.questions[1].kind, QStringLiteral("inform"));
        QCOMPARE(fixture.dialogs.questions[1].texts,
                 (QStringList { QStringLiteral("No game files in this folder"),
                                QStringLiteral("It needs vornholm/resources/vornholm_1.02/vornholm_en and "
                                               "vornholm/workingdir/data") }));
    }

    void cancelledPanelsChangeNothing()
    {
        // No answer is given to the scripted dialogs here, which stands for the player cancelling
        // each panel.
        WindowFixture fixture;
        fixture.inst().setGameDir(std::nullopt);
        const QString work = fixture.inst().workDir();
        fixture.host().say(QStringLiteral("a line"));
        QTRY_COMPARE(fixture.inst().log().size(), 1);
        fixture.view().pickGame();
        fixture.view().pickWork();
        fixture.view().saveLog();
        QCOMPARE(fixture.inst().gameDir(), std::nullopt);
        QCOMPARE(fixture.inst().workDir(), work);
        // One question for each of the three actions. Cancelling is not an error, so none of them
        // may be a message.
        QCOMPARE(fixture.dialogs.questions.size(), 3);
        for (const ScriptedDialogs::Question& question : fixture.dialogs.questions)
            QVERIFY(question.kind != QStringLiteral("inform"));
    }

    void workFolderIsNamedQuorvale_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("workDir");
        // A folder that already has the right name is taken as it is, so choosing the same folder
        // again does not nest another Quorvale inside it.
        QTest::newRow("a folder named Quorvale") << "{home}/Projects/Quorvale" << "{home}/Projects/Quorvale";
        QTest::newRow("the home folder") << "{home}" << "{home}/Quorvale";
        // The name is compared by exact case, even where the file system itself would treat both
        // spellings as one folder.
        QTest::newRow("Quorvale in other letters") << "{home}/quorvale" << "{home}/quorvale/Quorvale";
        // The whole last part of the path must match; beginning with the name is not enough.
        QTest::newRow("a longer name") << "{home}/Quorvale2" << "{home}/Quorvale2/Quorvale";
        // The root already ends in a slash, so simply joining the parts with another would give
        // //Quorvale.
        QTest::newRow("the root folder") << "/" << "/Quorvale";
    }
    void workFolderIsNamedQuorvale()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, workDir);
        WindowFixture fixture;
        const QString home = fixture.home.path();
        // The temporary home exists only once the fixture does, so the data rows carry a {home}
        // mark that is filled in here.
        fixture.dialogs.folder = chosen.replace(QStringLiteral("{home}"), home);
        fixture.view().folders()->workRow()->button()->click();

        QCOMPARE(fixture.inst().workDir(), workDir.replace(QStringLiteral("{home}"), home));
        QCOMPARE(fixture.dialogs.questions.size(), 1);
        QCOMPARE(fixture.dialogs.questions[0].texts, QStringList { workMessage });
        QVERIFY(fixture.dialogs.questions[0].canCreateFolders);
        // Nothing is made here: the source step decides whether the folder can be used.
        QVERIFY(!QFileInfo::exists(fixture.inst().workDir()));
    }

    void workFolderCannotBeChangedDuringARun()
    {
        WindowFixture fixture;
        fixture.publish(RunState { .running = true });
        QPushButton* change = fixture.view().folders()->workRow()->button();
        QVERIFY(!change->isEnabled());
        // The click is sent although the button is disabled, to show that no panel opens and not
        // just that the button looks inactive.
        QTest::mouseClick(change, Qt::LeftButton);
        QVERIFY(fixture.dialogs.questions.isEmpty());
    }

    void panelTextsInThai()
    {
        // Declared before the fixture, so it is constructed before the window and destroyed after
        // it, and the window's texts are built in Thai.
        InThai language;
        WindowFixture fixture;
        // The same answer serves both panels. As a game folder it is refused, as a work folder it
        // is accepted.
        fixture.dialogs.folder = fixture.home.make(QStringLiteral("Empty"));
        fixture.view().pickGame();
        fixture.view().pickWork();
        const QList<ScriptedDialogs::Question>& asked = fixture.dialogs.questions;
        // Two questions from the game, its panel and the refusal, and one from the work folder.
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked[0].texts.first(),
                 QStringLiteral("เลือกโฟลเดอร์ “VORNHOLM Steam Edition” (ที่มีโฟลเดอร์ vornholm อยู่ข้างใน)"));
        QCOMPARE(asked[1].texts,
                 (QStringList { QStringLiteral("ไม่พบไฟล์เกมในโฟลเดอร์นี้"),
                                QStringLiteral("ต้องมี vornholm/resources/vornholm_1.02/vornholm_en และ vornholm/workingdir/data") }));
        QCOMPARE(asked[2].texts.first(),
                 QStringLiteral("เลือกที่เก็บซอร์สและไฟล์ build (ต้องการพื้นที่ ~15 GB และเก็บไว้ใช้ตอนทำให้ม็อดเร็วขึ้น)"));
    }

    void savedLogHasTheExactBytes_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("one line") << QStringList { "DONE" } << QByteArray("DONE");
        // The empty line stays, as two line feeds in a row, and so does the space at the end of
        // the last line. No line feed follows the last line.
        QTest::newRow("three lines") << QStringList { "a", "", "c " } << QByteArray("a\n\nc ");
        // The expected bytes are written out and not produced by toUtf8(), so the test does not
        // rely on the same conversion as the code. Each Thai character takes three bytes.
        QTest::newRow("Thai text") << QStringList { QStringLiteral("กำลังติดตั้ง"), QStringLiteral("ขั้นที่ 3/8") }
                                   << QByteArray("\xe0\xb8\x81\xe0\xb8\xb3\xe0\xb8\xa5\xe0\xb8\xb1\xe0\xb8\x87"
                                                 "\xe0\xb8\x95\xe0\xb8\xb4\xe0\xb8\x94\xe0\xb8\x95\xe0\xb8\xb1\xe0\xb9\x89"
                                                 "\xe0\xb8\x87\n\xe0\xb8\x82\xe0\xb8\xb1\xe0\xb9\x89\xe0\xb8\x99\xe0\xb8\x97"
                                                 "\xe0\xb8\xb5\xe0\xb9\x88 3/8");
    }
    void savedLogHasTheExactBytes()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, bytes);
        WindowFixture fixture;
        for (const QString& line : lines)
            fixture.host().say(line);
        QTRY_COMPARE(fixture.inst().log().size(), lines.size());
        // The file already has other contents, so the save must replace it and not append to it.
        const QString file = fixture.home.write(QStringLiteral("Desktop/Quorvale-install-log.txt"), "old contents");
        fixture.dialogs.saveFile = file;
        fixture.view().actions()->saveButton()->click();

        // The log's lines come whole after the header for support and its separator line.
        const QByteArray saved = contents(file);
        // The separator with its two line feeds is 6 bytes long. If it is missing, indexOf gives
        // -1 and logStart is 5, so the check for more than 6 below fails, as it also does for a
        // separator at the very start.
        const qsizetype logStart = saved.indexOf("\n----\n") + 6;
        QVERIFY2(saved.startsWith("Quorvale Installer ") && logStart > 6, saved.constData());
        // Compared up to the end of the file, so with no failed run nothing may follow the log's
        // lines.
        QCOMPARE(saved.mid(logStart), bytes);
        QCOMPARE(fixture.dialogs.questions.size(), 1);
        QCOMPARE(fixture.dialogs.questions[0].kind, QStringLiteral("save"));
        // The only text passed to the save panel is the file name it suggests.
        QCOMPARE(fixture.dialogs.questions[0].texts, QStringList { QStringLiteral("Quorvale-install-log.txt") });
    }

    void savedLogSaysTheIntelBuildTheModelHolds_data()
    {
        QTest::addColumn<bool>("held");
        QTest::addColumn<QByteArray>("arch");
        QTest::addColumn<QByteArray>("line");
        // In both rows the model and the environment disagree, so reading the wrong one gives the
        // opposite answer.
        QTest::newRow("held, not in the environment") << true << QByteArray() << QByteArray("Intel build asked for: yes\n");
        QTest::newRow("not held, in the environment") << false << QByteArray("x86_64")
                                                      << QByteArray("Intel build asked for: no\n");
    }
    // The window reads the model's value, never the environment, which may have changed since.
    void savedLogSaysTheIntelBuildTheModelHolds()
    {
        QFETCH(bool, held);
        QFETCH(QByteArray, arch);
        QFETCH(QByteArray, line);
        WindowFixture fixture;
        // Set once the fixture exists, and the environment is changed after that, so nothing read
        // at construction can decide the result.
        fixture.inst().settings.intelBuild = held;
        if (arch.isEmpty())
            qunsetenv("VORNHOLM_ARCH");
        else
            qputenv("VORNHOLM_ARCH", arch);
        fixture.host().say(QStringLiteral("a line"));
        // The button appears only when the log has a line, and the line arrives later than the
        // call to say.
        QTRY_VERIFY(fixture.view().actions()->saveButton()->isVisible());
        const QString file = fixture.home.write(QStringLiteral("log.txt"), "");
        fixture.dialogs.saveFile = file;
        fixture.view().actions()->saveButton()->click();
        // Cleared before the checks, because a failing check returns from the function at once and
        // would leave the variable set for the tests that follow.
        qunsetenv("VORNHOLM_ARCH");
        const QByteArray saved = contents(file);
        QVERIFY2(saved.contains(line), saved.constData());
    }

    // Whoever reads a saved log sees how the run ended without the window, and no home folder's
    // name: players post their logs.
    void savedLogEndsAsTheRunDidWithTheHomeAsTilde()
    {
        WindowFixture fixture;
        const QString home = fixture.home.path();
        // Puts the work folder inside the home, so that the header too has a path to shorten, not
        // only the log's lines.
        fixture.inst().setWorkDir(home + QStringLiteral("/Quorvale"));
        // Step ids count from 0, so id 2 is reported as step 3 of 7 below.
        fixture.host().set(StepId(2), Step::State::failed, QStringLiteral("cmake"));
        fixture.host().say(QStringLiteral("downloading into ") + home + QStringLiteral("/Quorvale/tools"));
        fixture.host().say(QStringLiteral("curl: (6) Could not resolve host"));
        QTRY_COMPARE(fixture.inst().log().size(), 2);
        fixture.publish(RunState { .failure = QStringLiteral("Couldn't download CMake"),
                                  .failureHint = QStringLiteral("Check the connection.") });
        fixture.dialogs.saveFile = fixture.home.write(QStringLiteral("log.txt"), "");
        fixture.view().saveLog();

        const QStringList saved = QString::fromUtf8(contents(*fixture.dialogs.saveFile)).split(QLatin1Char('\n'));
        // Exactly one line names the work folder's volume, and it has the tilde form.
        QCOMPARE(saved.filter(QStringLiteral(" on the volume of ~/Quorvale")).size(), 1);
        // The last five lines are the two log lines, with the home shortened, followed by the
        // failed step with its detail, the hint as the next step, and the failure itself as the
        // very last line.
        QCOMPARE(saved.mid(saved.size() - 5),
                 (QStringList { QStringLiteral("downloading into ~/Quorvale/tools"),
                                QStringLiteral("curl: (6) Could not resolve host"),
                                QStringLiteral("Failed step: 3/7 Build tools (cmake, ninja, Python): cmake"),
                                QStringLiteral("Next step: Check the connection."),
                                QStringLiteral("FAILED: Couldn't download CMake") }));
        // Searches the whole file, header included, for the home's real path, since a single place
        // left unshortened would reveal it.
        QVERIFY2(!saved.join(QLatin1Char('\n')).contains(home), qPrintable(saved.join(QLatin1Char('\n'))));
    }

    void unwritableLogIsSilent_data()
    {
        QTest::addColumn<QString>("place");
        // Not a path but a mark: the test makes this folder itself, because it needs a temporary
        // home and changed permissions.
        QTest::newRow("a folder without write permission") << "read-only";
#ifdef Q_OS_MACOS
        // The sealed system volume: not even the superuser writes there.
        QTest::newRow("a folder the system keeps read-only") << "/System";
#else
        // The kernel provides /proc, and ordinary files cannot be created there whatever the
        // user's rights, so this row also works for the superuser.
        QTest::newRow("a folder the system keeps read-only") << "/proc";
#endif
    }
    void unwritableLogIsSilent()
    {
        QFETCH(QString, place);
        WindowFixture fixture;
        QString folder = place;
        if (place == QStringLiteral("read-only")) {
            // Permission bits do not hold back the superuser, so the save would succeed and the
            // row would prove nothing.
            if (::geteuid() == 0)
                QSKIP("The superuser may write into any folder.");
            folder = fixture.home.make(QStringLiteral("locked"));
            // Read and execute still allow the folder to be listed and entered; without write
            // permission no file can be created in it, not even a temporary one.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        }
        fixture.host().say(QStringLiteral("a line"));
        QTRY_COMPARE(fixture.inst().log().size(), 1);
        fixture.dialogs.saveFile = QDir(folder).filePath(QStringLiteral("Quorvale-install-log.txt"));
        fixture.view().saveLog();

        QVERIFY(!QFileInfo::exists(*fixture.dialogs.saveFile));
        // Only the save panel was shown. A failed save adds no message.
        QCOMPARE(fixture.dialogs.questions.size(), 1);
        // An atomic save writes to a temporary file first, so the folder is searched for any name
        // containing Quorvale, hidden files included, and not just for the final name.
        QVERIFY(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("Quorvale")).isEmpty());
        // Gives write permission back, since the temporary home could not be emptied while this
        // folder was locked.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void logReplacesTheFileAndLeavesNoTemporaryFile()
    {
        // Calls writeLog directly, without a window. It writes just the lines it is given; the
        // header is added by the window's save action.
        TempHome home;
        const QString file = QDir(home.path()).filePath(QStringLiteral("log.txt"));
        QVERIFY(writeLog(file, { QStringLiteral("x") }));
        // The second call finds the file from the first, so it tests replacing and not only
        // creating.
        QVERIFY(writeLog(file, { QStringLiteral("first"), QStringLiteral("second") }));
        QCOMPARE(contents(file), QByteArray("first\nsecond"));
        // The listing includes hidden files, and log.txt must be the only entry, so the temporary
        // file is gone after both writes.
        QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("log.txt") });
    }
};

QTEST_MAIN(WindowPanelsTest)
#include "window_panels_test.moc"
