// What a run works with, copied from the model when it starts: the window
// may change the work folder meanwhile, and a run never sees that. The game folder is the one input shared instead
// of copied: the player may pick it while the run waits for it, or before the build uses it.
#pragma once

#include "GameChoice.h"
#include "Settings.h"

#include <QString>
#include <memory>

struct RunInputs {
    QString workDir;
    std::shared_ptr<GameChoice> game = std::make_shared<GameChoice>();
    bool headless = false;
    bool installToApplications = true;
    Settings settings;
};
