// What a window test in a sandbox world needs around its AppDelegate: the world's home and data
// folder for the test's life, and settings that point into the world.
#pragma once

#include "EnvironmentGuard.h"
#include "SandboxWorld.h"
#include "engine/Settings.h"

// The world's home and data folder for the life of one test, as its runs expect.
class WorldHome {
public:
    explicit WorldHome(const SandboxWorld& world);

private:
    EnvironmentGuard environment_;
};

// The world's port and support folder, and an Applications folder of its own: never the
// system's, which an administrator (or a CI runner) may write into.
Settings inWorld(const SandboxWorld& world);
