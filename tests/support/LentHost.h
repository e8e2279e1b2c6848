// A run host the model lends through its public way to work besides a run: Installer::perform()
// runs a work on the run's thread that hands its host over and holds it until the test lets go,
// so that a test reports through it as a run would (rows, log lines, edits of the run's fields),
// from any thread, and the model's stop() reaches it. Made and ended on the main thread; the
// Installer must outlive it. A start or another action of the model stops it, as it stops a run,
// and goes on once it is over; the host must not be used after that.
#pragma once

#include "engine/Installer.h"
#include "engine/RunHost.h"

#include <memory>

class LentHost {
public:
    // The work runs first, on the run's thread; the host is held after it ends.
    explicit LentHost(Installer& installer, Installer::Work work = {});
    // Lets the host go and, unless the model stopped it, waits until the model has published
    // what the work left (the facts it gathers after every work), so that nothing of it runs
    // on behind the test.
    ~LentHost();
    LentHost(const LentHost&) = delete;
    LentHost& operator=(const LentHost&) = delete;

    RunHost& operator*() const;
    RunHost* operator->() const { return &**this; }
    // Whether the work has returned (or thrown).
    bool ended() const;
    // Whether the host is gone: let go, or stopped by the model.
    bool over() const;
    // Waits until the work has returned.
    void waitForEnd() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};
