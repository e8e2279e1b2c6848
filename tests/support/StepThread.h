// Runs engine work (a step, or any call on a run host) on the run's thread, as the pipeline
// does, with the run host the model lends to work besides a run, so that the test's main thread
// stays free to apply the changes the work posts (QTRY_*) or to stop it (installer.stop()).
// Owned by one test function on the main thread; the Installer must outlive it.
#pragma once

#include "LentHost.h"

#include <QString>

#include <memory>
#include <functional>
#include <optional>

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

    bool ended() const { return lent_.ended(); }
    // Stays good after the work has ended, until the thread is let go.
    RunHost& host() { return *lent_; }
    // Waits for the work to end; how it ended.
    Ending join();

private:
    // Written by the work before it ends.
    std::shared_ptr<Ending> ending_ = std::make_shared<Ending>();
    LentHost lent_;
};

// A run host for calls made on the test's own thread, as the model lends it now.
LentHost hostFor(Installer& installer);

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
