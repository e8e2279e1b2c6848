/*
 * Pairs a process id with its start time, because the system can give an id to a new process once
 * the old one has ended. A failure to set up an owner aborts the test.
 */
#include "StagingOwners.h"

#include "engine/platform/Platform.h"

#include <unistd.h>

namespace {

StagingOwner ownerOf(qint64 pid)
{
    const std::optional<quint64> started = platform::processStartTime(pid_t(pid));
    if (!started)
        qFatal("no start time for process %lld", pid);
    return { pid, *started };
}

}

StagingOwner thisProcess()
{
    return ownerOf(::getpid());
}

StagingOwner endedProcess()
{
    StagingOwner owner;
    {
        // The owner is copied out before the scope ends; the destructor then kills the process and
        // waits for it.
        RunningProcess running;
        owner = running.owner();
    }
    if (platform::processStartTime(pid_t(owner.pid)))
        qFatal("process %lld still runs", owner.pid);
    return owner;
}

StagingOwner earlierProcessWithThisId()
{
    StagingOwner owner = thisProcess();
    // A start of 5000 becomes 4999 under the same id, so only the start time tells the two apart.
    owner.started -= 1;
    return owner;
}

RunningProcess::RunningProcess()
{
    process_.start(QStringLiteral("/bin/sleep"), { QStringLiteral("600") });
    if (!process_.waitForStarted())
        qFatal("could not start /bin/sleep");
    owner_ = ownerOf(process_.processId());
}

RunningProcess::~RunningProcess()
{
    process_.kill();
    process_.waitForFinished();
}

QString stagingName(const QString& kind, const StagingOwner& owner, const QString& random)
{
    // Id 42 started at 7 gives the kind followed by "42-7-Ab12Cd".
    return kind + QStringLiteral("%1-%2-").arg(owner.pid).arg(owner.started) + random;
}
