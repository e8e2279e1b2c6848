// How the process ends when it is told to from outside (Ctrl-C, Ctrl-\, kill, a closed
// terminal, a reader of the output that went away): the running child programs' groups end
// first, then the process, with the usual status for the signal, after the closing line when
// one is set (headless; never for a reader that went away). A quit the user confirmed ends the
// children the same way.
#pragma once

#include <QString>

namespace ending {

// Call first in main, before anything can start a thread or a program. Each ending signal gets
// a handler that only hands it on, through a pipe, to a thread of its own, which then calls
// endFor(). No signal is blocked, so the programs this process starts get them as usual (a
// handler is reset to the default one when a program starts). SIGPIPE too when output goes to a
// reader that may go away (headless mode).
void endOnSignals(bool pipeToo);

// Lets no child program start any more and ends the groups of those running: SIGTERM, a few
// seconds' grace, then SIGKILL. Returns once they have ended, or could not be ended. For a
// process that is going, after a signal or a quit the user confirmed. Any thread.
void endChildrenForGood();

// The line printed last when a signal ends the process, so that a script reading the last line
// sees the run's end. Set once, on the main thread, before the run starts.
void closeWith(const QString& line);

// Silences the output, ends the children for good, prints the closing line, then ends the
// process with status 128 + signal. The first call wins; any thread that calls it later waits
// for the end.
[[noreturn]] void endFor(int signal);

}
