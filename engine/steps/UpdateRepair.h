// Called by the source step on the pipeline thread, before it pulls; runs git through the
// run host and keeps nothing.
#pragma once

#include <QString>

class RunHost;

// Puts back what an interrupted update left, so that the fast-forward can run again: a stale
// index lock, tracked files missing from the working tree, and files whose content is exactly
// the incoming version's. Anything else, such as a change made by hand, stays as it is.
void repairInterruptedUpdate(RunHost& host, const QString& work);
