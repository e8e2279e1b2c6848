#include "Installer.h"

#include "ChildProcess.h"
#include "Language.h"
#include "Paths.h"

#include <QDir>
#include <QElapsedTimer>

namespace {

constexpr int logLimit = 4000;
constexpr int logTrim = 1000;

// How long one turn of the main thread may spend applying queued changes before it lets
// the event loop draw and take input again.
constexpr qint64 drainBudgetMs = 8;

QStringList stepTitles()
{
    return {
        L("เครื่องมือของ Apple (Command Line Tools)", "Apple's Command Line Tools"),
        QStringLiteral("Rosetta 2"),
        L("เครื่องมือ build (cmake, ninja, Python)", "Build tools (cmake, ninja, Python)"),
        L("ไฟล์เกม VORNHOLM ของคุณ", "Your VORNHOLM files"),
        L("ซอร์สโค้ด Quorvale", "Quorvale's source code"),
        L("แปลงโค้ดเกมและ build แอป (20–40 นาที)", "Translate the game's code and build the app (20–40 min)"),
        L("ติดตั้งลงในโฟลเดอร์ Applications", "Install into Applications"),
    };
}

}

Installer::Installer(Settings settings, QObject* parent, GameSearch search)
    : QObject(parent)
    , settings(std::move(settings))
    , titles_(stepTitles())
{
    drainLater_.setSingleShot(true);
    drainLater_.setInterval(0);
    connect(&drainLater_, &QTimer::timeout, this, &Installer::drain);
    for (int i = 0; i < titles_.size(); ++i)
        steps_.append(Step { i, titles_[i], Step::State::waiting, {} });
    workDir_ = joinPath(QDir::homePath(), QStringLiteral("Quorvale"));
    if (search == GameSearch::atOnce)
        setGameDir(findGame(this->settings));
}

Installer::~Installer()
{
    stop();
    // A child that ignores the request to end is made to, so that the run's thread ends.
    endChildren();
    if (pipelineThread_.joinable())
        pipelineThread_.join();
    if (gameSearchAbandoned_)
        *gameSearchAbandoned_ = true;
}

QString Installer::workDir() const
{
    std::lock_guard lock(foldersMutex_);
    return workDir_;
}

std::optional<QString> Installer::gameDir() const
{
    std::lock_guard lock(foldersMutex_);
    return gameDir_;
}

void Installer::setWorkDir(const QString& path)
{
    {
        std::lock_guard lock(foldersMutex_);
        workDir_ = path;
    }
    emit changed();
}

void Installer::setGameDir(const std::optional<QString>& path)
{
    {
        std::lock_guard lock(foldersMutex_);
        gameDir_ = path;
        ++gameDirSets_;
    }
    if (QThread::currentThread() == thread())
        emit changed();
    else
        post([] {});
}

QString Installer::support() const
{
    return settings.support;
}

QString Installer::tools() const
{
    return joinPath(support(), QStringLiteral("tools"));
}

QString Installer::venv() const
{
    return joinPath(tools(), QStringLiteral("venv"));
}

void Installer::post(std::function<void()> change)
{
    enqueue(std::nullopt, std::move(change));
}

void Installer::postLine(const QString& line)
{
    enqueue(line, {});
}

void Installer::enqueue(std::optional<QString> line, std::function<void()> change)
{
    std::lock_guard lock(queueMutex_);
    queue_.push_back(Change { std::move(line), std::move(change) });
    scheduleDrain();
}

void Installer::scheduleDrain()
{
    // One pending drain at a time: a fast child would otherwise post one per line, and the event
    // loop sends all posted calls in one go before it draws again.
    if (drainScheduled_)
        return;
    drainScheduled_ = true;
    QMetaObject::invokeMethod(this, &Installer::drain, Qt::QueuedConnection);
}

void Installer::drain()
{
    QElapsedTimer turn;
    turn.start();
    bool changedAny = false;
    for (;;) {
        std::deque<Change> slice;
        {
            std::lock_guard lock(queueMutex_);
            if (queue_.empty()) {
                drainScheduled_ = false;
                break;
            }
            if (turn.elapsed() >= drainBudgetMs) {
                // A timer rather than a posted call, so that the event loop draws and takes
                // input before the next slice.
                drainLater_.start();
                break;
            }
            // A bounded slice, so that a flood of lines neither holds the lock nor the turn for long.
            const size_t take = std::min<size_t>(queue_.size(), 512);
            slice.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.begin() + take));
            queue_.erase(queue_.begin(), queue_.begin() + take);
        }
        QStringList lines;
        for (Change& change : slice) {
            if (change.logLine) {
                lines.append(std::move(*change.logLine));
                continue;
            }
            if (!lines.isEmpty()) {
                appendLog(lines);
                lines.clear();
            }
            change.apply();
        }
        if (!lines.isEmpty())
            appendLog(lines);
        changedAny = true;
    }
    // One announcement per turn: observers redraw once however many changes it applied.
    if (changedAny)
        emit changed();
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

void Installer::stop()
{
    {
        std::lock_guard lock(waitMutex_);
        stopping_ = true;
    }
    waitWake_.notify_all();
    terminateChildren();
}

bool Installer::pause(std::chrono::milliseconds duration)
{
    std::unique_lock lock(waitMutex_);
    waitWake_.wait_for(lock, duration, [this] { return stopping_.load(); });
    return !stopping_;
}

Installer::Failed Installer::stopped()
{
    return Failed { L("การติดตั้งถูกหยุด", "The install was stopped") };
}
