// How the process ends when it is told to from outside (Ctrl-C, Ctrl-\, kill, a closed
// terminal, a reader of the output that went away): the running child programs' groups end
// first, then the process, with the usual status for the signal and no line of its own.
#pragma once

namespace ending {

// Call at the very start of main, before any other thread exists: the signals are then
// blocked in every thread and taken by one thread of their own. SIGPIPE too when output goes
// to a reader that may go away (headless mode).
void endOnSignals(bool pipeToo);

// Ends the children's groups and then the process with status 128 + signal. The first call
// wins; any thread that calls it later waits for the end.
[[noreturn]] void endFor(int signal);

}
