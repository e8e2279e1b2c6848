// The hand-over of a run's changes to the main thread: log lines and edits of the model, kept in
// the order they were queued. Queued from any thread; applied on the thread the queue lives on
// (the main thread), in slices that leave the event loop time to draw and take input.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>

class ChangeQueue : public QObject {
    Q_OBJECT

public:
    explicit ChangeQueue(QObject* parent = nullptr);

    void post(std::function<void()> change);
    void postLines(const QStringList& lines);
    // Applies everything queued now, at once; on the main thread. Within a turn that applies
    // changes already, it leaves them to that turn, which applies them in order.
    void flush();

signals:
    // Log lines, in order with the changes around them.
    void lines(const QStringList& lines);
    // One per turn that applied anything, however many changes it applied.
    void applied();

private:
    struct Change {
        std::optional<QString> logLine;
        std::function<void()> apply;
    };
    void scheduleDrain(); // with mutex_ held
    void drain() { apply(true); }
    void apply(bool budgeted);

    std::mutex mutex_;
    std::deque<Change> queue_;
    bool drainScheduled_ = false;
    bool applying_ = false; // main thread
    QTimer drainLater_;
};
