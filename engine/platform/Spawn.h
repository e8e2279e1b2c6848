// What starting a child program takes that differs between the Mac and Linux, for
// ChildProcess::start. Plain functions, callable on any thread.
#pragma once

#include <spawn.h>

namespace platform {

// A pipe for a child's output whose ends no other program this process starts inherits, even
// one that another thread starts at the same moment. False with errno set when it cannot be had.
bool makeOutputPipe(int ends[2]);

// The spawn flags that start the child in a session of its own, or where the system cannot, in a
// group of its own (the attributes' process group is left at 0, a new one). Where a pipe cannot
// be made close-on-exec in one step, they also keep every descriptor that the actions do not
// name out of the child; the actions then name the standard input too when the child is to
// inherit it.
short sessionFlags(posix_spawn_file_actions_t& actions, bool inheritInput);

}
