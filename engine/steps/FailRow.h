// Ending a step with a failure: the row turns failed with an empty detail, then the message
// goes to the pipeline in the thrown Installer::Failed. Called on the pipeline thread.
#pragma once

#include "engine/Installer.h"

[[noreturn]] inline void failRow(Installer& installer, int row, const QString& message)
{
    installer.set(row, Step::State::failed);
    throw Installer::Failed { message };
}
