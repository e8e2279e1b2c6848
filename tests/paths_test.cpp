// The path helpers: joining, command-line paths made absolute ("~" expanded), the "~" shown to
// the user, and the home folder when HOME is not set.
#include "app/Startup.h"
#include "engine/Paths.h"
#include "engine/Settings.h"
#include "support/EnvironmentGuard.h"
#include "support/TempHome.h"

#include <QDir>
#include <QScopeGuard>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

// Compares what the path helpers return with fixed strings or with the home and current folder of
// the moment. Qt Test runs each private slot once per row of the slot with the same name plus
// "_data", so such a pair has to be renamed together. The helpers that need the home folder take
// no argument for it. Each test that depends on the home therefore sets up the environment first
// and keeps that setup in scope until its last comparison.
class PathsTest : public QObject {
    Q_OBJECT

private slots:
    void joinsWithOneSlash_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("joined");
        QTest::newRow("plain folder") << "/Users/ann" << "Quorvale" << "/Users/ann/Quorvale";
        // The root already ends in a slash, so simply putting "/" between the two parts would give
        // "//Volumes".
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
        QTest::addColumn<QString>("absolute");
        // "$CWD" stands for the current folder, "$HOME" for the home folder.
        QTest::newRow("absolute stays") << "/srv/game" << "/srv/game";
        QTest::newRow("trailing slashes dropped") << "/srv/game//" << "/srv/game";
        // Dropping trailing slashes has to stop at the root, or "/" would become an empty path.
        QTest::newRow("root stays root") << "/" << "/";
        QTest::newRow("relative") << "game" << "$CWD/game";
        QTest::newRow("relative with slash") << "a/game/" << "$CWD/a/game";
        QTest::newRow("leading ~/ is the home") << "~/Games" << "$HOME/Games";
        QTest::newRow("~ alone is the home") << "~" << "$HOME";
        QTest::newRow("~/ alone is the home") << "~/" << "$HOME";
        // Unlike in a shell, "~ann" is not looked up as another user's home. The tilde counts only
        // when it is the whole value or is followed by a slash.
        QTest::newRow("~user is a name") << "~ann/game" << "$CWD/~ann/game";
        QTest::newRow("~ with more is a name") << "~Games" << "$CWD/~Games";
        QTest::newRow("~ further on is a name") << "games/~/x" << "$CWD/games/~/x";
        QTest::newRow("~ in an absolute path") << "/srv/~/x" << "/srv/~/x";
    }

    void makesCommandLinePathsAbsolute()
    {
        QFETCH(QString, value);
        QFETCH(QString, absolute);
        TempHome home;
        // The placeholders are filled in here because the rows are built before this test's
        // TempHome exists. "$HOME/Games" becomes home.path() + "/Games".
        const QString expected = QString(absolute).replace("$CWD", QDir::currentPath()).replace("$HOME", home.path());
        QCOMPARE(absolutePath(value), expected);
    }

    void shortensTheHomeFolder_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("below home") << "/Users/ann" << "/Users/ann/VORNHOLM" << "~/VORNHOLM";
        QTest::newRow("home itself") << "/Users/ann" << "/Users/ann" << "~";
        // A slash at the end of the home must neither prevent the match nor swallow the separator,
        // which would give "~Quorvale".
        QTest::newRow("home with a trailing slash") << "/Users/ann/" << "/Users/ann/Quorvale" << "~/Quorvale";
        QTest::newRow("outside home") << "/Users/ann" << "/Applications/Quorvale.app" << "/Applications/Quorvale.app";
        QTest::newRow("inside another path") << "/Users/ann" << "/Volumes/Disk/Users/ann/x" << "/Volumes/Disk/Users/ann/x";
        // Only the leading home is replaced here; tildeText() below is the one that replaces later
        // mentions too.
        QTest::newRow("only at the start") << "/Users/ann" << "/Users/ann/copy of /Users/ann" << "~/copy of /Users/ann";
        // A match has to end where a path component ends. As plain text "/home" begins
        // "/homework", and replacing it would give "~work/Quorvale".
        QTest::newRow("sibling folder") << "/home" << "/homework/Quorvale" << "/homework/Quorvale";
        QTest::newRow("sibling's contents") << "/home/u" << "/home/uv/Quorvale" << "/home/uv/Quorvale";
        // Each absolute path lies below "/", so with such a home the tilde would say nothing.
        // Paths stay as they are, and so does the root itself in the next row.
        QTest::newRow("home is the root") << "/" << "/Applications/Quorvale.app" << "/Applications/Quorvale.app";
        QTest::newRow("root with home the root") << "/" << "/" << "/";
    }

    void shortensTheHomeFolder()
    {
        QFETCH(QString, home);
        QFETCH(QString, path);
        QFETCH(QString, shown);
        // Only compared: nothing is made at these paths.
        const EnvironmentGuard environment(home);
        QCOMPARE(tildePath(path), shown);
    }

    // In a log line the home may be named anywhere, and more than once.
    void shortensTheHomeFolderInText_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a command with two paths")
            << "/home/ann" << "cd /home/ann/Quorvale && ls '/home/ann'" << "cd ~/Quorvale && ls '~'";
        QTest::newRow("a compiler's error")
            << "/home/ann" << "/home/ann/Quorvale/src/a.cpp:3:1: error: x" << "~/Quorvale/src/a.cpp:3:1: error: x";
        // In running text a path may begin after "=", ":" or a quote, not just at the start or
        // after a space.
        QTest::newRow("after a colon and in quotes")
            << "/Users/ann" << "PATH=/Users/ann/.local/bin:\"/Users/ann/x\"" << "PATH=~/.local/bin:\"~/x\"";
        // A dot or a letter after the home continues the folder's name, so neither "annex" nor
        // "ann.old" is taken for the home.
        QTest::newRow("a sibling folder") << "/home/ann" << "see /home/annex/x and /home/ann.old" << "see /home/annex/x and /home/ann.old";
        QTest::newRow("inside another path") << "/home/ann" << "/backup/home/ann/x" << "/backup/home/ann/x";
        QTest::newRow("no path at all") << "/home/ann" << "[3/8] linking" << "[3/8] linking";
        QTest::newRow("home is the root") << "/" << "ls / /usr" << "ls / /usr";
    }

    void shortensTheHomeFolderInText()
    {
        QFETCH(QString, home);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // Has to be a named local: it must still be in force when tildeText() looks up the home.
        const EnvironmentGuard environment(home);
        QCOMPARE(tildeText(text), shown);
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
        // HOME belongs to the whole process, and a failing QVERIFY or QCOMPARE returns early. The
        // scope guard puts the value back on each way out, so later tests don't run with a changed
        // home.
        const auto restore = qScopeGuard([&saved] { qputenv("HOME", saved); });
        if (unset)
            qunsetenv("HOME");
        else
            qputenv("HOME", "");
        // The entry is storage of the C library and must not be freed. It gives the expected home
        // independently of the function under test.
        const passwd* user = ::getpwuid(::getuid());
        QVERIFY(user && user->pw_dir);
        const QString expected = QString::fromLocal8Bit(user->pw_dir);

        // Has to come after HOME was removed or emptied and before the checks below, which all
        // depend on the value it sets.
        useUsersHomeWhenUnset();

        QCOMPARE(qgetenv("HOME"), QByteArray(user->pw_dir));
        QCOMPARE(QDir::homePath(), expected);
        // The added slash demands a folder below the home, not merely a path that begins with the
        // same letters.
        QVERIFY2(defaultSupportFolder().startsWith(expected + "/"), qPrintable(defaultSupportFolder()));
        QCOMPARE(tildePath(expected + "/Quorvale"), QString("~/Quorvale"));
    }

    // The counterpart of the test above: a HOME with a value wins over the user database,
    // otherwise a run with a temporary home would end up in the real one.
    void aHomeThatIsSetStays()
    {
        TempHome home;
        useUsersHomeWhenUnset();
        QCOMPARE(QDir::homePath(), home.path());
    }
};

QTEST_GUILESS_MAIN(PathsTest)
#include "paths_test.moc"
