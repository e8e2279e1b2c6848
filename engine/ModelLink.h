// How work off the main thread reaches the model: a run's changes and log lines, the later game
// search's find, the game folder the game step waits for. The model's destructor cuts the link
// under its lock, so whatever outlives the model (a run held up by a dead volume, a search)
// hands its changes to nobody. Any thread.
#pragma once

#include "RunState.h"
#include "Step.h"

#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>

class Installer;
class RunHost;

class ModelLink {
public:
    explicit ModelLink(Installer& model);

    // Edits of the run's published fields, applied on the main thread after everything before.
    void post(std::function<void(RunState&)> change);
    void setStep(const Step& step);
    void postLines(const QStringList& lines);

    // The model's game folder now, and the game step's own find; nothing once the model is gone.
    std::optional<QString> gameDir() const;
    void setGameDir(const std::optional<QString>& folder);
    // The end of a later search, with its find, which is taken unless the folder was set after
    // the search began.
    void offerGameDir(const std::optional<QString>& folder, int setsBefore);

    void cut();

    // The run that reports here now, which stopRun() stops; one at a time.
    void attach(RunHost* run);
    void detach(RunHost* run);
    void stopRun();

private:
    mutable std::mutex mutex_;
    Installer* model_;
    std::mutex runMutex_;
    RunHost* run_ = nullptr;
};
