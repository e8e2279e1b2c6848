// Every child program this process runs now, by the group each one leads, and a group an
// earlier installer left running while it is being ended. One set for the whole process, so
// that ending it (a quit, a signal) reaches every child whichever run or thread started it.
// Any thread; its own mutex keeps a group from being signalled once its leader is reaped, when
// the group's number may belong to another program.
#pragma once

#include <chrono>
#include <mutex>
#include <set>
#include <sys/types.h>

class ChildSet {
public:
    static ChildSet& process();

    // Takes in a child just started; false when the process is ending, and the child is
    // then killed at once.
    bool add(pid_t group);
    // Lets go of a child that has exited, before it is reaped.
    void remove(pid_t group);

    // Sends SIGTERM to the child's group, if the child is in the set.
    void terminate(pid_t group);
    // SIGTERM to every child's group, a grace time, then SIGKILL for what is left. Returns once
    // they have all ended, or could not be ended.
    void endAll();
    // Ends one group the same way, whether or not it is in the set; true once it has ended.
    static bool endGroup(pid_t group);
    // Ends a group an earlier installer left running the same way, holding it in the set
    // meanwhile, so that ending this process then ends that group too. True once it has ended;
    // false too when the process is ending (the group is then killed at once).
    bool endLeftOver(pid_t group);

    // From now on no child starts, and one starting just now is killed.
    void refuse();
    bool refusing() const;

    // How long a group may take to end after SIGTERM (a build cleaning up after itself), and
    // then after SIGKILL.
    static constexpr std::chrono::seconds grace { 3 };
    static constexpr std::chrono::seconds killWait { 2 };

private:
    mutable std::mutex mutex_;
    std::set<pid_t> groups_;
    bool refusing_ = false;
};
