// Staging names as a run records its owner in them ("<kind><pid>-<start>-<random>"), for owners
// in each state a later run may meet: this process, another process that runs for the fixture's
// life, and processes that have ended.
#pragma once

#include <QProcess>
#include <QString>

struct StagingOwner {
    qint64 pid = 0;
    quint64 started = 0;
};

// The test's own process, which runs throughout.
StagingOwner thisProcess();

// A process that ran and has ended, and been reaped, so that its id names no process.
StagingOwner endedProcess();

// The test's own id with a start time that is not its own, as when an id is given again.
StagingOwner earlierProcessWithThisId();

// Another process (/bin/sleep) that runs for the object's life, as another user's installer would.
class RunningProcess {
public:
    RunningProcess();
    ~RunningProcess();
    RunningProcess(const RunningProcess&) = delete;
    RunningProcess& operator=(const RunningProcess&) = delete;

    StagingOwner owner() const { return owner_; }

private:
    QProcess process_;
    StagingOwner owner_;
};

// The name of a staging folder of the kind that the owner made; `random` stands for the part the
// system chose, and may carry a mark after it ("Ab12Cd-done").
QString stagingName(const QString& kind, const StagingOwner& owner, const QString& random = QStringLiteral("Ab12Cd"));
