#include "Pipeline.h"

#include "Attempt.h"
#include "KeepAwake.h"
#include "LockTaking.h"
#include "platform/Platform.h"
#include "RunHost.h"
#include "steps/Steps.h"
#include "GatherFacts.h"
#include "actions/BuildFiles.h"

namespace {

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

void runPipeline(RunHost& host)
{
    platform::markUserInitiated();
    if (const std::optional<Failed> refused = takeRunLock(host, LockActivity::run)) {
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
