// Reading git's output for the line that says why it failed.
#include "engine/WorkGit.h"

#include <QTest>

// Gives reasonIn lists of output lines, with no git process, and compares the one line it picks.
// The rows fix its order of choice: the first line marked fatal or error, else the last line with
// text, else nothing.
class WorkGitTest : public QObject {
    Q_OBJECT

private slots:
    void findsTheReason_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("reason");
        QTest::newRow("advice after the error")
            << QStringList { "fatal: '/srv/port.git' does not appear to be a git repository",
                             "fatal: Could not read from remote repository.", "",
                             "Please make sure you have the correct access rights", "and the repository exists." }
            << "fatal: '/srv/port.git' does not appear to be a git repository";
        // Hints are passed over even when they come first.
        QTest::newRow("hints before the error")
            << QStringList { "hint: Diverging branches can't be fast-forwarded, you need to either:", "hint:",
                             "fatal: Not possible to fast-forward, aborting." }
            << "fatal: Not possible to fast-forward, aborting.";
        QTest::newRow("error before the files it names")
            << QStringList { "error: Your local changes to the following files would be overwritten by merge:",
                             "\tREADME.md", "Aborting" }
            << "error: Your local changes to the following files would be overwritten by merge:";
        // Neither mark is present, so the empty last entry is skipped and "  Abbruch  " comes back
        // trimmed.
        QTest::newRow("no marked line: the last one") << QStringList { "Fehler: kaputt", "  Abbruch  ", "" } << "Abbruch";
        // An empty list must give an empty reason, not a read past its end.
        QTest::newRow("nothing printed") << QStringList() << "";
    }

    void findsTheReason()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, reason);
        QCOMPARE(reasonIn(lines), reason);
    }
};

QTEST_GUILESS_MAIN(WorkGitTest)
#include "work_git_test.moc"
