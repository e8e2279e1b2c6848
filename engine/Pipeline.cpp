#include "Pipeline.h"

#include "Attempt.h"
#include "ChildSet.h"
#include "FailureMessages.h"
#include "KeepAwake.h"
#include "Language.h"
#include "Paths.h"
#include "platform/Platform.h"
#include "RunHost.h"
#include "steps/Steps.h"
#include "GatherFacts.h"
#include "actions/BuildFiles.h"

namespace {

// How often a run waiting for another installer's update check looks again.
constexpr std::chrono::milliseconds checkPoll { 200 };

// The seven steps; how one of them failed, if one threw.
std::optional<Failed> runSteps(RunHost& host)
{
    return attempt([&host] {
        for (const auto step : { steps::commandLineTools, steps::rosetta, steps::buildTools, steps::game,
                                 steps::source, steps::build, steps::install })
            step(host);
    });
}

// A step that throws may leave its row running: it fails with the run, so that no spinner
// outlives it and the headless mode prints the row that failed.
void failRunningRows(RunHost& host)
{
    for (int row = 0; row < stepCount; ++row) {
        if (host.state(StepId(row)) == Step::State::running)
            host.set(StepId(row), Step::State::failed);
    }
}

}

std::optional<Failed> takeRunLock(RunHost& host, bool check)
{
    const QString support = host.settings().support;
    RunLock::Taken lock = host.lock().take(support, check);
    if (!lock.ok && lock.byCheck) {
        host.say(L("(รอให้การตรวจหาอัปเดตของตัวติดตั้งอีกตัวเสร็จก่อน)", "(waiting for another installer's update check to end)"));
        while (!lock.ok && lock.byCheck && host.pause(checkPoll))
            lock = host.lock().take(support, check);
        if (host.stopping())
            return failures::stopped();
    }
    if (lock.unusable)
        return failures::lockUnusable(tildePath(RunLock::fileIn(support)), support, *lock.unusable, lock.owner);
    if (!lock.ok)
        return failures::anotherRun(lock.holder);
    // An installer killed outright leaves its child running, writing into the same folders. The
    // lock names that child until it has ended, so that it outlives no run.
    if (const std::optional<pid_t> left = host.lock().leftRunning()) {
        host.say(QStringLiteral("(ending what an earlier installer left running: process %1)").arg(*left));
        if (!ChildSet::process().endLeftOver(*left)) {
            host.lock().release();
            return failures::leftRunning(*left);
        }
        host.lock().leftEnded();
    }
    return std::nullopt;
}

std::optional<Failed> takeRunLockToLook(RunHost& host, bool check)
{
    if (!exists(RunLock::fileIn(host.settings().support)))
        return std::nullopt;
    return takeRunLock(host, check);
}

void runPipeline(RunHost& host)
{
    platform::markUserInitiated();
    if (const std::optional<Failed> refused = takeRunLock(host)) {
        host.finish(*refused);
        return;
    }
    std::optional<Failed> failure;
    {
        // Awake from the first step to the last, whichever way the steps end.
        const KeepAwake awake(host.settings().programs.keepAwake, host.env());
        failure = runSteps(host);
    }
    if (failure)
        failRunningRows(host);
    // For the window: the log header's facts as the run leaves them, and after a successful run
    // what freeing the build's room would free.
    if (!host.headless()) {
        refreshLogFacts(host, false);
        if (!failure) {
            const qint64 room = buildBytes(host);
            host.post([room](RunState& state) { state.buildBytes = room; });
        }
    }
    // Released before the ending is announced, so that a new run never meets this one's lock.
    host.lock().release();
    host.finish(failure);
}
