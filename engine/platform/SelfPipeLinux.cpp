#include "SelfPipe.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool openSelfPipe(int ends[2])
{
    // Flags and pipe at once: no program started meanwhile on another thread inherits an end.
    return ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0;
}

}
