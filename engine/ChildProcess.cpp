#include "ChildProcess.h"

#include "ChildSet.h"
#include "platform/Platform.h"
#include "platform/Spawn.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::vector<QByteArray> toBytes(const QStringList& strings)
{
    std::vector<QByteArray> bytes;
    bytes.reserve(size_t(strings.size()));
    for (const QString& s : strings)
        bytes.push_back(s.toUtf8());
    return bytes;
}

std::vector<char*> pointers(std::vector<QByteArray>& bytes)
{
    std::vector<char*> list;
    for (QByteArray& b : bytes)
        list.push_back(b.data());
    list.push_back(nullptr);
    return list;
}

// A pipe whose ends are closed in every other program this process starts.
bool makePipe(int ends[2])
{
    return platform::makeOutputPipe(ends);
}

QString describe(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

}

std::optional<ChildProcess> ChildProcess::start(const ChildSpec& spec, QString& error)
{
    if (ChildSet::process().refusing()) {
        error = describe(ECANCELED);
        return std::nullopt;
    }
    int ends[2] = { -1, -1 };
    if (spec.captureOutput && !makePipe(ends)) {
        error = describe(errno);
        return std::nullopt;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!spec.inheritInput)
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (spec.captureOutput) {
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    const QByteArray cwd = spec.cwd ? spec.cwd->toUtf8() : QByteArray();
    if (spec.cwd)
        posix_spawn_file_actions_addchdir_np(&actions, cwd.constData());

    // A session of its own, which is also a group of its own, and the default handling of the
    // signals that end programs, even where this process ignores or blocks one of them (both
    // survive the program change).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t endingSignals;
    sigemptyset(&endingSignals);
    for (int signal : { SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGTERM })
        sigaddset(&endingSignals, signal);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &endingSignals);
    posix_spawnattr_setsigmask(&attributes, &none);
    // A new group (0), where the system's flags ask for a group instead of a session.
    posix_spawnattr_setpgroup(&attributes, 0);
    const short session = platform::sessionFlags(actions, spec.inheritInput);
    posix_spawnattr_setflags(&attributes, session | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    const QByteArray program = spec.program.toUtf8();
    std::vector<QByteArray> argumentBytes = toBytes(QStringList(spec.program) + spec.arguments);
    std::vector<QByteArray> environmentBytes = toBytes(spec.environment);
    std::vector<char*> argv = pointers(argumentBytes);
    std::vector<char*> envp = pointers(environmentBytes);

    pid_t pid = -1;
    const int failed = posix_spawn(&pid, program.constData(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spec.captureOutput)
        ::close(ends[1]);
    if (failed != 0) {
        if (spec.captureOutput)
            ::close(ends[0]);
        error = describe(failed);
        return std::nullopt;
    }
    // The process began to end between the test above and the start: the set kills this child.
    ChildSet::process().add(pid);
    return ChildProcess(pid, ends[0]);
}

ChildProcess::ChildProcess(pid_t pid, int output)
    : pid_(pid)
    , output_(output)
{
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1))
    , output_(std::exchange(other.output_, -1))
{
}

ChildProcess::~ChildProcess()
{
    if (output_ >= 0)
        ::close(output_);
    if (pid_ > 0)
        wait();
}

// Whether the child has ended, without reaping it (WNOHANG in options: without waiting). Only an
// ending counts: the Mac's waitid has been seen to report a child that was merely stopped, or
// continued, even when asked for endings alone; such a report is taken and passed over.
static bool endingReported(pid_t pid, int options)
{
    for (;;) {
        siginfo_t info {};
        if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT | options) != 0) {
            if (errno == EINTR)
                continue;
            return true;
        }
        if (info.si_pid != pid)
            return false;
        if (info.si_code == CLD_EXITED || info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED)
            return true;
        siginfo_t passed {};
        ::waitid(P_PID, id_t(pid), &passed, WSTOPPED | WCONTINUED | WNOHANG);
    }
}

bool ChildProcess::hasExited() const
{
    return endingReported(pid_, WNOHANG);
}

ExitStatus ChildProcess::wait()
{
    // Wait without reaping first: until the child is reaped its id cannot be reused, so the
    // group is ours to signal as long as the set holds it.
    endingReported(pid_, 0);
    ChildSet::process().remove(pid_);
    // What the child left running in its group (a build's job in the background) ends with it,
    // while the unreaped leader still keeps the group's number from any other program.
    if (platform::groupRuns(pid_))
        ChildSet::endGroup(pid_);
    int status = 0;
    pid_t reaped = -1;
    while ((reaped = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    // A child the system reaped on its own (SIGCHLD ignored by whoever started us) has no
    // status left to read: that is a failure, never a success.
    if (reaped < 0)
        return ExitStatus::failure();
    if (WIFEXITED(status))
        return ExitStatus::exited(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return ExitStatus::signalled(WTERMSIG(status));
    return ExitStatus::failure();
}
