// Puts an Installer into a run state without running the pipeline, for tests of the window.
// Only the published fields that nothing but the pipeline writes are set here; steps, log lines
// and folders go through the real set(), say(), setGameDir() and setWorkDir(). Main thread only.
#pragma once

#include "engine/Installer.h"

struct RunState {
    bool running = false;
    bool finished = false;
    std::optional<QString> failure;
    bool needGame = false;
    std::optional<QString> installedApp;
    double buildPart = 0;
    std::optional<QString> failureHint;
    std::optional<BuildClock::time_point> buildEnds;
};

struct InstallerProbe {
    // Sets the fields and announces the change, as the pipeline's posts do.
    static void publish(Installer& inst, const RunState& state);
};
