// The seven steps, in pipeline order. Each runs on the run's thread, reports through the run
// host, and returns or throws Failed.
#pragma once

class RunHost;

namespace steps {

void commandLineTools(RunHost& host);
void rosetta(RunHost& host);
void buildTools(RunHost& host);
void game(RunHost& host);
void source(RunHost& host);
void build(RunHost& host);
void install(RunHost& host);

}
