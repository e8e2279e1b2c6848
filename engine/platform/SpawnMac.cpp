#include "Spawn.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool makeOutputPipe(int ends[2])
{
    // The Mac has no pipe2: the ends are marked afterwards, and our own children are kept
    // from inheriting them meanwhile by POSIX_SPAWN_CLOEXEC_DEFAULT (see sessionFlags).
    // pipe (unistd.h) and fcntl (fcntl.h), macOS 10.0.
    if (::pipe(ends) != 0)
        return false;
    if (::fcntl(ends[0], F_SETFD, FD_CLOEXEC) == 0 && ::fcntl(ends[1], F_SETFD, FD_CLOEXEC) == 0)
        return true;
    const int error = errno;
    ::close(ends[0]);
    ::close(ends[1]);
    errno = error;
    return false;
}

short sessionFlags(posix_spawn_file_actions_t& actions, bool inheritInput)
{
    // Only what the actions name reaches the child, so a pipe another thread has just made and
    // not yet marked stays out. The input is named when a plain start would hand it on: open
    // here and not close-on-exec (naming a closed one would fail the start).
    if (inheritInput) {
        const int input = ::fcntl(STDIN_FILENO, F_GETFD);
        // posix_spawn_file_actions_addinherit_np (spawn.h, macOS 10.7).
        if (input != -1 && !(input & FD_CLOEXEC))
            posix_spawn_file_actions_addinherit_np(&actions, STDIN_FILENO);
    }
    // POSIX_SPAWN_SETSID (spawn.h, macOS 10.15); POSIX_SPAWN_CLOEXEC_DEFAULT (the same header,
    // macOS 10.7).
#ifdef POSIX_SPAWN_SETSID
    return POSIX_SPAWN_SETSID | POSIX_SPAWN_CLOEXEC_DEFAULT;
#else
    // An SDK without sessions for spawned children: a group of its own at least.
    // POSIX_SPAWN_SETPGROUP (spawn.h, macOS 10.5).
    return POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_CLOEXEC_DEFAULT;
#endif
}

}
