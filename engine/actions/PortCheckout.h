// Whether a work folder is a checkout of the port, the only kind of folder the update check
// reads and the removals change: the top of a git checkout (its own ".git", not a folder inside
// another repository) whose commit holds the port's build script. Run thread.
#pragma once

class WorkGit;

bool isPortCheckout(const WorkGit& git);
