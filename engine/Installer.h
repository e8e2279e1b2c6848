// The one model of the program: what the window shows and what the pipeline's steps need.
// Lives on the main thread for the life of the process. Published fields change only there,
// and changed() follows every change; the pipeline thread hands its changes over through
// post(), which keeps them in the order they were made.
#pragma once

#include "PhaseTimes.h"
#include "RecentLines.h"
#include "RunLock.h"
#include "Settings.h"
#include "Step.h"

#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class Installer : public QObject {
    Q_OBJECT

public:
    // Thrown by a step to end the run; the message is already in the interface language.
    struct Failed {
        QString message;
    };

    using LineHandler = std::function<void(const QString& line)>;
    // A quick look at a line's raw bytes, valid UTF-8 without colour codes: false when the
    // line cannot matter to the handler, which then neither gets it nor has it decoded.
    using LineFilter = std::function<bool(QByteArrayView line)>;

    // When the game folder is first looked for: as the model is made, or on a thread of its own
    // once searchGameLater() is called. The window takes the latter, so that it is up before
    // the search lists folders the system may ask the user about, or a volume that is slow.
    enum class GameSearch { atOnce, later };

    explicit Installer(Settings settings = {}, QObject* parent = nullptr, GameSearch search = GameSearch::atOnce);
    ~Installer() override;

    // Published fields: read and written on the main thread only.
    const QList<Step>& steps() const { return steps_; }
    const QStringList& log() const { return log_; }
    bool running() const { return running_; }
    bool finished() const { return finished_; }
    const std::optional<QString>& failure() const { return failure_; }
    // What the user can do about the failure, when its signs are known.
    const std::optional<QString>& failureHint() const { return failureHint_; }
    bool needGame() const { return needGame_; }
    QString workDir() const;
    std::optional<QString> gameDir() const;
    const std::optional<QString>& installedApp() const { return installedApp_; }
    double buildPart() const { return buildPart_; }
    // When the running build should end, from the phase times of the last build of its kind.
    const std::optional<BuildClock::time_point>& buildEnds() const { return buildEnds_; }

    // The two folders are also read by the pipeline thread (the game step waits for the
    // user's choice), so they are handed over under a lock; the setters announce the change.
    void setWorkDir(const QString& path);
    void setGameDir(const std::optional<QString>& path);

    // Looks for the game folder on a thread of its own, once. What it finds is taken on the
    // main thread, unless a game folder was set meanwhile (by the user or by a run) or the
    // model is gone. Nothing waits for the search: one held up by a volume that no longer
    // answers never holds up quitting.
    void searchGameLater();

    // Plain fields, set before the run starts and only read while it runs.
    bool headless = false;
    bool installToApplications = true;
    Settings settings;

    // The installer's own folder (settings.support) and the private tools inside it.
    QString support() const;
    QString tools() const;
    QString venv() const;

    // Pipeline: start() on the main thread; set, say and ok from any other thread.
    void start();
    void set(int index, Step::State state, const QString& detail = {});
    void say(const QString& line);
    bool ok(const QString& program, const QStringList& arguments);

    // Ends the running child program and everything it started, starts no new child, and
    // wakes every wait, so that the run ends at once. For quitting; the process goes next.
    void stop();

    // Child programs, started by absolute path with env(); output streams into the log. The
    // handler sees each line it may want as it arrives, after every line before it was logged.
    int run(const QString& program, const QStringList& arguments,
            const std::optional<QString>& cwd = std::nullopt, const LineHandler& onLines = {},
            const LineFilter& mayMatter = {});
    QProcessEnvironment env() const;

    void fetch(const QString& address, const QString& sha, const QString& to);

    // The seven steps, in pipeline order. Each returns or throws.
    void commandLineTools();
    void rosetta();
    void buildTools();
    void game();
    void source();
    void build();
    void install();

    static bool isGame(const QString& folder);
    static std::optional<QString> findGame(const Settings& settings = {});
    double freeGB(const QString& path) const;

signals:
    void changed();
    void logAppended(int count); // lines added at the end
    void logDropped(int count);  // oldest lines removed from the front

private:
    // Tests of the window put the model into a run state without running the pipeline.
    friend struct InstallerProbe;

    // Queues a change for the main thread, after every change queued before it.
    void post(std::function<void()> change);
    void postLines(const QStringList& lines); // for the window
    void postLine(const QString& line);
    void enqueue(std::optional<QString> line, std::function<void()> change);
    void scheduleDrain(); // with queueMutex_ held
    void drain();
    void appendLog(const QStringList& lines);

    // Sleeps on the pipeline thread; false when stop() ended the wait.
    bool pause(std::chrono::milliseconds duration);
    // What a step throws when stop() ended its wait.
    static Failed stopped();
    bool stopping() const { return stopping_; }

    void pipeline();
    // The seven steps; the failure's message if one of them threw.
    std::optional<QString> runSteps();
    void succeed();
    void fail(const QString& message);
    // The build's expected end, published for the window.
    void expectBuildEnd(BuildClock::time_point end);

    QList<Step> steps_;
    QStringList titles_; // unchanging copy for the pipeline thread
    QStringList log_;
    bool running_ = false;
    bool finished_ = false;
    std::optional<QString> failure_;
    std::optional<QString> failureHint_;
    bool needGame_ = false;
    mutable std::mutex foldersMutex_;
    QString workDir_;
    std::optional<QString> gameDir_;
    int gameDirSets_ = 0; // under foldersMutex_: tells a later search whether it came too late
    // Set once a later search has started; marked when the model goes, so that a search still
    // under way then drops what it finds.
    std::shared_ptr<bool> gameSearchAbandoned_;
    std::optional<QString> installedApp_;
    double buildPart_ = 0;
    std::optional<BuildClock::time_point> buildEnds_;
    RecentLines recent_; // this run's last lines, in both modes

    std::thread pipelineThread_;
    RunLock runLock_; // held by the pipeline thread while a run goes on
    std::atomic<bool> stopping_ { false };
    std::mutex waitMutex_;
    std::condition_variable waitWake_;

    struct Change {
        std::optional<QString> logLine;
        std::function<void()> apply;
    };
    std::mutex queueMutex_;
    std::deque<Change> queue_;
    bool drainScheduled_ = false;
    QTimer drainLater_;
};
