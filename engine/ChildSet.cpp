#include "ChildSet.h"

#include "platform/Platform.h"

#include <csignal>
#include <thread>
#include <vector>

namespace {

// Waits until no process of the groups runs, or the time is up; true when they all ended.
bool waitForGroups(std::vector<pid_t>& groups, std::chrono::steady_clock::duration limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::erase_if(groups, [](pid_t group) { return !platform::groupRuns(group); });
        if (groups.empty())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void signalGroups(const std::vector<pid_t>& groups, int signal)
{
    for (pid_t group : groups)
        ::kill(-group, signal);
}

// After SIGTERM: the grace time, then SIGKILL for what is left; true when they all ended. A
// group still running keeps its number, so it is still the one signalled before, even once its
// leader has been reaped.
bool killAfterGrace(std::vector<pid_t> groups)
{
    if (waitForGroups(groups, ChildSet::grace))
        return true;
    signalGroups(groups, SIGKILL);
    return waitForGroups(groups, ChildSet::killWait);
}

}

ChildSet& ChildSet::process()
{
    static ChildSet set;
    return set;
}

bool ChildSet::add(pid_t group)
{
    std::lock_guard lock(mutex_);
    if (refusing_) {
        ::kill(-group, SIGKILL);
        return false;
    }
    groups_.insert(group);
    return true;
}

void ChildSet::remove(pid_t group)
{
    std::lock_guard lock(mutex_);
    groups_.erase(group);
}

void ChildSet::terminate(pid_t group)
{
    std::lock_guard lock(mutex_);
    if (groups_.contains(group))
        ::kill(-group, SIGTERM);
}

void ChildSet::endAll()
{
    std::vector<pid_t> groups;
    {
        std::lock_guard lock(mutex_);
        groups.assign(groups_.begin(), groups_.end());
        signalGroups(groups, SIGTERM);
    }
    killAfterGrace(std::move(groups));
}

bool ChildSet::endGroup(pid_t group)
{
    ::kill(-group, SIGTERM);
    return killAfterGrace({ group });
}

bool ChildSet::endLeftOver(pid_t group)
{
    if (!add(group))
        return false;
    const bool ended = endGroup(group);
    remove(group);
    return ended;
}

void ChildSet::refuse()
{
    std::lock_guard lock(mutex_);
    refusing_ = true;
}

bool ChildSet::refusing() const
{
    std::lock_guard lock(mutex_);
    return refusing_;
}
