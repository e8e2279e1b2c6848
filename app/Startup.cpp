#include "Startup.h"

#include "engine/Ending.h"

#include <csignal>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

void useUsersHomeWhenUnset()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return;
    const passwd* user = ::getpwuid(::getuid());
    if (user && user->pw_dir && *user->pw_dir)
        ::setenv("HOME", user->pw_dir, 1);
}

void prepareProcess(bool headless)
{
    useUsersHomeWhenUnset();
    // A parent that ignores SIGCHLD passes that on to us, and the system would then reap our
    // children itself and leave no exit status to read.
    ::signal(SIGCHLD, SIG_DFL);
    ending::endOnSignals(headless);
}
