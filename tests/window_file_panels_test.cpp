// The system's open and save panels as the program runs them off the Mac: they start in the
// home folder, never in the process's current folder (often "/" for a program started from a
// desktop, where a saved log could not be written), and hand back only what the user confirmed.
// On the Mac the panels are AppKit's own.
#include "support/TempHome.h"
#include "ui/SystemDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What a panel showed when it opened.
struct Shown {
    QString folder;
    QString title;
    QStringList selected;
    bool readOnly = false;
};

// Once the next panel is up, records what it shows and confirms or cancels it.
void answerNextPanel(Shown& shown, bool confirm)
{
    QTimer::singleShot(0, [&shown, confirm] {
        auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(panel);
        shown = { panel->directory().absolutePath(), panel->windowTitle(), panel->selectedFiles(),
                  panel->testOption(QFileDialog::ReadOnly) };
        // The panel's own accept() takes what it shows, as its Open or Save button does.
        QDialog* dialog = panel;
        confirm ? dialog->accept() : dialog->reject();
    });
}

}

class WindowFilePanelsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
#ifdef Q_OS_MACOS
        QSKIP("On the Mac the panels are AppKit's, which remember the user's last folder themselves.");
#endif
    }

    void init()
    {
        // A current folder that is not the home folder, as for a program opened from a desktop.
        QVERIFY(QDir::setCurrent(elsewhere_.path()));
    }

    void folderPanelStartsInTheHomeFolder_data()
    {
        QTest::addColumn<bool>("canCreateFolders");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("game folder, cancelled") << false << false;
        QTest::newRow("game folder, confirmed") << false << true;
        QTest::newRow("work folder, cancelled") << true << false;
        QTest::newRow("work folder, confirmed") << true << true;
    }
    void folderPanelStartsInTheHomeFolder()
    {
        QFETCH(bool, canCreateFolders);
        QFETCH(bool, confirm);
        TempHome home;
        const QString homeFolder = QDir(home.path()).absolutePath();
        SystemDialogs dialogs;
        Shown shown;
        answerNextPanel(shown, confirm);
        const std::optional<QString> chosen = dialogs.chooseFolder(QStringLiteral("Where to keep it"), canCreateFolders);

        QCOMPARE(shown.folder, homeFolder);
        QCOMPARE(shown.title, QStringLiteral("Where to keep it"));
        QCOMPARE(shown.readOnly, !canCreateFolders);
        QCOMPARE(chosen, confirm ? std::optional(homeFolder) : std::nullopt);
    }

    void savePanelProposesTheNameInTheHomeFolder_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancelled") << false;
        QTest::newRow("confirmed") << true;
    }
    void savePanelProposesTheNameInTheHomeFolder()
    {
        QFETCH(bool, confirm);
        TempHome home;
        const QString proposed = QDir(home.path()).absoluteFilePath(QStringLiteral("Quorvale-install-log.txt"));
        SystemDialogs dialogs;
        Shown shown;
        answerNextPanel(shown, confirm);
        const std::optional<QString> chosen = dialogs.chooseSaveFile(QStringLiteral("Quorvale-install-log.txt"));

        QCOMPARE(shown.folder, QDir(home.path()).absolutePath());
        QCOMPARE(shown.selected, QStringList { proposed });
        QCOMPARE(chosen, confirm ? std::optional(proposed) : std::nullopt);
    }

private:
    QTemporaryDir elsewhere_;
};

QTEST_MAIN(WindowFilePanelsTest)
#include "window_file_panels_test.moc"
