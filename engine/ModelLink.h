// How work off the main thread reaches the model: a run's changes and log lines, the later game
// search's find. The model's destructor cuts the link
// under its lock, so whatever outlives the model (a run held up by a dead volume, a search)
// hands its changes to nobody. Any thread.
#pragma once

#include "GameChoice.h"
#include "RunState.h"
#include "Step.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

class Installer;
class RunHost;

class ModelLink {
public:
    explicit ModelLink(Installer& model);

    // Each start of a run or of an action begins a generation of its own, and its run host keeps
    // the number. A change posted by an older one (an update check that a run stopped) is
    // dropped as it reaches the main thread, so that it never lands on the newer one's state.
    // begin() on the main thread; generation() any thread.
    int begin();
    int generation() const { return generation_; }

    // Edits of the run's published fields, applied on the main thread after everything before,
    // unless the generation that posted them has been superseded by then.
    void post(int generation, std::function<void(RunState&)> change);
    void setStep(int generation, const Step& step);
    void postLines(const QStringList& lines);

    // The end of a later search, with its find, taken on the main thread unless the folder was
    // set after the search began.
    void endGameSearch(const std::optional<QString>& found, const GameChoice::Seen& before);

    void cut();

    // The run that reports here now, which stopRun() stops; one at a time.
    void attach(RunHost* run);
    void detach(RunHost* run);
    void stopRun();

private:
    mutable std::mutex mutex_;
    Installer* model_;
    std::atomic<int> generation_ { 0 };
    std::mutex runMutex_;
    RunHost* run_ = nullptr;
};
