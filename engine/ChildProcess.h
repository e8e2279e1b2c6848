// Bookkeeping of the child programs that are running now. Each child runs in a process group
// of its own, so that a terminal's Ctrl-C does not reach it by itself and so that ending the
// group ends everything the child started.
#pragma once

// Sends SIGTERM to the process group of every running child. Safe in a signal handler.
void terminateChildren();
