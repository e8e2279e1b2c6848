// Runs engine work (a step, or any call on a run host) on a thread of its own, as the pipeline
// does, with a run host made from the Installer's inputs as start() makes it, so that the test's
// main thread stays free to apply the changes the work posts (QTRY_*) or to stop it
// (installer.stop()). Owned by one test function; the Installer must outlive it.
#pragma once

#include "engine/Installer.h"
#include "engine/RunHost.h"

#include <QString>

#include <atomic>
#include <memory>
#include <functional>
#include <optional>
#include <thread>

struct Ending {
    enum class Kind { returned, failed, error };
    Kind kind = Kind::returned;
    QString message; // Failed's message, or the description of another error
};

class StepThread {
public:
    // A step (steps::build) or a lambda taking the run host.
    using Work = std::function<void(RunHost&)>;

    StepThread(Installer& installer, Work work);
    // Work still waiting (a failed test) is stopped, so that the test ends instead of hanging.
    ~StepThread();

    bool ended() const { return ended_; }
    RunHost& host() { return host_; }
    // Waits for the work to end; how it ended.
    Ending join();

private:
    RunHost host_;
    Ending ending_;
    std::atomic<bool> ended_ { false };
    std::thread thread_;
};

// A run host for calls made on the test's own thread, as start() would make it now.
std::unique_ptr<RunHost> hostFor(Installer& installer);

// Runs the work to its end on a thread of its own.
Ending runOnThread(Installer& installer, StepThread::Work work);

// The message of a Failed, empty for any other ending.
inline QString failedMessage(const Ending& ending)
{
    return ending.kind == Ending::Kind::failed ? ending.message : QString();
}

// Nothing when the work returned; else its message, another error's marked as such so that it
// never passes for a Failed.
std::optional<QString> failureOf(const Ending& ending);

// Runs the step to its end on a thread of its own; failureOf how it ended.
std::optional<QString> runStep(Installer& installer, StepThread::Work step);

// How QCOMPARE shows a status.
char* toString(const ExitStatus& status);
Q_DECLARE_METATYPE(ExitStatus)
