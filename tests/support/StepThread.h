// Runs engine work (a step, or any call on an Installer) on a thread of its own, as the pipeline
// does, so that the test's main thread stays free to apply the changes the work posts (QTRY_*)
// or to stop it. Owned by one test function; the Installer must outlive it.
#pragma once

#include "engine/Installer.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

struct Ending {
    enum class Kind { returned, failed, error };
    Kind kind = Kind::returned;
    QString message; // Installer::Failed's message, or the description of another error
};

class StepThread {
public:
    // A step (&Installer::build) or a lambda taking the Installer.
    using Work = std::function<void(Installer&)>;

    StepThread(Installer& installer, Work work);
    // Work still waiting (a failed test) is stopped, so that the test ends instead of hanging.
    ~StepThread();

    bool ended() const { return ended_; }
    // Waits for the work to end; how it ended.
    Ending join();

private:
    Installer& installer_;
    Ending ending_;
    std::atomic<bool> ended_ { false };
    std::thread thread_;
};

// Runs the work to its end on a thread of its own.
Ending runOnThread(Installer& installer, StepThread::Work work);

// The message of an Installer::Failed, empty for any other ending.
inline QString failedMessage(const Ending& ending)
{
    return ending.kind == Ending::Kind::failed ? ending.message : QString();
}

// Nothing when the work returned; else its message, another error's marked as such so that it
// never passes for an Installer::Failed.
std::optional<QString> failureOf(const Ending& ending);

// Runs the step to its end on a thread of its own; failureOf how it ended.
std::optional<QString> runStep(Installer& installer, StepThread::Work step);
