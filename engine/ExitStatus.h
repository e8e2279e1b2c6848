// How a child program ended: exited with a code, killed by a signal, or never started (or its
// end could not be read, which counts as a failure, never as success).
#pragma once

#include <QString>

struct ExitStatus {
    enum class Kind { exited, signalled, failed };

    Kind kind = Kind::failed;
    int number = -1; // the exit code, or the signal

    static ExitStatus exited(int code) { return { Kind::exited, code }; }
    static ExitStatus signalled(int signal) { return { Kind::signalled, signal }; }
    static ExitStatus failure() { return { Kind::failed, -1 }; }

    bool succeeded() const { return kind == Kind::exited && number == 0; }
    // "exit status 2", "killed by signal 15 (Terminated)", "could not be run".
    QString describe() const;

    friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
};
