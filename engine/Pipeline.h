// One run from its lock to its ending: the seven steps in order on the calling thread (the
// run's own), each returning or throwing.
#pragma once

class RunHost;

void runPipeline(RunHost& host);
