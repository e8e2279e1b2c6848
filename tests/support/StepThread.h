// Runs one step of an Installer on a thread of its own, as the pipeline does, so that the
// test's main thread stays free to apply the step's published changes (QTRY_*). Owned by
// one test function; the Installer must outlive it.
#pragma once

#include "engine/Installer.h"

#include <QString>
#include <atomic>
#include <optional>
#include <thread>

class StepThread {
public:
    using StepCall = void (Installer::*)();

    StepThread(Installer& installer, StepCall step);
    // A step still waiting (a failed test) is stopped, so that the test ends instead of hanging.
    ~StepThread();

    bool ended() const { return ended_; }
    // Waits for the step to end; its failure message, or nothing when it returned.
    std::optional<QString> join();

private:
    Installer& installer_;
    std::optional<QString> failure_;
    std::atomic<bool> ended_ { false };
    std::thread thread_;
};

// Runs the step to its end on a thread of its own and gives its failure message, if any.
std::optional<QString> runStep(Installer& installer, StepThread::StepCall step);
