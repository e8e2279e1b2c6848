#include "Pipeline.h"

#include "ChildSet.h"
#include "FailureMessages.h"
#include "KeepAwake.h"
#include "Platform.h"
#include "RunHost.h"
#include "steps/Steps.h"

#include <exception>

namespace {

// The seven steps; how one of them failed, if one threw.
std::optional<Failed> runSteps(RunHost& host)
{
    try {
        for (const auto step : { steps::commandLineTools, steps::rosetta, steps::buildTools, steps::game,
                                 steps::source, steps::build, steps::install })
            step(host);
    } catch (const Failed& failed) {
        return failed;
    } catch (const std::exception& error) {
        return Failed { QString::fromUtf8(error.what()) };
    }
    return std::nullopt;
}

}

void runPipeline(RunHost& host)
{
    platform::markUserInitiated();
    const RunLock::Taken lock = host.lock().take(host.settings().support);
    if (!lock.ok) {
        host.finish(failures::anotherRun(lock.holder));
        return;
    }
    // An installer killed outright leaves its child running, writing into the same folders.
    if (const std::optional<pid_t> left = host.lock().leftRunning()) {
        host.say(QStringLiteral("(ending what an earlier installer left running: process %1)").arg(*left));
        ChildSet::endGroup(*left);
    }
    std::optional<Failed> failure;
    {
        // Awake from the first step to the last, whichever way the steps end.
        const KeepAwake awake(host.settings().programs.keepAwake, host.env());
        failure = runSteps(host);
    }
    // Released before the ending is announced, so that a new run never meets this one's lock.
    host.lock().release();
    host.finish(failure);
}
