/*
 * Wraps the real git in a script that adds a blocking filter, and uses the process id the filter
 * writes as the sign that git is stuck.
 */
#include "StallingGit.h"

#include "support/FakeProgram.h"
#include "support/Processes.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <unistd.h>

// The single quotes keep the wrapper from expanding $PPID. The shell that git starts for the
// filter expands it, to the id of its parent git.
StallingGit::StallingGit(const QString& folder)
    : pidFile_(folder + "/stalled-git.pid")
    , program_(writeProgram(folder, "stalling-git",
                            "export GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=filter.stall.smudge\n"
                            "export GIT_CONFIG_VALUE_0='echo $PPID > \"" + pidFile_ + "\"; exec sleep 600'\n"
                            "exec /usr/bin/git \"$@\""))
{
}

bool StallingGit::waitUntilStalled() const
{
    QDeadlineTimer deadline(30000);
    while (pidsIn(pidFile_).isEmpty()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

void StallingGit::signalGroup(int signal) const
{
    const QList<qint64> pids = pidsIn(pidFile_);
    // A group of -1 means no id or no such process. It must not reach kill, where -1 addresses
    // every process the user may signal.
    const pid_t group = pids.isEmpty() ? -1 : ::getpgid(pid_t(pids.first()));
    if (group > 1)
        ::kill(-group, signal);
}

bool StallingGit::interruptClone(const QString& repo, const QString& destination, int signal) const
{
    // An id left from an earlier stall would end the wait at once.
    QFile::remove(pidFile_);
    QProcess clone;
    // The new session gives the clone its own process group, so the signal does not hit the test.
    clone.setChildProcessModifier([] { ::setsid(); });
    clone.start(program_, { "clone", "--depth", "1", "-q", "--", repo, destination });
    const bool stalled = waitUntilStalled();
    if (stalled)
        signalGroup(signal);
    else
        clone.kill();
    clone.waitForFinished(30000);
    return stalled;
}
