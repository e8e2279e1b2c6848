// The source step updating a checkout that an earlier update left half done: what it puts
// back before pulling, and what it leaves alone.
#include "engine/Installer.h"
#include "support/FakeProgram.h"
#include "support/FileContents.h"
#include "support/SourceWorld.h"
#include "support/StallingGit.h"
#include "engine/steps/Steps.h"
#include "support/StepThread.h"

#include <QFile>
#include <QTest>

#include <csignal>

namespace {

const QString couldNotUpdate = "(could not update; building what is there)";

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

// A run that updates to the newest version, nothing left over, with no failed pull.
void updatesCleanly(const SourceWorld& world)
{
    auto installer = world.installer();
    QCOMPARE(runStep(*installer, steps::source), std::nullopt);
    QTRY_COMPARE(installer->steps().at(4).state, Step::State::done); // after every line before it
    QVERIFY2(!installer->log().join('\n').contains(couldNotUpdate), qPrintable(installer->log().join('\n')));
    QVERIFY(cleanAtUpstream(world));
}

}

class SourceUpdateRepairTest : public QObject {
    Q_OBJECT

private slots:
    void interruptedUpdateIsFinished_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("git killed: a stale lock") << int(SIGKILL);
        QTest::newRow("installer stopped: files half written") << int(0);
    }

    void interruptedUpdateIsFinished()
    {
        QFETCH(int, signal);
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
        QCOMPARE(QFile::exists(world.work + "/.git/index.lock"), signal == SIGKILL);

        world.settings.programs.git = world.recordingGit;
        updatesCleanly(world);
        QCOMPARE(contentsOf(world.work + "/zz.slow"), QByteArray("slow\n"));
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

    // The states an update leaves when it is cut short after its fetch, made by hand.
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
            << "README.md" << QByteArray("mine\n")
            << "error: Your local changes to the following files would be overwritten by merge:";
        QTest::newRow("untracked file of another content")
            << "NEWS" << QByteArray("my news\n")
            << "error: The following untracked working tree files would be overwritten by merge:";
        QTest::newRow("new version with one byte more")
            << "NEWS" << QByteArray("news\n\n")
            << "error: The following untracked working tree files would be overwritten by merge:";
    }

    // Only an exact copy of the new version counts as left over; the pull then fails, and the
    // log says why in one line.
    void handMadeChangesStay()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        SourceWorld world;
        cloneThenPublish(world);
        QVERIFY(git({ "-C", world.work, "fetch", "-q" }));
        world.home.write("Quorvale/" + file, content);

        auto installer = world.installer();
        QCOMPARE(runStep(*installer, steps::source), std::nullopt);
        QTRY_COMPARE(installer->steps().at(4).state, Step::State::done);
        QVERIFY2(installer->log().contains(couldNotUpdate + ": " + reason), qPrintable(installer->log().join('\n')));
        QCOMPARE(contentsOf(world.work + "/" + file), content);
        QCOMPARE(contentsOf(world.work + "/README.md"), file == "README.md" ? content : QByteArray("first\n"));
    }

    // When the published history went apart, no fast-forward can have been cut short: a file
    // that matches the other side stays, and the pull's failure is logged.
    void historyThatWentApartIsLeftAlone()
    {
        SourceWorld world;
        QCOMPARE(runStep(*world.installer(), steps::source), std::nullopt);
        world.home.write("seed/NEWS", "news\n");
        QVERIFY(git({ "-C", world.seed, "add", "-A" }));
        QVERIFY(git({ "-C", world.seed, "commit", "-q", "--amend", "-m", "second, rewritten" }));
        QVERIFY(git({ "-C", world.seed, "push", "-q", "--force", world.bare, "main" }));
        QVERIFY(git({ "-C", world.work, "fetch", "-q" }));
        world.home.write("Quorvale/NEWS", "news\n");

        auto installer = world.installer();
        QCOMPARE(runStep(*installer, steps::source), std::nullopt);
        QTRY_COMPARE(installer->steps().at(4).state, Step::State::done);
        QVERIFY2(installer->log().contains(couldNotUpdate + ": fatal: Not possible to fast-forward, aborting."),
                 qPrintable(installer->log().join('\n')));
        QCOMPARE(contentsOf(world.work + "/NEWS"), QByteArray("news\n"));
        // The clone; then the look at the history, the missing files and the pull.
        const QList<QStringList> calls = recordedCalls(world.recordingGit);
        QCOMPARE(calls.size(), 4);
        QVERIFY(calls[1].contains("--is-ancestor"));
        QVERIFY(calls[2].contains("checkout-index"));
    }
};

QTEST_GUILESS_MAIN(SourceUpdateRepairTest)
#include "source_update_repair_test.moc"
