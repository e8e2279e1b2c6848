#include "InstallerProbe.h"

void InstallerProbe::publish(Installer& inst, const RunState& state)
{
    inst.running_ = state.running;
    inst.finished_ = state.finished;
    inst.failure_ = state.failure;
    inst.needGame_ = state.needGame;
    inst.installedApp_ = state.installedApp;
    inst.buildPart_ = state.buildPart;
    inst.failureHint_ = state.failureHint;
    inst.buildEnds_ = state.buildEnds;
    emit inst.changed();
}
