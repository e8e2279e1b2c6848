// The run without a window: progress and log lines on standard output, exit status 0 or 1.
#pragma once

// Never returns: the pipeline ends the process, or a signal does.
int runHeadless(int argc, char** argv);
