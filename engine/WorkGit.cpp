/*
 * Puts together each git command line and turns git's output into answers or a failure. Every call
 * of WorkGit goes through arguments(), so it gets the shared options and the work folder, and then
 * through the run host. reasonIn and failNotWritten work on lines that a caller collected with
 * run().
 */
#include "WorkGit.h"

#include "engine/FailureMessages.h"
#include "engine/LocalCause.h"
#include "engine/Paths.h"
#include "engine/RunHost.h"

QStringList gitOptions(const Settings& settings)
{
    // Each -c holds for this one call and leaves the user's settings alone. Git reads lowSpeedTime
    // in seconds, so stallTime has to count seconds: 60 gives "http.lowSpeedTime=60".
    return { QStringLiteral("-c"), QStringLiteral("http.lowSpeedLimit=1"),
             QStringLiteral("-c"), QStringLiteral("http.lowSpeedTime=%1").arg(settings.stallTime.count()),
             QStringLiteral("-c"), QStringLiteral("core.autocrlf=false"),
             QStringLiteral("-c"), QStringLiteral("core.eol=lf") };
}

WorkGit::WorkGit(RunHost& host, QString work)
    : host_(host)
    , work_(std::move(work))
{
}

QStringList WorkGit::arguments(const QStringList& command) const
{
    // These are options of git itself and must stand before the subcommand. With literal pathspecs
    // a file called "a*.txt" matches that name alone.
    return gitOptions(host_.settings())
        + QStringList { QStringLiteral("-c"), QStringLiteral("core.quotePath=false"), QStringLiteral("--literal-pathspecs"),
                        QStringLiteral("-C"), work_ }
        + command;
}

ExitStatus WorkGit::run(const QStringList& command, QStringList* output) const
{
    // The handler stays empty when no lines are asked for. Lines are appended, so what the
    // caller's list already held remains.
    Runner::LineHandler keep;
    if (output)
        keep = [output](const QString& line) { output->append(line); };
    return host_.run(host_.settings().programs.git, arguments(command), std::nullopt, keep);
}

std::optional<QStringList> WorkGit::read(const QStringList& command) const
{
    return host_.read(host_.settings().programs.git, arguments(command));
}

std::optional<QString> WorkGit::answer(const QStringList& command) const
{
    const std::optional<QStringList> lines = read(command);
    // Two lines, or a single empty one, count as no answer, so a caller never takes part of a
    // longer output for an object id.
    if (!lines || lines->size() != 1 || lines->first().isEmpty())
        return std::nullopt;
    return lines->first();
}

bool WorkGit::ok(const QStringList& command) const
{
    return host_.ok(host_.settings().programs.git, arguments(command));
}

QString WorkGit::gitDir() const
{
    return joinPath(work_, QStringLiteral(".git"));
}

QString reasonIn(const QStringList& lines)
{
    // The last line is often advice ("Aborting", "and the repository exists.").
    QString last;
    // For "error: unable to write file a" followed by "Aborting", the first is returned. Without
    // such a prefix the last line that is not blank is used, and an empty string when there is
    // none.
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QStringLiteral("fatal: ")) || trimmed.startsWith(QStringLiteral("error: ")))
            return trimmed;
        if (!trimmed.isEmpty())
            last = trimmed;
    }
    return last;
}

void failNotWritten(RunHost& host, const QString& work, const QStringList& output)
{
    const std::optional<LocalCause> cause = localCauseOf(output, work);
    // host.fail must not return here, since the function is declared noreturn.
    host.fail(StepId::source, cause ? failures::sourceNotWritten(tildePath(work), *cause)
                                    : failures::sourceNotWritten(tildePath(work), reasonIn(output)));
}
