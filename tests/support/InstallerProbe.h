// Puts an Installer into a run state without running the pipeline, for tests of the window.
// Only the published fields that nothing but a run writes are set here; steps, log lines
// and folders go through a real run host, setGameDir() and setWorkDir(). Main thread only.
#pragma once

#include "engine/Installer.h"

struct InstallerProbe {
    // Sets the fields and announces the change, as a run's posts do.
    static void publish(Installer& inst, const RunState& state);
};
