// Keeps the computer from sleeping while it is idle, for as long as the object lives: a
// helper program (the settings' keepAwake command followed by this process's id) started in
// a session of its own. The helper also ends by itself when this process ends, however it
// ends; the display may still sleep. Made and destroyed on the pipeline thread.
#pragma once

#include "ChildProcess.h"
#include "Settings.h"

#include <QProcessEnvironment>
#include <optional>

class KeepAwake {
public:
    // Without a command, or when the helper cannot start, the computer simply may sleep.
    KeepAwake(const std::optional<Command>& command, const QProcessEnvironment& environment);
    ~KeepAwake();

    KeepAwake(const KeepAwake&) = delete;
    KeepAwake& operator=(const KeepAwake&) = delete;

private:
    std::optional<ChildProcess> helper_;
};
