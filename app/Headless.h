// The run without a window: progress and log lines on standard output, exit status 0 or 1.
#pragma once

#include "CommandLine.h"

// The options of a run without a window, read as the system gave them; a path that cannot be
// kept exactly ends the process with "FAILED: ". Call before the application may change the list.
Options headlessOptions(int argc, char** argv);

// Never returns: the pipeline ends the process, or a signal does.
int runHeadless(int argc, char** argv);
