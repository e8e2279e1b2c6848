// What the source step repairs in a checkout before it updates: what an interrupted update left.
// Called on the pipeline thread; runs git through the run host and keeps nothing.
#pragma once

#include <QString>

class RunHost;
class WorkGit;

// Stale locks of a killed git, a missing index, an update recorded and not finished (brought
// to its end from the record; a local cause such as a full disk fails the step) and tracked
// files missing from the working tree. Only ever called on the port's checkout (the source step
// refuses any other repository first). No git of ours runs while a run holds the run lock, so
// every lock found is stale.
void repairInterruptedUpdate(RunHost& host, const WorkGit& git);

// Files whose content is exactly the target commit's version while the index still holds
// HEAD's (for a new file: it is untracked), as an update with no record left them, are put
// back as HEAD has them, so that the update can write them itself. A file changed any other
// way, such as by hand, stays as it is.
void putBackIncomingVersions(const WorkGit& git, const QString& target);
