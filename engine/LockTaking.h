// Taking the one-run-at-a-time lock for a run host's work, naming in it what the work does. Run
// thread.
#pragma once

#include "Failed.h"
#include "LockActivity.h"

#include <optional>

class RunHost;

// Takes the lock as a run takes it, ending what an installer killed outright left running; why
// not, when it cannot. An update check of another installer holding it is waited for, since it
// ends soon by itself. The lock is held until the run host lets it go (release(), or its end).
std::optional<Failed> takeRunLock(RunHost& host, LockActivity doing);
// The same for work that only looks: where no lock file is there, no run goes on, and none is
// made (nor the support folder).
std::optional<Failed> takeRunLockToLook(RunHost& host, LockActivity doing);
