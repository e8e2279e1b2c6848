// The source step after a fresh clone was cut short: what the clone left in its staging folder
// or, with an earlier version of the installer, in the work folder itself, and a move into the
// work folder cut short; and staging folders of a run that may still go on, which stay.
#include "engine/Installer.h"
#include "support/FakeProgram.h"
#include "support/FileContents.h"
#include "support/LongPath.h"
#include "support/SourceWorld.h"
#include "support/StagingOwners.h"
#include "support/StallingGit.h"
#include "engine/steps/Steps.h"
#include "support/StepThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>

#include <climits>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QSet<QString> wholeCheckout = { ".git", ".gitignore", "README.md", "tools" };
const QString cloneKind = ".quorvale-clone-";

// A clone that finished in a staging folder of a run that has ended, unless another owner is
// given; the first names are then moved up, as a move cut short after them leaves it.
QString finishedClone(const SourceWorld& world, const QStringList& movedUp,
                      const StagingOwner& owner = endedProcess())
{
    const QString finished = world.work + "/" + stagingName(cloneKind, owner, "Ab12Cd-done");
    if (!git({ "clone", "-q", "--depth", "1", world.settings.repo, finished }))
        qFatal("could not clone the test repository");
    for (const QString& name : movedUp)
        QDir().rename(finished + "/" + name, world.work + "/" + name);
    return finished;
}

}

class SourceRecoveryTest : public QObject {
    Q_OBJECT

private slots:
    void interruptedCloneIsFinished_data()
    {
        QTest::addColumn<QString>("into"); // below the work folder
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("way"); // the git command that brought the checkout about
        const QString staging = stagingName(cloneKind, endedProcess(), "Xy34Zw");
        QTest::newRow("staging folder, killed") << staging << int(SIGKILL) << "clone";
        QTest::newRow("staging folder, stopped") << staging << int(SIGTERM) << "clone";
        // Earlier versions cloned straight into the work folder.
        QTest::newRow("work folder, killed") << "" << int(SIGKILL) << "fetch";
        QTest::newRow("work folder, stopped") << "" << int(SIGTERM) << "fetch";
    }

    // A clone cut short in a staging folder is removed and made again; one cut short in the
    // work folder itself is completed with just the missing files. The user's hidden files
    // and other hidden names stay.
    void interruptedCloneIsFinished()
    {
        QFETCH(QString, into);
        QFETCH(int, signal);
        QFETCH(QString, way);
        SourceWorld world;
        QVERIFY(world.publish({ { ".gitattributes", StallingGit::attributes }, { "zz.slow", "slow\n" } }, "slow"));
        const QString destination = world.work + "/" + into;
        QVERIFY(StallingGit(world.home.path() + "/stall").interruptClone(world.settings.repo, destination, signal));
        QVERIFY(QFile::exists(destination + "/README.md"));
        QVERIFY(!QFile::exists(destination + "/zz.slow"));
        QVERIFY(!QFile::exists(destination + "/.git/index"));
        QCOMPARE(QFile::exists(destination + "/.git/index.lock"), signal == SIGKILL);
        world.home.write("Quorvale/.DS_Store", "finder");
        world.home.write("Quorvale/.quorvale-notes", "mine");

        auto installer = world.installer();
        QCOMPARE(runStep(*installer, steps::source), std::nullopt);
        QTRY_COMPARE(installer->steps().at(4).state, Step::State::done); // after every line before it
        QCOMPARE(installer->warning(), std::nullopt);
        QCOMPARE(namesIn(world.work),
                 (wholeCheckout + QSet<QString> { ".gitattributes", "zz.slow", ".DS_Store", ".quorvale-notes" }));
        QCOMPARE(gitOutput({ "-C", world.work, "status", "--porcelain" }), QString("?? .DS_Store\n?? .quorvale-notes"));
        QCOMPARE(contentsOf(world.work + "/zz.slow"), QByteArray("slow\n"));
        QCOMPARE(contentsOf(world.work + "/.quorvale-notes"), QByteArray("mine"));
        const QList<QStringList> calls = recordedCalls(world.recordingGit);
        QVERIFY(std::any_of(calls.begin(), calls.end(), [&way](const QStringList& call) { return call.contains(way); }));
    }

    void cloneStoppedByQuittingLeavesNothing()
    {
        SourceWorld world;
        QVERIFY(world.publish({ { ".gitattributes", StallingGit::attributes }, { "zz.slow", "slow\n" } }, "slow"));
        const StallingGit stalling(world.home.path() + "/stall");
        world.settings.programs.git = stalling.program();
        auto installer = world.installer();
        StepThread step(*installer, steps::source);
        QVERIFY(stalling.waitUntilStalled());
        installer->stop();
        QCOMPARE(failureOf(step.join()), "Could not download the source from " + world.settings.repo);
        QCOMPARE(namesIn(world.work), QSet<QString>());
    }

    void moveCutShortIsFinished_data()
    {
        QTest::addColumn<QStringList>("movedUp");
        QTest::addColumn<bool>("byThisProcess"); // an earlier run in this process, as the window runs again
        QTest::newRow("nothing moved yet") << QStringList() << false;
        QTest::newRow("some names moved") << QStringList { "README.md" } << false;
        QTest::newRow("all but .git moved") << QStringList { "README.md", ".gitignore", "tools" } << false;
        QTest::newRow("only the empty folder left") << QStringList { "README.md", ".gitignore", "tools", ".git" } << false;
        QTest::newRow("some names moved by an earlier run of this process") << QStringList { "README.md" } << true;
    }

    void moveCutShortIsFinished()
    {
        QFETCH(QStringList, movedUp);
        QFETCH(bool, byThisProcess);
        SourceWorld world;
        world.home.write("Quorvale/.DS_Store", "finder");
        finishedClone(world, movedUp, byThisProcess ? thisProcess() : endedProcess());
        auto installer = world.installer();
        QCOMPARE(runStep(*installer, steps::source), std::nullopt);
        QTRY_COMPARE(installer->steps().at(4).state, Step::State::done);
        QCOMPARE(namesIn(world.work), (wholeCheckout + QSet<QString> { ".DS_Store" }));
        QCOMPARE(gitOutput({ "-C", world.work, "status", "--porcelain" }), QString("?? .DS_Store"));
        // With the checkout whole again, the run goes on as an update.
        const QList<QStringList> calls = recordedCalls(world.recordingGit);
        QVERIFY(std::any_of(calls.begin(), calls.end(),
                            [&world](const QStringList& call) { return call.contains(world.work) && call.contains("fetch"); }));
    }

    // A move that stops after some names leaves ".git" in the staging folder, so that the work
    // folder never holds a checkout without its files. Here one name cannot be moved because its
    // path in the staging folder is longer than the system allows, though its place is not.
    void moveStoppedMidwayLeavesGitBehind()
    {
        SourceWorld world;
        const QString name(200, QLatin1Char('n'));
        world.work = folderOfLength(world.home, PATH_MAX - 9 - name.size());
        const QString finished = finishedClone(world, {});
        QVERIFY(world.work.size() + 1 + name.size() < PATH_MAX);
        QVERIFY(finished.size() + 1 + name.size() >= PATH_MAX);
        // Made and removed relative to its folder, the only way to reach it.
        const int folder = ::open(QFile::encodeName(finished).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(folder >= 0);
        const auto removeName = qScopeGuard([&] {
            ::unlinkat(folder, QFile::encodeName(name).constData(), 0);
            ::close(folder);
        });
        const int file = ::openat(folder, QFile::encodeName(name).constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(file >= 0);
        ::close(file);

        auto installer = world.installer();
        const std::optional<QString> failure = runStep(*installer, steps::source);
        QVERIFY(failure);
        QVERIFY2(failure->startsWith("Could not write to the work folder ~/") && failure->endsWith(": File name too long"),
                 qPrintable(*failure));
        QVERIFY(!QFileInfo::exists(world.work + "/.git"));
        QVERIFY(QFileInfo(finished + "/.git").isDir());
        QVERIFY(recordedCalls(world.recordingGit).isEmpty());

        // Once that name is gone, the next run finishes the move from the staging folder.
        QCOMPARE(::unlinkat(folder, QFile::encodeName(name).constData(), 0), 0);
        QCOMPARE(runStep(*world.installer(), steps::source), std::nullopt);
        QCOMPARE(namesIn(world.work), wholeCheckout);
        QCOMPARE(gitOutput({ "-C", world.work, "status", "--porcelain" }), QString());
    }

    void stagingNotAbandonedIsLeftAlone_data()
    {
        QTest::addColumn<QString>("owner"); // "running" or "none", as earlier versions named it
        QTest::addColumn<QString>("random");
        QTest::newRow("finished, its run goes on") << "running" << "Ab12Cd-done";
        QTest::newRow("unfinished, its run goes on") << "running" << "Ab12Cd";
        QTest::newRow("finished, of an earlier version") << "none" << "Ab12Cd-done";
        QTest::newRow("unfinished, of an earlier version") << "none" << "Ab12Cd";
    }

    // A staging folder whose run may still go on (another user's, in a shared work folder, or
    // one that recorded no owner) is neither moved up nor removed; this run clones beside it.
    void stagingNotAbandonedIsLeftAlone()
    {
        QFETCH(QString, owner);
        QFETCH(QString, random);
        SourceWorld world;
        const RunningProcess running;
        const QString name = owner == "running" ? stagingName(cloneKind, running.owner(), random) : cloneKind + random;
        const QString staging = world.work + "/" + name;
        QVERIFY(git({ "clone", "-q", "--depth", "1", world.settings.repo, staging }));
        const QMap<QString, QByteArray> before = treeOf(staging);

        QCOMPARE(runStep(*world.installer(), steps::source), std::nullopt);

        QCOMPARE(namesIn(world.work), wholeCheckout + QSet<QString> { name });
        QCOMPARE(treeOf(staging), before);
        // One clone; the questions after it only read what it made, for the record.
        const QList<QStringList> calls = recordedCalls(world.recordingGit);
        QCOMPARE(std::count_if(calls.cbegin(), calls.cend(), [](const QStringList& call) { return call.contains("clone"); }), 1);
        QVERIFY(calls.first().contains("clone"));
    }

    // A name taken meanwhile stops the move; the rest waits in the staging folder.
    void moveMeetingATakenNameWaits()
    {
        SourceWorld world;
        const QString finished = finishedClone(world, { "README.md" });
        world.home.write("Quorvale/tools", "mine");
        auto installer = world.installer();
        QCOMPARE(runStep(*installer, steps::source), QString("The chosen folder is not empty: choose an empty one"));
        QCOMPARE(namesIn(world.work), (QSet<QString> { "README.md", "tools", QFileInfo(finished).fileName() }));
        QCOMPARE(namesIn(finished), (QSet<QString> { ".git", ".gitignore", "tools" }));
        QCOMPARE(contentsOf(world.work + "/tools"), QByteArray("mine"));
        QVERIFY(recordedCalls(world.recordingGit).isEmpty());
    }
};

QTEST_GUILESS_MAIN(SourceRecoveryTest)
#include "source_recovery_test.moc"
