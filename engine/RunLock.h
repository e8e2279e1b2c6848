// One run at a time per user: a lock file in the installer's support folder that names the
// installer holding it and the child program it runs now. Owned by a run host; taken and
// released on its thread. The system releases the lock when the process ends, however
// it ends, so a lock whose holder is gone is simply taken over. A lock file that cannot be
// used is never taken for a free one.
#pragma once

#include "LockActivity.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <sys/types.h>

class RunLock {
public:
    // The mark is the entry every child of the run has in its environment ("NAME=value"), by
    // which a later run knows what is left of this one.
    explicit RunLock(QByteArray runMark = {});
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;
    ~RunLock();

    struct Taken {
        bool ok = false;
        // Held by another run: the installer that holds the lock, if the lock names it, and what
        // it is doing (a run when the lock does not say).
        std::optional<qint64> holder;
        LockActivity holderDoes = LockActivity::run;
        // The lock could not be made, opened or locked: the system's reason, and the other user
        // whose the lock file or its folder is when that is what keeps it closed.
        std::optional<QString> unusable;
        std::optional<QString> owner;
    };

    // The lock file in the folder.
    static QString fileIn(const QString& folder);

    // Takes the lock in the folder, making the folder when it is missing, and names in it what
    // this installer does while it holds it.
    Taken take(const QString& folder, LockActivity doing = LockActivity::run);
    // Lets go of the lock, clearing it, except for what it still names of an earlier run.
    void release();
    bool held() const { return fd_ >= 0; }

    // The group of the child program an earlier installer was running when it was killed
    // outright, if that very process still runs (its id and its start time both match), or any
    // process of its group carrying that run's mark. Read by take(), and named by the lock (that
    // run's mark and child lines, kept as they were) until leftEnded(), so that a run ended
    // while it ends that group leaves it to the next one.
    std::optional<pid_t> leftRunning() const { return leftRunning_; }
    void leftEnded();

    // Records the child program running now, or none, while the lock is held.
    void recordChild(std::optional<pid_t> child);

private:
    // Writes the holder's lines (its id, and what it does) and then the lines given.
    void write(const QByteArray& lines);
    // This run's mark line, then the child line given.
    QByteArray ownLines(const QByteArray& childLine) const;

    const QByteArray runMark_;
    LockActivity doing_ = LockActivity::run;
    int fd_ = -1;
    std::optional<pid_t> leftRunning_;
    // What the lock names of the earlier run while its group is being ended.
    QByteArray leftLines_;
};
