// One run from its lock to its ending: the seven steps in order on the calling thread (the
// run's own), each returning or throwing.
#pragma once

#include "Failed.h"

#include <optional>

class RunHost;

void runPipeline(RunHost& host);

// Takes the one-run-at-a-time lock for the run host's work, as a run takes it, ending what an
// installer killed outright left running; why not, when it cannot. An update check of another
// installer holding it is waited for, since it ends soon by itself; a check says it is one.
// The lock is held until the run host lets it go (release(), or its end).
std::optional<Failed> takeRunLock(RunHost& host, bool check = false);
// The same for work that changes nothing of the installer's: where no lock file is there, no run
// goes on, and none is made (nor the support folder).
std::optional<Failed> takeRunLockToLook(RunHost& host, bool check = false);
