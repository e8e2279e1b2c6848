// The source step updating a checkout that an earlier update left half done, or that meets a
// server whose history changed: what it finishes, what it leaves alone, and that it never
// builds an old source without saying so.
#include "engine/Installer.h"
#include "support/FakeProgram.h"
#include "support/FileContents.h"
#include "support/SmallVolume.h"
#include "support/SourceWorld.h"
#include "support/StallingGit.h"
#include "engine/steps/Steps.h"
#include "support/StepThread.h"

#include <QFile>
#include <QTest>

#include <csignal>

namespace {

const QString notUpdated = "~/Quorvale (not updated)";
const QString updateRecord = "/.git/quorvale-update";

// A checkout of the first version, and a second one published after it: README.md changed,
// NEWS and docs/guide.txt new, old.txt gone.
void cloneThenPublish(SourceWorld& world, const QList<std::pair<QString, QByteArray>>& extra = {})
{
    QVERIFY(world.publish({ { ".gitattributes", StallingGit::attributes }, { "old.txt", "old\n" } }, "first version"));
    QCOMPARE(runStep(*world.installer(), steps::source), std::nullopt);
    QVERIFY(world.publish(QList<std::pair<QString, QByteArray>> { { "README.md", "new\n" }, { "NEWS", "news\n" },
                                                                  { "docs/guide.txt", "guide\n" } }
                              + extra,
                          "second version", { "old.txt" }));
}

// A run that updates to the newest version, nothing left over, with nothing to warn about.
void updatesCleanly(const SourceWorld& world)
{
    auto installer = world.installer();
    QCOMPARE(runStep(*installer, steps::source), std::nullopt);
    QTRY_COMPARE(installer->steps().at(4).state, Step::State::done); // after every line before it
    QCOMPARE(installer->steps().at(4).detail, "~" + world.work.mid(world.home.path().size()));
    QCOMPARE(installer->warning(), std::nullopt);
    QVERIFY2(cleanAtUpstream(world), qPrintable(gitOutput({ "-C", world.work, "status", "--porcelain" })));
    QVERIFY(!QFile::exists(world.work + updateRecord));
}

}

class SourceUpdateRepairTest : public QObject {
    Q_OBJECT

private slots:
    void updateCutShortIsFinished_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("cutShort"); // a file left half written, as a power cut leaves it
        QTest::newRow("git killed: a stale lock") << int(SIGKILL) << "";
        QTest::newRow("installer stopped: files half written") << 0 << "";
        QTest::newRow("killed, a new file cut short") << int(SIGKILL) << "NEWS";
        QTest::newRow("killed, a changed file cut short") << int(SIGKILL) << "README.md";
    }

    // An update is recorded before the working tree changes; whatever a kill leaves then, the
    // next plain run brings the checkout to the new version.
    void updateCutShortIsFinished()
    {
        QFETCH(int, signal);
        QFETCH(QString, cutShort);
        SourceWorld world;
        cloneThenPublish(world, { { "zz.slow", "slow\n" } });
        const StallingGit stalling(world.home.path() + "/stall");
        world.settings.programs.git = stalling.program();
        {
            auto installer = world.installer();
            StepThread step(*installer, steps::source);
            QVERIFY(stalling.waitUntilStalled());
            if (signal != 0)
                stalling.signalGroup(signal);
            else
                installer->stop();
            step.join();
        }
        // Cut short while writing files: the new ones are there, the commit is still the old one.
        QCOMPARE(contentsOf(world.work + "/NEWS"), QByteArray("news\n"));
        QVERIFY(!cleanAtUpstream(world));
        QVERIFY(QFile::exists(world.work + updateRecord));
        QCOMPARE(QFile::exists(world.work + "/.git/index.lock"), signal == SIGKILL);
        if (!cutShort.isEmpty())
            world.home.write("Quorvale/" + cutShort, "ne");

        world.settings.programs.git = world.recordingGit;
        updatesCleanly(world);
        QCOMPARE(contentsOf(world.work + "/zz.slow"), QByteArray("slow\n"));
        QCOMPARE(contentsOf(world.work + "/README.md"), QByteArray("new\n"));
        QVERIFY(!QFile::exists(world.work + "/old.txt"));
    }

    void staleLocksAreRemoved_data()
    {
        QTest::addColumn<QStringList>("locks"); // below .git
        QTest::newRow("the remote branch's") << QStringList { "refs/remotes/origin/main.lock" };
        QTest::newRow("ORIG_HEAD's") << QStringList { "ORIG_HEAD.lock" };
        QTest::newRow("HEAD's and the branch's") << QStringList { "HEAD.lock", "refs/heads/main.lock" };
        QTest::newRow("the fetched commit's") << QStringList { "refs/quorvale/incoming.lock" };
        QTest::newRow("the shallow list's and packed refs'") << QStringList { "shallow.lock", "packed-refs.lock" };
    }

    // Locks that a git killed while it moved a ref leaves; no git of ours runs during a run.
    void staleLocksAreRemoved()
    {
        QFETCH(QStringList, locks);
        SourceWorld world;
        cloneThenPublish(world);
        for (const QString& lock : locks)
            world.home.write("Quorvale/.git/" + lock);
        updatesCleanly(world);
        for (const QString& lock : locks)
            QVERIFY2(!QFile::exists(world.work + "/.git/" + lock), qPrintable(lock));
    }

    // The disk fills while the new files are written: the step fails and says why, instead of
    // building a half-updated tree; once there is room again, a plain run finishes the update.
    void fullDiskDuringTheUpdate()
    {
        SourceWorld world;
        world.work = world.home.path() + "/volume/Quorvale";
        SmallVolume volume(world.home.path() + "/volume", 2 << 20);
        if (!volume.mounted())
            QSKIP("this system lets no test mount a small volume");
        cloneThenPublish(world, { { "data.bin", QByteArray(3 << 20, 'x') } });

        auto installer = world.installer();
        QCOMPARE(runStep(*installer, steps::source),
                 QString("Could not write the source into ~/volume/Quorvale: the disk is full: free some space, "
                         "then try again"));
        QVERIFY(QFile::exists(world.work + updateRecord));

        QVERIFY(volume.resize(64 << 20));
        updatesCleanly(world);
        QCOMPARE(QFile(world.work + "/data.bin").size(), 3 << 20);
    }

    void leftoversArePutBack_data()
    {
        QTest::addColumn<bool>("lock");
        QTest::addColumn<bool>("untracked");
        QTest::addColumn<bool>("tracked");
        QTest::addColumn<bool>("missing");
        QTest::newRow("stale lock") << true << false << false << false;
        QTest::newRow("untracked files of the new version") << false << true << false << false;
        QTest::newRow("tracked file at the new version") << false << false << true << false;
        QTest::newRow("tracked files missing") << false << false << false << true;
        QTest::newRow("all at once") << true << true << true << true;
    }

    // The states an update by an earlier version of the installer, which kept no record, left
    // when it was cut short after its fetch, made by hand.
    void leftoversArePutBack()
    {
        QFETCH(bool, lock);
        QFETCH(bool, untracked);
        QFETCH(bool, tracked);
        QFETCH(bool, missing);
        SourceWorld world;
        cloneThenPublish(world);
        QVERIFY(git({ "-C", world.work, "fetch", "-q" }));
        if (lock)
            world.home.write("Quorvale/.git/index.lock");
        if (untracked) {
            world.home.write("Quorvale/NEWS", "news\n");
            world.home.write("Quorvale/docs/guide.txt", "guide\n");
        }
        if (tracked)
            world.home.write("Quorvale/README.md", "new\n");
        if (missing) {
            QVERIFY(QFile::remove(world.work + "/old.txt"));
            QVERIFY(QFile::remove(world.work + "/tools/build_mac.sh"));
        }
        QVERIFY(!cleanAtUpstream(world));
        updatesCleanly(world);
        QCOMPARE(contentsOf(world.work + "/tools/build_mac.sh"), QByteArray("second"));
    }

    void handMadeChangesStay_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("tracked file changed")
            << "README.md" << QByteArray("mine\n") << "error: Entry 'README.md' not uptodate. Cannot merge.";
        QTest::newRow("untracked file of another content")
            << "NEWS" << QByteArray("my news\n") << "error: Untracked working tree file 'NEWS' would be overwritten by merge.";
        QTest::newRow("new version with one byte more")
            << "NEWS" << QByteArray("news\n\n") << "error: Untracked working tree file 'NEWS' would be overwritten by merge.";
    }

    // Only an exact copy of the new version counts as left over; a change of the user's in a
    // file the update changes keeps the whole checkout as it is, and the run says so.
    void handMadeChangesStay()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        SourceWorld world;
        cloneThenPublish(world);
        world.home.write("Quorvale/" + file, content);

        auto installer = world.installer();
        QCOMPARE(runStep(*installer, steps::source), std::nullopt);
        QTRY_COMPARE(installer->steps().at(4).state, Step::State::done);
        QCOMPARE(installer->steps().at(4).detail, notUpdated);
        QVERIFY(installer->warning() && installer->warning()->startsWith("Built the version already here: "));
        QVERIFY2(installer->log().contains(reason), qPrintable(installer->log().join('\n')));
        QCOMPARE(contentsOf(world.work + "/" + file), content);
        QCOMPARE(contentsOf(world.work + "/README.md"), file == "README.md" ? content : QByteArray("first\n"));
        QVERIFY(!QFile::exists(world.work + "/docs/guide.txt"));
        QVERIFY(!QFile::exists(world.work + updateRecord));
    }

    // A change of the user's in a file the update does not touch stays, and the update goes on.
    void unrelatedChangesStayThroughTheUpdate()
    {
        SourceWorld world;
        cloneThenPublish(world);
        world.home.write("Quorvale/tools/build_mac.sh", "mine");
        world.home.write("Quorvale/notes.txt", "mine");

        auto installer = world.installer();
        QCOMPARE(runStep(*installer, steps::source), std::nullopt);
        QCOMPARE(installer->warning(), std::nullopt);
        QCOMPARE(contentsOf(world.work + "/NEWS"), QByteArray("news\n"));
        QCOMPARE(contentsOf(world.work + "/tools/build_mac.sh"), QByteArray("mine"));
        QCOMPARE(contentsOf(world.work + "/notes.txt"), QByteArray("mine"));
        QCOMPARE(gitOutput({ "-C", world.work, "rev-parse", "HEAD" }), gitOutput({ "-C", world.bare, "rev-parse", "HEAD" }));
    }

    void changedHistoryIsFollowed_data()
    {
        QTest::addColumn<bool>("renamed");
        QTest::newRow("history rewritten") << false;
        QTest::newRow("default branch renamed") << true;
    }

    // The server's history went apart from the checkout's (a forced push), or its default branch
    // has a new name: the checkout still comes to the server's newest commit.
    void changedHistoryIsFollowed()
    {
        QFETCH(bool, renamed);
        SourceWorld world;
        QCOMPARE(runStep(*world.installer(), steps::source), std::nullopt);
        world.home.write("seed/NEWS", "news\n");
        QVERIFY(git({ "-C", world.seed, "add", "-A" }));
        QVERIFY(git({ "-C", world.seed, "commit", "-q", "--amend", "-m", "second, rewritten" }));
        if (renamed) {
            QVERIFY(git({ "-C", world.seed, "push", "-q", world.bare, "main:trunk" }));
            QVERIFY(git({ "-C", world.bare, "symbolic-ref", "HEAD", "refs/heads/trunk" }));
            QVERIFY(git({ "-C", world.bare, "branch", "-q", "-D", "main" }));
        } else {
            QVERIFY(git({ "-C", world.seed, "push", "-q", "--force", world.bare, "main" }));
        }
        updatesCleanly(world);
        QCOMPARE(contentsOf(world.work + "/NEWS"), QByteArray("news\n"));
    }
};

QTEST_GUILESS_MAIN(SourceUpdateRepairTest)
#include "source_update_repair_test.moc"
