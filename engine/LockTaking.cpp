#include "LockTaking.h"

#include "ChildSet.h"
#include "FailureMessages.h"
#include "Language.h"
#include "Paths.h"
#include "RunHost.h"

#include <chrono>

namespace {

// How often a taker waiting for another installer's update check looks again.
constexpr std::chrono::milliseconds checkPoll { 200 };

}

std::optional<Failed> takeRunLock(RunHost& host, LockActivity doing)
{
    const QString support = host.settings().support;
    RunLock::Taken lock = host.lock().take(support, doing);
    const auto byCheck = [&lock] { return !lock.ok && lock.holderDoes == LockActivity::check; };
    if (byCheck()) {
        host.say(L("(รอให้การตรวจหาอัปเดตของตัวติดตั้งอีกตัวเสร็จก่อน)", "(waiting for another installer's update check to end)"));
        while (byCheck() && host.pause(checkPoll))
            lock = host.lock().take(support, doing);
        if (host.stopping())
            return failures::stopped();
    }
    if (lock.unusable)
        return failures::lockUnusable(tildePath(RunLock::fileIn(support)), support, *lock.unusable, lock.owner);
    if (!lock.ok)
        return failures::anotherRun(lock.holder, lock.holderDoes);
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

std::optional<Failed> takeRunLockToLook(RunHost& host, LockActivity doing)
{
    if (!exists(RunLock::fileIn(host.settings().support)))
        return std::nullopt;
    return takeRunLock(host, doing);
}
