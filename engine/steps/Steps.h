// The seven steps, in pipeline order. Each runs on the run's thread, reports through the run
// host, and returns or throws Failed.
#pragma once

#include <QString>

class RunHost;

namespace steps {

void commandLineTools(RunHost& host);
void rosetta(RunHost& host);
void buildTools(RunHost& host);
void game(RunHost& host);
void source(RunHost& host);
void build(RunHost& host);
void install(RunHost& host);

// The game folder for the build, as the player leaves it. One picked after the game step ended
// is shown on the game row, so that the row and the build agree.
QString gameForBuild(RunHost& host);

}
