// Staging folders named for the run that owns them: made beside their place, and swept by a
// later run only when their owner has ended, so that a run never removes the copy another run
// (another user's, in a shared folder) is still making.
#include "engine/Staging.h"
#include "support/FileContents.h"
#include "support/LongPath.h"
#include "support/StagingOwners.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <climits>
#include <memory>

namespace {

const QString kind = ".unpacking-";

}

// Qt Test fills the rows from each _data method and runs the method of the same name once per row.
// Each run starts from its own TempHome; only running_ lasts across rows.
class StagingTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before the first _data method, so running_ is set by the time the sweep's
    // rows ask it for its owner.
    void initTestCase() { running_ = std::make_unique<RunningProcess>(); }
    void cleanupTestCase() { running_.reset(); }

    void madeStagingNamesThisProcess()
    {
        TempHome home;
        // Neither folder exists yet, so makeStaging has to create the parents as well.
        const QString folder = home.path() + "/missing/place";
        QString first;
        QString second;
        QCOMPARE(makeStaging(folder, kind, first), std::nullopt);
        QCOMPARE(makeStaging(folder, kind, second), std::nullopt);
        // The path is escaped because its dots would otherwise match any character. With an empty
        // last part, stagingName gives everything up to the six random characters, which the
        // pattern then demands at the very end.
        const QRegularExpression owned("^" + QRegularExpression::escape(folder + "/" + stagingName(kind, thisProcess(), ""))
                                       + "[A-Za-z0-9]{6}$");
        for (const QString& made : { first, second }) {
            QVERIFY2(owned.match(made).hasMatch(), qPrintable(made));
            QVERIFY(QFileInfo(made).isDir());
            // Hidden and System are asked for because a plain listing leaves such entries out, and
            // a stray dot file would go unseen.
            QVERIFY(QDir(made).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        }
        QVERIFY(first != second);
    }

    void makingFailsWithTheReason_data()
    {
        QTest::addColumn<QString>("place"); // "file": a file where the folder should be; "long": a path near the limit
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file in the folder's place") << "file" << "Not a directory";
        QTest::newRow("no room for the name in the path") << "long" << "File name too long";
    }

    void makingFailsWithTheReason()
    {
        QFETCH(QString, place);
        QFETCH(QString, reason);
        TempHome home;
        // PATH_MAX counts the terminating NUL. Of the 20 bytes left, a slash, the 11 characters of
        // the kind, six random ones and the NUL take 19, so the text naming the owner cannot fit.
        const QString folder = place == "file" ? home.write("place", "mine") : folderOfLength(home, PATH_MAX - 20);
        const QMap<QString, QByteArray> before = treeOf(home.path());
        // Starts non-empty, so the check below proves that a failure clears the caller's string
        // and does not merely leave it alone.
        QString made = "stale";
        QCOMPARE(makeStaging(folder, kind, made), reason);
        QCOMPARE(made, QString());
        {
            // The same failure through the owning object; the block ends its life before the trees
            // are compared, so its destructor is covered too.
            const StagingFolder staging(folder, kind);
            QCOMPARE(staging.failure(), std::optional(reason));
            QCOMPARE(staging.path(), QString());
        }
        // Nothing made, and what stood in the way stays.
        QCOMPARE(treeOf(home.path()), before);
    }

    // The folder a step holds goes with what it holds when the step is done with it.
    void stagingFolderGoesWithItsContents()
    {
        TempHome home;
        const QString folder = home.make("place");
        home.write("place/Quorvale.app/Contents/Info.plist", "installed");
        const QMap<QString, QByteArray> before = treeOf(folder);
        QString path;
        {
            const StagingFolder staging(folder, kind);
            QCOMPARE(staging.failure(), std::nullopt);
            path = staging.path();
            QVERIFY(path.startsWith(folder + "/" + kind));
            // home.write takes a path relative to the home, so the home and its slash are cut off:
            // with /tmp/h, 7 characters go and /tmp/h/place/.unpacking-x becomes
            // place/.unpacking-x.
            home.write(path.mid(home.path().size() + 1) + "/Quorvale.app/Contents/MacOS/Quorvale", "copy");
        }
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(treeOf(folder), before);
    }

    void sweepRemovesOnlyStagingOfEndedOwners_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("entry"); // "folder" (with a file in it), "file" or "link" (to a folder elsewhere)
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("own"); // made by this process, which an earlier run of it may have left

        const StagingOwner ended = endedProcess();
        // Has this process's id but another start time, so a matching id alone must not count as a
        // living owner.
        const StagingOwner reused = earlierProcessWithThisId();
        QTest::newRow("this process") << stagingName(kind, thisProcess()) << "folder" << true << true;
        QTest::newRow("this process, finished") << stagingName(kind, thisProcess(), "Ab12Cd-done") << "folder" << true << true;
        QTest::newRow("another process that runs") << stagingName(kind, running_->owner()) << "folder" << true << false;
        QTest::newRow("another process that runs, finished")
            << stagingName(kind, running_->owner(), "Ab12Cd-done") << "folder" << true << false;
        QTest::newRow("an ended process") << stagingName(kind, ended) << "folder" << false << false;
        QTest::newRow("an ended process, finished") << stagingName(kind, ended, "Ab12Cd-done") << "folder" << false << false;
        QTest::newRow("an ended process, a file") << stagingName(kind, ended) << "file" << false << false;
        // The link itself must go while the folder it points to stays; the test reads keep.txt
        // afterwards to prove it.
        QTest::newRow("an ended process, a link") << stagingName(kind, ended) << "link" << false << false;
        QTest::newRow("this id, another start time") << stagingName(kind, reused) << "folder" << false << false;
        // No owner can be read from a name like this, so nothing shows that its maker has ended
        // and the sweep must leave it.
        QTest::newRow("an earlier version's name") << kind + "Ab12Cd" << "folder" << true << false;
        QTest::newRow("an earlier version's name, finished") << kind + "Ab12Cd-done" << "folder" << true << false;
        // Digits alone could pass for a process id, but no start time follows, so they name no
        // owner.
        QTest::newRow("an earlier version's name of digits") << kind + "123456" << "folder" << true << false;
        QTest::newRow("the kind alone") << kind << "folder" << true << false;
        // Process 0 would answer for the caller's own group.
        QTest::newRow("process 0") << kind + "0-0-Ab12Cd" << "folder" << true << false;
        QTest::newRow("another kind, an ended process") << stagingName(".Quorvale.app.installing-", ended) << "folder" << true << false;
        QTest::newRow("the kind inside another name") << "x" + stagingName(kind, ended) << "folder" << true << false;
    }

    void sweepRemovesOnlyStagingOfEndedOwners()
    {
        QFETCH(QString, name);
        QFETCH(QString, entry);
        QFETCH(bool, kept);
        QFETCH(bool, own);
        TempHome home;
        const QString folder = home.make("place");
        home.write("place/.DS_Store", "finder");
        home.write("place/Quorvale.app/Contents/Info.plist", "installed");
        const QString elsewhere = home.write("elsewhere/keep.txt", "kept");
        const QString path = folder + "/" + name;
        if (entry == "folder")
            home.write("place/" + name + "/CMake.app/Contents/bin/cmake", "half");
        else if (entry == "file")
            home.write("place/" + name, "half");
        else
            QVERIFY(QFile::link(QFileInfo(elsewhere).path(), path));
        const QMap<QString, QByteArray> before = treeOf(folder);

        // ownStaging gives bare names, not paths, and is asked before the sweep, while the row's
        // entry is still there.
        QCOMPARE(ownStaging(folder, kind), own ? QStringList { name } : QStringList());
        sweepStaging(folder, kind);

        QMap<QString, QByteArray> expected = before;
        if (!kept) {
            for (const QString& key : before.keys()) {
                // Keys are relative to the folder. The slash keeps a sibling whose name merely
                // begins the same in the expected tree.
                if (key == name || key.startsWith(name + "/"))
                    expected.remove(key);
            }
        }
        QCOMPARE(treeOf(folder), expected);
        QCOMPARE(contentsOf(elsewhere), QByteArray("kept"));
    }

private:
    std::unique_ptr<RunningProcess> running_;
};

// A core application is enough, as nothing here draws. The .moc is included below because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(StagingTest)
#include "staging_test.moc"
