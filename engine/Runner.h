// The process runner of one run: starts child programs by absolute path with the run's
// environment, reads their merged output line by line into the run's output and recent lines,
// and ends the child it runs now when the run is stopped. Called on the pipeline thread, one
// child at a time; stop() from any thread.
#pragma once

#include "ChildProcess.h"
#include "ExitStatus.h"

#include <QByteArrayView>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>
#include <sys/types.h>

class OutputSink;
class RecentLines;

class Runner {
public:
    using LineHandler = std::function<void(const QString& line)>;
    // A look at a line's bytes, valid UTF-8 without colour codes: true for a line that the
    // handler shows as a change of a checklist row. With a filter the handler gets only those,
    // and an output that prints the rows among the lines leaves them out, so that the news is
    // printed once; other lines are neither decoded for it nor handed over.
    using LineFilter = std::function<bool(QByteArrayView line)>;
    // Told of each child as it starts, and with nothing as it ends.
    using ChildWatch = std::function<void(std::optional<pid_t> child)>;

    // The environment of every child, and git's own.
    struct Environments {
        QStringList children;
        QStringList git;
        QString gitProgram;
    };

    Runner(Environments environments, OutputSink& output, RecentLines& recent, ChildWatch watch);

    // Runs the program to its end; its output streams into the run's output. The handler sees
    // each line it gets as it arrives, after every line before it was given out.
    ExitStatus run(const QString& program, const QStringList& arguments, const std::optional<QString>& cwd = std::nullopt,
                   const LineHandler& onLines = {}, const LineFilter& rowLines = {});
    // Runs the program quietly, its output discarded: whether it succeeded.
    bool ok(const QString& program, const QStringList& arguments);
    // Runs the program quietly and keeps its output: the lines it printed, or nothing when it
    // failed. For answers, such as an id, that mean nothing in the log.
    std::optional<QStringList> read(const QString& program, const QStringList& arguments);

    // From now on no child starts, and the one running now is asked to end (SIGTERM to its group).
    void stop();

private:
    std::optional<ChildProcess> start(const QString& program, const QStringList& arguments,
                                 const std::optional<QString>& cwd, bool captureOutput);
    ExitStatus finish(ChildProcess& child);
    void say(const QString& line);

    const Environments environments_;
    OutputSink& output_;
    RecentLines& recent_;
    ChildWatch watch_;
    std::atomic<bool> stopping_ { false };
    std::atomic<pid_t> current_ { 0 };
};
