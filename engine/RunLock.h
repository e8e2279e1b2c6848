// One run at a time per user: a lock file in the installer's support folder that names the
// installer holding it and the child program it runs now. Owned by the Installer; taken and
// released on the pipeline thread. The system releases the lock when the process ends, however
// it ends, so a lock whose holder is gone is simply taken over.
#pragma once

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
        std::optional<qint64> holder; // when not ok: the installer that holds the lock, if known
    };

    // Takes the lock in the folder, making the folder when it is missing. A lock file that
    // cannot be made stops no run: the steps report what is wrong with the folder.
    Taken take(const QString& folder);
    void release();

    // The group of the child program an earlier installer was running when it was killed
    // outright, if that very process still runs (its id and its start time both match), or any
    // process of its group carrying that run's mark. Read by take().
    std::optional<pid_t> leftRunning() const { return leftRunning_; }

    // Records the child program running now, or none, while the lock is held.
    void recordChild(std::optional<pid_t> child);

private:
    void write(const QByteArray& childLine);

    const QByteArray runMark_;
    int fd_ = -1;
    std::optional<pid_t> leftRunning_;
};
