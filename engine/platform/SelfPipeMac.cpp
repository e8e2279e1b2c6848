#include "SelfPipe.h"

#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace platform {

// The Mac has no pipe2: the flags follow the pipe, which is why the ending is set up before any
// other thread could start a program in between.
bool openSelfPipe(int ends[2])
{
    // pipe (unistd.h) and fcntl (fcntl.h), macOS 10.0.
    if (::pipe(ends) != 0)
        return false;
    for (const int end : { ends[0], ends[1] }) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    return true;
}

}
