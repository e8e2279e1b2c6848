// The words a checklist row is read and shown with, besides its title and detail: its state
// in the interface language and the build's time left. Plain functions, main thread.
#pragma once

#include "engine/PhaseTimes.h"
#include "engine/Step.h"

#include <QString>

// "done", "running", … in the interface language, as a screen reader says them.
QString stateWords(Step::State state);

// "about N min left", N rounded up and never below 1, or "taking longer than usual" once the
// running phase is well past its expected end.
QString timeLeftText(const BuildEstimate& estimate, BuildClock::time_point now);
