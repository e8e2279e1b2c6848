// Starting and waiting for one child program, POSIX style. Each child runs in a session of its
// own (and so in a process group of its own, without a terminal): a terminal's Ctrl-C does not
// reach it by itself, a program that wants to ask at the terminal fails at once instead of
// stopping, and ending the group ends everything the child started. Used by the process runner
// on the pipeline thread.
#pragma once

#include "ExitStatus.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>

struct ChildSpec {
    QString program;           // absolute path, started directly: no PATH search, no shell
    QStringList arguments;
    QStringList environment;   // "NAME=value" entries
    std::optional<QString> cwd;
    bool captureOutput = true; // stdout and stderr on one pipe; otherwise both to the null device
    bool inheritInput = false; // otherwise stdin is the null device
};

// Every child started here is in ChildSet::process() until it is reaped.
class ChildProcess {
public:
    // Starts the child; on failure returns nothing and sets error to the system's description.
    static std::optional<ChildProcess> start(const ChildSpec& spec, QString& error);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ~ChildProcess();

    pid_t pid() const { return pid_; }

    // The read end of the output pipe, or -1 when the output is discarded.
    int output() const { return output_; }

    // True once the child has exited; it is not reaped yet, so its group stays reachable.
    bool hasExited() const;

    // Waits for the child to exit, reaps it and returns how it ended.
    ExitStatus wait();

private:
    ChildProcess(pid_t pid, int output);

    pid_t pid_ = -1;
    int output_ = -1;
};
