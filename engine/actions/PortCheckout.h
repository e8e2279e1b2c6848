// Whether a work folder is a checkout of the port, the only kind of folder the update check
// reads and the removals change: the top of a git checkout (its own ".git", not a folder inside
// another repository) whose commit holds the port's build script. Run thread.
#pragma once

class RunHost;
class WorkGit;

bool isPortCheckout(const WorkGit& git);

// Takes the run lock for the work (as an update check when `check`: a run meeting it waits for
// it), then makes sure the work folder is a checkout of the port; throws Failed when either fails.
void lockPortCheckout(RunHost& host, const WorkGit& git, bool check = false);
