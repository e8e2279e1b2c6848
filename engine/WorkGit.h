// How the installer talks to git in a checkout: the options every call shares, git run through
// the run host, and the reading of git's output. Used by the steps and the actions, on a run's
// thread.
#pragma once

#include "engine/ExitStatus.h"
#include "engine/Settings.h"

#include <QString>
#include <QStringList>

#include <optional>

class RunHost;

// Options before the subcommand that every call shares: a transfer making no progress for the
// stall time ends instead of hanging the run, and files are checked out as committed, whatever
// line endings the user's own settings ask for.
QStringList gitOptions(const Settings& settings);

// git in a checkout: paths come out unquoted and go in as plain names, never as patterns.
class WorkGit {
public:
    WorkGit(RunHost& host, QString work);

    // Runs git; its output goes to the log, and to the lines given.
    ExitStatus run(const QStringList& arguments, QStringList* output = nullptr) const;
    // Runs git quietly: the lines it printed, or nothing when it failed.
    std::optional<QStringList> read(const QStringList& arguments) const;
    // The one line git printed, such as an object id; nothing when it failed.
    std::optional<QString> answer(const QStringList& arguments) const;
    bool ok(const QStringList& arguments) const;

    const QString& work() const { return work_; }
    QString gitDir() const;

private:
    QStringList arguments(const QStringList& command) const;

    RunHost& host_;
    const QString work_;
};

// The line of git's output that says why it failed: its first error, else its last line.
QString reasonIn(const QStringList& lines);

// Ends the source step when git could not write the source into the work folder: with the
// local cause (a full disk, no permission) when there is one, else with git's reason.
[[noreturn]] void failNotWritten(RunHost& host, const QString& work, const QStringList& output);
