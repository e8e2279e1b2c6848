#include "Pipeline.h"

#include "ChildSet.h"
#include "KeepAwake.h"
#include "Language.h"
#include "Platform.h"
#include "RunHost.h"
#include "steps/Steps.h"

#include <exception>

namespace {

QString anotherRunMessage(std::optional<qint64> holder)
{
    if (!holder)
        return L("ตัวติดตั้ง Quorvale อีกตัวกำลังติดตั้งอยู่", "Another Quorvale Installer is already installing.");
    return L("ตัวติดตั้ง Quorvale อีกตัวกำลังติดตั้งอยู่ (โปรเซส %1)",
             "Another Quorvale Installer is already installing (process %1).")
        .arg(*holder);
}

// The seven steps; the failure's message if one of them threw.
std::optional<QString> runSteps(RunHost& host)
{
    try {
        for (const auto step : { steps::commandLineTools, steps::rosetta, steps::buildTools, steps::game,
                                 steps::source, steps::build, steps::install })
            step(host);
    } catch (const Failed& failed) {
        return failed.message;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

}

void runPipeline(RunHost& host)
{
    platform::markUserInitiated();
    const RunLock::Taken lock = host.lock().take(host.settings().support);
    if (!lock.ok) {
        host.finish(anotherRunMessage(lock.holder));
        return;
    }
    // An installer killed outright leaves its child running, writing into the same folders.
    if (const std::optional<pid_t> left = host.lock().leftRunning()) {
        host.say(QStringLiteral("(ending what an earlier installer left running: process %1)").arg(*left));
        ChildSet::endGroup(*left);
    }
    std::optional<QString> failure;
    {
        // Awake from the first step to the last, whichever way the steps end.
        const KeepAwake awake(host.settings().programs.keepAwake, host.env());
        failure = runSteps(host);
    }
    // Released before the ending is announced, so that a new run never meets this one's lock.
    host.lock().release();
    host.finish(failure);
}
