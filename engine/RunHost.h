// What every step of one run receives: the run's inputs, copied when it started, and the calls
// through which it reports (set, say, post), runs child programs (run, ok, fetch) and waits
// (pause). Made on the main thread, used on the run's own thread; stop() from any thread. It
// reaches the model only through the model's link, so it may outlive the model.
#pragma once

#include "ExitStatus.h"
#include "Failed.h"
#include "FailureHints.h"
#include "OutputSink.h"
#include "RecentLines.h"
#include "RunInputs.h"
#include "RunLock.h"
#include "RunState.h"
#include "Runner.h"
#include "Step.h"

#include <QProcessEnvironment>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class ModelLink;

class RunHost {
public:
    // Its words go to the output given, else printed (headless) or to the model's log.
    RunHost(std::shared_ptr<ModelLink> model, RunInputs inputs, std::unique_ptr<OutputSink> output = {});
    ~RunHost();
    RunHost(const RunHost&) = delete;
    RunHost& operator=(const RunHost&) = delete;

    const RunInputs& inputs() const { return inputs_; }
    const Settings& settings() const { return inputs_.settings; }
    bool headless() const { return inputs_.headless; }
    const QString& workDir() const { return inputs_.workDir; }

    // The game folder as the player leaves it, read live: the window's picker may change it
    // while the run goes on, so a step that needs it asks here when it needs it. Any thread.
    std::optional<QString> gameDir() const { return inputs_.game->folder(); }
    // The game step's search: what it found is taken, and shown by the model with the run's
    // other changes, unless the player chose a folder since `before`. Whether it was taken.
    bool offerGame(const QString& found, const GameChoice::Seen& before);
    // The folder the game step settled on and its row shows, for the build to compare with the
    // folder it reads. Run thread.
    void settleGame(const QString& folder) { settledGame_ = folder; }
    const std::optional<QString>& settledGame() const { return settledGame_; }

    // A row's new state: printed in the headless mode, and published. A row set running begins
    // a part of the run (a step, a part of one, a phase of the build) whose own lines alone
    // explain a failure.
    void set(StepId step, Step::State state, const QString& detail = {});
    // The state a row was last set to in this run.
    Step::State state(StepId step) const;
    // Ends the step: its row turns failed with an empty detail, and the run ends with the failure.
    [[noreturn]] void fail(StepId step, const Failed& failure);
    void say(const QString& line);
    // Something the user should know even when the run goes through: published at once, and
    // repeated as the line before a successful ending.
    void warn(const QString& warning);
    // An edit of the run's published fields, applied on the main thread after every one before.
    void post(std::function<void(RunState&)> change);

    ExitStatus run(const QString& program, const QStringList& arguments,
                   const std::optional<QString>& cwd = std::nullopt, const Runner::LineHandler& onLines = {},
                   const Runner::LineFilter& rowLines = {});
    bool ok(const QString& program, const QStringList& arguments);
    // The lines a program printed, kept out of the log; nothing when it failed.
    std::optional<QStringList> read(const QString& program, const QStringList& arguments);
    // Downloads the address to the file and checks its SHA-256; otherwise removes the file and
    // throws Failed, naming the download as the user knows it ("CMake").
    void fetch(const QString& what, const QString& address, const QString& sha, const QString& to);
    QProcessEnvironment env() const { return environment_; }

    // Sleeps on the pipeline thread; false when stop() ended the wait.
    bool pause(std::chrono::milliseconds duration);
    void stop();
    bool stopping() const { return stopping_; }

    // What the volume holding the path, or its nearest existing folder, has free; empty when it cannot say.
    std::optional<double> freeGB(const QString& path) const;

    // The one-run-at-a-time lock, held from the pipeline's start to its end.
    RunLock& lock() { return lock_; }
    // What the user can do about the failure, read from it and from the failing part's last lines.
    Explanation explain(const Failed& failure) const;
    // The run is over: publishes its ending and hands it to the output (in the headless mode,
    // the last line and the process's end).
    void finish(const std::optional<Failed>& failure);

private:
    const RunInputs inputs_;
    const std::shared_ptr<ModelLink> model_;
    // The start this host belongs to; the model drops its changes once another has begun.
    const int generation_;
    const QStringList titles_;
    // Every child of this run carries it in its environment, so that a later run can tell what
    // is left of this one from any other program.
    const QString mark_;
    const QProcessEnvironment environment_;
    std::unique_ptr<OutputSink> output_;
    RecentLines recent_;
    RunLock lock_;
    Runner runner_;
    std::optional<QString> settledGame_;
    std::optional<QString> warning_;
    mutable std::mutex rowsMutex_;
    std::array<Step::State, stepCount> rows_ {};

    std::atomic<bool> stopping_ { false };
    std::mutex waitMutex_;
    std::condition_variable waitWake_;
};

// The environment of every child program: the user's own, with the private tools first on PATH
// and Python kept to the private environment.
QProcessEnvironment childEnvironment(const Settings& settings);
// The installer's own git calls get the children's environment without the user's git settings,
// prompts or repository variables, and with ssh's stall limit.
QProcessEnvironment gitEnvironment(const QProcessEnvironment& children, const Settings& settings);
