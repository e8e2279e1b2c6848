// The model has one writer: every change reaches it through its queue, in order, and a change
// posted by work that a later start or action superseded is dropped. Each race is played in a
// fixed order: the work waits at a point the test opens, never for a time.
#include "engine/Installer.h"
#include "engine/RunHost.h"
#include "engine/Upkeep.h"
#include "support/BuildScript.h"
#include "support/FakeWorld.h"

#include <QFile>
#include <QTest>

#include <future>

namespace {

constexpr int runTimeoutMs = 30000;

}

class ModelChangesTest : public QObject {
    Q_OBJECT

private slots:
    // An update check that a run stopped may still post its news after the run began: the
    // news belongs to the check, not to the run, and never shows.
    void newsOfAStoppedCheckNeverShows()
    {
        FakeWorld world;
        Installer& installer = world.installer;
        std::promise<void> reached;
        std::promise<void> release;
        installer.perform([&](RunHost& host) {
            reached.set_value();
            release.get_future().wait();
            host.post([](RunState& state) { state.update = UpdateNews { true, "abc1234", "Faster shaders" }; });
        });
        reached.get_future().wait();
        installer.start();
        release.set_value();
        QTRY_VERIFY_WITH_TIMEOUT(!installer.running(), runTimeoutMs);
        QVERIFY(installer.finished());
        QCOMPARE(installer.update(), std::nullopt);
    }

    // The plan of a removal ends, and the removal it leads to begins: busy from the plan's
    // start to the removal's end, so that Install stays held and never stops the removal.
    void aRemovalAfterItsPlanIsBusyUntilItEnds()
    {
        FakeWorld world;
        Installer& installer = world.installer;
        // The plan's last part (the facts for the log) waits at the gate, as a slow one would.
        world.holdAt("cc");
        bool removalAsked = false;
        QStringList outOfTurn;
        connect(&installer, &Installer::changed, &installer, [&] {
            if (removalAsked && !installer.busy() && !installer.notice())
                outOfTurn.append(QStringLiteral("busy cleared before the removal ended"));
        });

        QObject receiver;
        planRemoval(installer, &receiver, [&](const RemovalPlan&) {
            removalAsked = true;
            installer.perform(uninstallAction);
            // The removal is under way: Install does nothing.
            installer.start();
            if (installer.running())
                outOfTurn.append(QStringLiteral("a run started during the removal"));
        });
        QVERIFY(installer.busy());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(world.home.path() + "/held"), runTimeoutMs);
        world.home.write("gate");
        QTRY_VERIFY_WITH_TIMEOUT(removalAsked && !installer.busy(), runTimeoutMs);
        QVERIFY(installer.notice());
        QCOMPARE(outOfTurn, QStringList());
    }

    // What a failed run left on screen (its message, its next step, the line of its cause) goes
    // as soon as the user does something else.
    void anActionAfterAFailedRunClearsTheFailure()
    {
        FakeWorld world;
        Installer& installer = world.installer;
        world.setBuildScript("echo 'No space left on device'\nexit 1\n");
        installer.start();
        QTRY_VERIFY_WITH_TIMEOUT(!installer.running(), runTimeoutMs);
        QCOMPARE(installer.failure(), std::optional(buildFailed));
        QVERIFY(installer.failureHint());
        QVERIFY(installer.failureLine());

        installer.perform(uninstallAction);
        QVERIFY(installer.busy());
        QCOMPARE(installer.failure(), std::nullopt);
        QCOMPARE(installer.failureHint(), std::nullopt);
        QCOMPARE(installer.failureLine(), std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!installer.busy(), runTimeoutMs);
        QCOMPARE(installer.failure(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(ModelChangesTest)
#include "model_changes_test.moc"
