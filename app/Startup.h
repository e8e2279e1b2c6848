// What the process puts right before anything else runs, in both modes.
#pragma once

// With HOME unset or empty, HOME becomes the user's home folder from the user database, so
// that the work folder, the support folder and every other path below the home agree.
void useUsersHomeWhenUnset();

// Sets up the process: the home folder, child statuses that are ours to read, and the ending
// on signals (SIGPIPE too for a headless run). Call first in main, before any thread starts.
void prepareProcess(bool headless);
