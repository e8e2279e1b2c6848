// Which command lines ask for the update check, freeing the build's room or the removal, and
// whether a removal is confirmed.
#include "app/CommandLine.h"

#include <QTest>

Q_DECLARE_METATYPE(Action)

class ActionOptionsTest : public QObject {
    Q_OBJECT

private slots:
    void actionOf_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<Action>("action");
        QTest::newRow("nothing") << QStringList {} << Action::none;
        QTest::newRow("a run") << QStringList { "--headless", "--workdir", "/w" } << Action::none;
        QTest::newRow("check") << QStringList { "--check-update" } << Action::checkUpdate;
        QTest::newRow("check, headless too") << QStringList { "--headless", "--check-update" } << Action::checkUpdate;
        QTest::newRow("clean after options") << QStringList { "--workdir", "/w", "--clean" } << Action::clean;
        QTest::newRow("uninstall") << QStringList { "--uninstall", "--yes" } << Action::uninstall;
        QTest::newRow("the first one counts") << QStringList { "--clean", "--uninstall" } << Action::clean;
        QTest::newRow("a work folder named --uninstall") << QStringList { "--workdir", "--uninstall" } << Action::none;
        QTest::newRow("a repository named --check-update")
            << QStringList { "--repo", "--check-update", "--clean" } << Action::clean;
        QTest::newRow("joined or other forms") << QStringList { "--clean=yes", "--Uninstall", "-clean", "--check" }
                                               << Action::none;
    }
    void actionOf()
    {
        QFETCH(QStringList, options);
        QFETCH(Action, action);
        QCOMPARE(::actionOf(QStringList { "/opt/quorvale-installer" } + options), action);
    }

    void yes_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("yes");
        QTest::newRow("without") << QStringList { "--uninstall" } << false;
        QTest::newRow("with") << QStringList { "--uninstall", "--yes" } << true;
        QTest::newRow("before the action") << QStringList { "--yes", "--uninstall" } << true;
        QTest::newRow("a work folder named --yes") << QStringList { "--uninstall", "--workdir", "--yes" } << false;
        QTest::newRow("another form") << QStringList { "--uninstall", "-y", "--yes=1" } << false;
    }
    void yes()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, yes);
        QCOMPARE(readOptions(QStringList { "/opt/quorvale-installer" } + options).yes, yes);
    }
};

QTEST_GUILESS_MAIN(ActionOptionsTest)
#include "action_options_test.moc"
