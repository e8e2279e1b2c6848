// The pipe through which a signal handler hands its signal on to a thread: writing to a pipe is
// about the only thing a handler may safely do. Each system makes it in its own file.
#pragma once

namespace platform {

// Opens a pipe (read end in ends[0], write end in ends[1]) whose ends never block, so that a
// handler's write to a full pipe fails instead of waiting, and are closed in every program the
// process starts. False, with errno set, when the system has no pipe to give.
bool openSelfPipe(int ends[2]);

}
