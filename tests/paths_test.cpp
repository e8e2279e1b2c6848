// The path helpers: joining, command-line paths made absolute, the "~" shown to the user, and
// the home folder when HOME is not set.
#include "app/Startup.h"
#include "engine/Paths.h"
#include "engine/Settings.h"
#include "support/TempHome.h"

#include <QDir>
#include <QScopeGuard>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

class PathsTest : public QObject {
    Q_OBJECT

private slots:
    void joinsWithOneSlash_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("joined");
        QTest::newRow("plain folder") << "/Users/ann" << "Quorvale" << "/Users/ann/Quorvale";
        QTest::newRow("root") << "/" << "Volumes" << "/Volumes";
        QTest::newRow("trailing slash") << "/Users/ann/" << "Quorvale" << "/Users/ann/Quorvale";
        QTest::newRow("several components") << "/a" << "b/c" << "/a/b/c";
    }

    void joinsWithOneSlash()
    {
        QFETCH(QString, parent);
        QFETCH(QString, name);
        QFETCH(QString, joined);
        QCOMPARE(joinPath(parent, name), joined);
    }

    void makesCommandLinePathsAbsolute_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("relativeToCurrent");
        QTest::addColumn<QString>("absolute");
        QTest::newRow("absolute stays") << "/srv/game" << "" << "/srv/game";
        QTest::newRow("trailing slashes dropped") << "/srv/game//" << "" << "/srv/game";
        QTest::newRow("root stays root") << "/" << "" << "/";
        QTest::newRow("relative") << "game" << "game" << "";
        QTest::newRow("relative with slash") << "a/game/" << "a/game" << "";
        QTest::newRow("tilde is not expanded") << "~/game" << "~/game" << "";
    }

    void makesCommandLinePathsAbsolute()
    {
        QFETCH(QString, value);
        QFETCH(QString, relativeToCurrent);
        QFETCH(QString, absolute);
        const QString expected = relativeToCurrent.isEmpty() ? absolute : QDir::currentPath() + "/" + relativeToCurrent;
        QCOMPARE(absolutePath(value), expected);
    }

    void shortensTheHomeFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        // "$HOME" stands for the home folder's path.
        QTest::newRow("below home") << "$HOME/VORNHOLM" << "~/VORNHOLM";
        QTest::newRow("home itself") << "$HOME" << "~";
        QTest::newRow("outside home") << "/Applications/Quorvale.app" << "/Applications/Quorvale.app";
        QTest::newRow("inside another path") << "/Volumes/Disk$HOME/x" << "/Volumes/Disk~/x";
        QTest::newRow("twice") << "$HOME/copy of $HOME" << "~/copy of ~";
        QTest::newRow("longer sibling name") << "$HOMEx/a" << "~x/a";
    }

    void shortensTheHomeFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        TempHome home;
        QCOMPARE(tildePath(QString(path).replace("$HOME", home.path())), shown);
    }

    void homeComesFromTheUserDatabaseWhenUnset_data()
    {
        QTest::addColumn<bool>("unset");
        QTest::newRow("HOME unset") << true;
        QTest::newRow("HOME empty") << false;
    }

    void homeComesFromTheUserDatabaseWhenUnset()
    {
        QFETCH(bool, unset);
        // Only reads: every path below is compared, nothing is made there.
        const QByteArray saved = qgetenv("HOME");
        const auto restore = qScopeGuard([&saved] { qputenv("HOME", saved); });
        if (unset)
            qunsetenv("HOME");
        else
            qputenv("HOME", "");
        const passwd* user = ::getpwuid(::getuid());
        QVERIFY(user && user->pw_dir);
        const QString expected = QString::fromLocal8Bit(user->pw_dir);

        useUsersHomeWhenUnset();

        QCOMPARE(qgetenv("HOME"), QByteArray(user->pw_dir));
        QCOMPARE(QDir::homePath(), expected);
        QVERIFY2(defaultSupportFolder().startsWith(expected + "/"), qPrintable(defaultSupportFolder()));
        QCOMPARE(tildePath(expected + "/Quorvale"), QString("~/Quorvale"));
    }

    void aHomeThatIsSetStays()
    {
        TempHome home;
        useUsersHomeWhenUnset();
        QCOMPARE(QDir::homePath(), home.path());
    }
};

QTEST_GUILESS_MAIN(PathsTest)
#include "paths_test.moc"
