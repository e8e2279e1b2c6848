#include "ChangeQueue.h"

#include <QElapsedTimer>

namespace {

// How long one turn of the main thread may spend applying queued changes before it lets
// the event loop draw and take input again.
constexpr qint64 drainBudgetMs = 8;

// A bounded slice, so that a flood of lines neither holds the lock nor the turn for long.
constexpr size_t sliceSize = 512;

}

ChangeQueue::ChangeQueue(QObject* parent)
    : QObject(parent)
{
    drainLater_.setSingleShot(true);
    drainLater_.setInterval(0);
    connect(&drainLater_, &QTimer::timeout, this, &ChangeQueue::drain);
}

void ChangeQueue::post(std::function<void()> change)
{
    std::lock_guard lock(mutex_);
    queue_.push_back(Change { std::nullopt, std::move(change) });
    scheduleDrain();
}

void ChangeQueue::postLines(const QStringList& lines)
{
    std::lock_guard lock(mutex_);
    for (const QString& line : lines)
        queue_.push_back(Change { line, {} });
    scheduleDrain();
}

void ChangeQueue::scheduleDrain()
{
    // One pending drain at a time: a fast child would otherwise post one per line, and the event
    // loop sends all posted calls in one go before it draws again.
    if (drainScheduled_)
        return;
    drainScheduled_ = true;
    QMetaObject::invokeMethod(this, &ChangeQueue::drain, Qt::QueuedConnection);
}

void ChangeQueue::flush()
{
    if (!applying_)
        apply(false);
}

void ChangeQueue::apply(bool budgeted)
{
    applying_ = true;
    QElapsedTimer turn;
    turn.start();
    bool appliedAny = false;
    for (;;) {
        std::deque<Change> slice;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) {
                drainScheduled_ = false;
                break;
            }
            if (budgeted && turn.elapsed() >= drainBudgetMs) {
                // A timer rather than a posted call, so that the event loop draws and takes
                // input before the next slice.
                drainLater_.start();
                break;
            }
            const size_t take = std::min(queue_.size(), sliceSize);
            slice.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.begin() + take));
            queue_.erase(queue_.begin(), queue_.begin() + take);
        }
        QStringList pending;
        for (Change& change : slice) {
            if (change.logLine) {
                pending.append(std::move(*change.logLine));
                continue;
            }
            if (!pending.isEmpty()) {
                emit lines(pending);
                pending.clear();
            }
            change.apply();
        }
        if (!pending.isEmpty())
            emit lines(pending);
        appliedAny = true;
    }
    applying_ = false;
    if (appliedAny)
        emit applied();
}
