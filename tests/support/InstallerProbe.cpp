/*
 * Replaces the whole run state, then emits the change signal.
 */
#include "InstallerProbe.h"

void InstallerProbe::publish(Installer& inst, const RunState& state)
{
    inst.state_ = state;
    emit inst.changed();
}
