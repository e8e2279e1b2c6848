// What a run works with, copied from the model when it starts: the window may change the
// model's folders meanwhile, and a run never sees that (but for the game folder the game step
// waits for, which it asks the model for by name).
#pragma once

#include "Settings.h"

#include <QString>
#include <optional>

struct RunInputs {
    QString workDir;
    std::optional<QString> gameDir;
    bool headless = false;
    bool installToApplications = true;
    Settings settings;
};
