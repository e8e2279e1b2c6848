// The work besides a run, from the command line and without a window: the update check, freeing
// the build's room, the removal. Each keeps a run's promises (the run lock, git's stall limits,
// the ending on signals), prints what it did and ends the process: 0 when it could do its work
// (the update check: 0 when up to date, 100 when an update is available), 1 after "FAILED: "
// and the reason.
#pragma once

#include "CommandLine.h"

// Never returns: the action ends the process, or a signal does.
int runAction(const ActionKind& action, int argc, char** argv);
