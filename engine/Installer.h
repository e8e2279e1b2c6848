// The one model of the program: what the window shows, and start() to begin a run. Lives on the
// main thread for the life of the process. Published fields change only there, and changed()
// follows every change; a run hands its changes over through a ModelLink, which keeps them in
// the order they were made.
#pragma once

#include "ChangeQueue.h"
#include "Failed.h"
#include "GameChoice.h"
#include "OutputSink.h"
#include "RunInputs.h"
#include "RunState.h"
#include "Settings.h"
#include "Step.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

struct ActionKind;
class ModelLink;
class RunHost;

class Installer : public QObject {
    Q_OBJECT

public:
    using Failed = ::Failed;

    // When the game folder is first looked for: as the model is made, or later: on a thread of
    // its own once searchGameLater() is called (the window, so that it is up before the search
    // lists folders the system may ask the user about, or a volume that is slow), or by the game
    // step when it finds no game folder given (a headless run).
    enum class GameSearch { atOnce, later };

    explicit Installer(Settings settings = {}, QObject* parent = nullptr, GameSearch search = GameSearch::atOnce);
    // Stops a run still going, ends its children and waits for it a grace time at most: a run
    // held up by a volume that no longer answers is left to the process's end.
    ~Installer() override;

    // Published fields: read and written on the main thread only.
    const QList<Step>& steps() const { return steps_; }
    const QStringList& log() const { return log_; }
    bool running() const { return state_.running; }
    bool finished() const { return state_.finished; }
    const std::optional<QString>& failure() const { return state_.failure; }
    const std::optional<QString>& warning() const { return state_.warning; }
    const std::optional<QString>& failureHint() const { return state_.failureHint; }
    const std::optional<int>& failureLine() const { return state_.failureLine; }
    bool needGame() const { return state_.needGame; }
    const std::optional<QString>& waitingFor() const { return state_.waitingFor; }
    QString workDir() const { return workDir_; }
    std::optional<QString> gameDir() const;
    const std::optional<QString>& installedApp() const { return state_.installedApp; }
    double buildPart() const { return state_.buildPart; }
    const std::optional<BuildEstimate>& buildEstimate() const { return state_.buildEstimate; }
    const std::optional<UpdateNews>& update() const { return state_.update; }
    const std::optional<KeptBuild>& previousBuild() const { return state_.previousBuild; }
    const std::optional<qint64>& buildBytes() const { return state_.buildBytes; }
    bool busy() const { return state_.busy.has_value(); }
    const std::optional<QString>& busyText() const { return state_.busy; }
    const std::optional<QString>& notice() const { return state_.notice; }
    const LogFacts& logFacts() const { return state_.facts; }

    // The game folder is shared with a run, which reads it as the player leaves it; setting it
    // is the player's choice, which no search overwrites. Both setters announce the change.
    void setWorkDir(const QString& path);
    void setGameDir(const std::optional<QString>& path);

    // Looks for the game folder on a thread of its own, once. What it finds is taken on the
    // main thread, unless a game folder was set meanwhile (by the user or by a run's search) or
    // the model is gone. Nothing waits for the search.
    void searchGameLater();
    // From searchGameLater() until the search has ended, found or not.
    bool searchingGame() const { return searchingGame_; }

    // Plain fields, set before a run starts; a run works with copies.
    bool headless = false;
    bool installToApplications = true;
    Settings settings;

    // Starts a run on a thread of its own, unless a run or a busy action is going on; a quiet
    // action going on (the update check) is stopped, and the run waits for its end. Main thread.
    void start();

    // Work besides a run (the update check, freeing the build's room, a removal) on the run's
    // thread, with a run host of its own whose words go to the output given (else where a run's
    // go). Like start(), it stops a quiet action going on and waits for its end, and does
    // nothing while a run or a busy action goes on. A busy one, given the text the window shows
    // meanwhile, shows as busy() until it ends, and clears what a failed run left on screen. The
    // work must not throw; the facts for the log's header are gathered after it; `then` runs on
    // the main thread once all of it is published (never, when a later start or action came
    // first). Main thread.
    using Work = std::function<void(RunHost&)>;
    bool perform(Work work, std::unique_ptr<OutputSink> output = {}, std::optional<QString> busy = {},
                 std::function<void()> then = {});
    // An action the player went ahead with: busy meanwhile, then its last line (or why it
    // failed) as the notice, and the model as the action leaves it.
    bool perform(const ActionKind& action);
    // Ends the running run's child program and everything it started, starts no new child of
    // it, and wakes its waits, so that it ends at once. Main thread.
    void stop();

    static bool isGame(const QString& folder);

signals:
    void changed();
    void logAppended(int count); // lines added at the end
    void logDropped(int count);  // oldest lines removed from the front

private:
    friend class ModelLink;

    // What a run or an action started now works with.
    RunInputs inputs() const;

    void appendLog(const QStringList& lines);
    // The model's own changes (a start's reset) go through the queue too, after everything
    // queued before them, and are applied at once.
    void publish(std::function<void()> change);
    void endGameSearch(const std::optional<QString>& found, const GameChoice::Seen& before);
    // Starts the work on a new thread once the work before it has ended.
    void begin(std::shared_ptr<RunHost> host, Work work);

    QList<Step> steps_;
    QStringList log_;
    RunState state_;
    QString workDir_;
    const std::shared_ptr<GameChoice> game_ = std::make_shared<GameChoice>();
    bool searchStarted_ = false;
    bool searchingGame_ = false;

    ChangeQueue queue_;
    std::shared_ptr<ModelLink> link_;
    // The thread of the run going on, or of the last one; it may outlive the model.
    struct RunThread;
    std::shared_ptr<RunThread> runThread_;
};
