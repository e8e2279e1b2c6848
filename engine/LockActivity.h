// What the installer holding the run lock is doing, named in the lock so that another installer
// meeting it can say so, and wait for an update check, which ends soon by itself.
#pragma once

enum class LockActivity { run, check, freeingRoom, removing, goingBack };
