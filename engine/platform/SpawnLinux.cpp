#include "Spawn.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool makeOutputPipe(int ends[2])
{
    // Close-on-exec from the start: a program started between making the pipe and marking its
    // ends would hold the write end, and the reader would wait for that program to end.
    return ::pipe2(ends, O_CLOEXEC) == 0;
}

short sessionFlags(posix_spawn_file_actions_t&, bool)
{
    return POSIX_SPAWN_SETSID;
}

}
