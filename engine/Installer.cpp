#include "Installer.h"

#include "Attempt.h"
#include "ChildSet.h"
#include "GameSearch.h"
#include "ModelLink.h"
#include "Paths.h"
#include "Pipeline.h"
#include "RunHost.h"
#include "GatherFacts.h"
#include "InstallRecord.h"
#include "actions/ActionKind.h"

#include <QDir>

#include <condition_variable>
#include <thread>

namespace {

constexpr int logLimit = 4000;
constexpr int logTrim = 1000;

// The game folder the last build read, while it still is one; else the first one the search finds.
std::optional<QString> gameToUse(const Settings& settings)
{
    const std::optional<InstallRecord> record = readInstallRecord(settings.support);
    if (record && !record->game.isEmpty() && isGame(record->game))
        return record->game;
    return findGame(settings);
}

}

// The thread of one run and whether it has ended, which the model waits for a bounded time.
struct Installer::RunThread {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread thread;
};

Installer::Installer(Settings settings, QObject* parent, GameSearch search)
    : QObject(parent)
    , settings(std::move(settings))
    , link_(std::make_shared<ModelLink>(*this))
{
    const QStringList titles = stepTitles();
    for (int i = 0; i < stepCount; ++i)
        steps_.append(Step { StepId(i), titles[i], Step::State::waiting, {} });
    // The work folder the installer last used, so that the window and every action start there.
    const std::optional<InstallRecord> record = readInstallRecord(this->settings.support);
    workDir_ = record && !record->work.path.isEmpty() ? record->work.path
                                                      : joinPath(QDir::homePath(), QStringLiteral("Quorvale"));
    connect(&queue_, &ChangeQueue::lines, this, &Installer::appendLog);
    connect(&queue_, &ChangeQueue::applied, this, &Installer::changed);
    if (search == GameSearch::atOnce)
        setGameDir(gameToUse(this->settings));
}

Installer::~Installer()
{
    // Whatever still runs now hands its changes to nobody.
    link_->cut();
    if (!runThread_)
        return;
    const auto deadline = std::chrono::steady_clock::now() + ChildSet::grace + ChildSet::killWait;
    stop();
    // A child that ignores the request to end is made to, so that the run's thread ends.
    ChildSet::process().endAll();
    std::unique_lock lock(runThread_->mutex);
    if (runThread_->ended.wait_until(lock, deadline, [this] { return runThread_->done; }))
        runThread_->thread.join();
    else
        runThread_->thread.detach(); // held up in the system; it holds what it needs
}

std::optional<QString> Installer::gameDir() const
{
    return game_->folder();
}

void Installer::setWorkDir(const QString& path)
{
    workDir_ = path;
    emit changed();
}

void Installer::setGameDir(const std::optional<QString>& path)
{
    game_->choose(path);
    emit changed();
}

void Installer::searchGameLater()
{
    if (searchStarted_)
        return;
    searchStarted_ = true;
    searchingGame_ = true;
    std::thread([link = link_, before = game_->seen(), settings = settings] {
        link->endGameSearch(gameToUse(settings), before);
    }).detach();
    emit changed();
}

void Installer::endGameSearch(const std::optional<QString>& found, const GameChoice::Seen& before)
{
    searchingGame_ = false;
    if (found)
        game_->offer(*found, before);
    emit changed();
}

bool Installer::isGame(const QString& folder)
{
    return ::isGame(folder);
}

RunInputs Installer::inputs() const
{
    return { workDir_, game_, headless, installToApplications, settings };
}

void Installer::start()
{
    if (state_.running || state_.busy)
        return;
    // From here on, whatever an action still going posts is dropped.
    link_->begin();
    publish([this] {
        state_.running = true;
        state_.failure.reset();
        state_.failureHint.reset();
        state_.warning.reset();
        state_.failureLine.reset();
        state_.buildEstimate.reset();
        state_.waitingFor.reset();
        state_.finished = false;
        // The run is the update, and may leave other build files.
        state_.update.reset();
        state_.buildBytes.reset();
        state_.notice.reset();
        for (Step& step : steps_) {
            step.state = Step::State::waiting;
            step.detail.clear();
        }
    });
    stop();
    // Made here, so that a stop() from now on reaches it.
    begin(std::make_shared<RunHost>(link_, inputs()), runPipeline);
}

bool Installer::perform(Work work, std::unique_ptr<OutputSink> output, std::optional<QString> busy,
                        std::function<void()> then)
{
    if (state_.running || state_.busy)
        return false;
    link_->begin();
    if (busy) {
        // The one place busy is set; the work's last change, below, is the one place it is
        // cleared. A failure before stays no longer: this is what the user does now.
        publish([this, busy] {
            state_.busy = busy;
            state_.notice.reset();
            state_.failure.reset();
            state_.failureHint.reset();
            state_.failureLine.reset();
        });
    }
    stop();
    begin(std::make_shared<RunHost>(link_, inputs(), std::move(output)),
          [this, work = std::move(work), busy = busy.has_value(), then = std::move(then)](RunHost& host) {
              work(host);
              refreshLogFacts(host, true);
              // Handed on from the main loop, outside the model's update, once busy is clear,
              // so that what it starts (an alert, a removal) finds the model free.
              host.post([this, busy, then](RunState& state) {
                  if (busy)
                      state.busy.reset();
                  if (then)
                      QMetaObject::invokeMethod(this, then, Qt::QueuedConnection);
              });
          });
    return true;
}

bool Installer::perform(const ActionKind& action)
{
    return perform(
        [&action](RunHost& host) {
            ActionEnd end;
            if (const std::optional<Failed> failure = attempt([&] { end = action.work(host, true); })) {
                host.post([message = failure->message](RunState& state) { state.notice = message; });
                return;
            }
            if (end.shown)
                end.shown(host);
            host.post([notice = QStringList { end.lastLine } + end.notes](RunState& state) {
                state.notice = notice.join(QLatin1Char('\n'));
            });
        },
        {}, action.busyText());
}

void Installer::publish(std::function<void()> change)
{
    queue_.post(std::move(change));
    queue_.flush();
}

void Installer::begin(std::shared_ptr<RunHost> host, Work work)
{
    std::shared_ptr<RunThread> before = std::exchange(runThread_, std::make_shared<RunThread>());
    runThread_->thread = std::thread([host = std::move(host), work = std::move(work), before = std::move(before),
                                      ending = runThread_]() mutable {
        // The work before has posted its ending, or was stopped: it ends soon, and lets go of
        // the run lock as it does.
        if (before && before->thread.joinable())
            before->thread.join();
        before.reset();
        work(*host);
        host.reset();
        std::lock_guard lock(ending->mutex);
        ending->done = true;
        ending->ended.notify_all();
    });
}

void Installer::stop()
{
    link_->stopRun();
}

void Installer::appendLog(const QStringList& lines)
{
    int added = 0;
    for (const QString& line : lines) {
        log_.append(line);
        ++added;
        if (log_.size() > logLimit) {
            emit logAppended(added);
            added = 0;
            log_.remove(0, logTrim);
            emit logDropped(logTrim);
        }
    }
    if (added > 0)
        emit logAppended(added);
}
