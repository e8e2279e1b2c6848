// Keeps the computer from sleeping while it is idle, for as long as the object lives; the
// display may still sleep. Where the system has a hold of its own (the Mac's power assertion)
// this process takes it; a helper program (the settings' keepAwake command followed by this
// process's id, started in a session of its own) does it elsewhere. Neither outlives this
// process, however it ends. Made and destroyed on the pipeline thread.
#pragma once

#include "ChildProcess.h"
#include "Settings.h"

#include <QProcessEnvironment>
#include <optional>

class KeepAwake {
public:
    // Where the system refuses its hold and no helper starts, the computer simply may sleep.
    KeepAwake(const std::optional<Command>& helper, const QProcessEnvironment& environment);
    ~KeepAwake();

    KeepAwake(const KeepAwake&) = delete;
    KeepAwake& operator=(const KeepAwake&) = delete;

    // Whether a run with these programs keeps the computer awake.
    static bool possible(const Programs& programs);

private:
    std::optional<quint32> hold_;
    std::optional<ChildProcess> helper_;
};
