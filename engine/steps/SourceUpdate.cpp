#include "SourceUpdate.h"

#include "SourceGit.h"
#include "UpdateRecord.h"
#include "UpdateRepair.h"
#include "engine/FailureMessages.h"
#include "engine/LocalCause.h"
#include "engine/Paths.h"
#include "engine/RunHost.h"

// A ref keeps the fetched objects from being pruned, and following the server's HEAD follows a
// renamed branch too.
const QString incomingRef = QStringLiteral("refs/quorvale/incoming");

namespace {

// A two-way merge from the working tree's commit to the new one: files the update does not
// change keep whatever they hold, ignored build products may be replaced, and any other change
// in the way refuses the whole merge before a file is written.
QStringList merge(const QString& from, const QString& to, bool tryOnly)
{
    QStringList arguments { QStringLiteral("read-tree"), QStringLiteral("-m"), QStringLiteral("-u"),
                            QStringLiteral("--exclude-per-directory=.gitignore") };
    if (tryOnly)
        arguments << QStringLiteral("-n");
    return arguments << from << to;
}

}

bool fetchNewest(const WorkGit& git, QStringList& output)
{
    // Only the newest commit: its ancestry does not matter, so a history the server rewrote
    // is met like any other change, and no more than one commit's files are transferred.
    const QStringList fetch { QStringLiteral("fetch"), QStringLiteral("--depth"), QStringLiteral("1"),
                              QStringLiteral("--no-tags"), QStringLiteral("-q"), QStringLiteral("origin"),
                              QStringLiteral("+HEAD:") + incomingRef };
    return git.run(fetch, &output).succeeded();
}

SourceUpdate updateSource(RunHost& host, const QString& work)
{
    const WorkGit git(host, work);
    repairInterruptedUpdate(host, git);

    QStringList output;
    if (!fetchNewest(git, output)) {
        if (localCauseIn(output))
            failNotWritten(host, work, output);
        return SourceUpdate::notDownloaded;
    }
    const std::optional<QString> from = git.answer({ QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("HEAD^{commit}") });
    const std::optional<QString> to = git.answer({ QStringLiteral("rev-parse"), QStringLiteral("--verify"), incomingRef + QStringLiteral("^{commit}") });
    if (!from || !to)
        host.fail(StepId::source, failures::sourceDamaged(tildePath(work)));
    if (*from == *to)
        return SourceUpdate::upToDate;

    putBackIncomingVersions(git, *to);
    // Files whose times alone changed would otherwise count as changed.
    git.ok({ QStringLiteral("update-index"), QStringLiteral("-q"), QStringLiteral("--refresh") });
    if (!git.run(merge(*from, *to, true)).succeeded())
        return SourceUpdate::changedHere;

    if (const std::optional<QString> reason = writeUpdateRecord(git.gitDir(), { *from, *to }))
        failNotWritten(host, work, { *reason });
    output.clear();
    if (!git.run(merge(*from, *to, false), &output).succeeded()
        || !git.run({ QStringLiteral("update-ref"), QStringLiteral("HEAD"), *to }, &output).succeeded())
        failNotWritten(host, work, output);
    removeUpdateRecord(git.gitDir());
    return SourceUpdate::updated;
}
