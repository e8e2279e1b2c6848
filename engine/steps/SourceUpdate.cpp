#include "SourceUpdate.h"

#include "engine/WorkGit.h"
#include "UpdateRecord.h"
#include "UpdateRepair.h"
#include "engine/FailureMessages.h"
#include "engine/InstallRecord.h"
#include "engine/Language.h"
#include "engine/PortCheckout.h"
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

// The commits the installer brought the checkout to: the one recorded, the one an earlier
// update or check fetched, and the one the clone made. A checkout at none of them has moved on
// by the player's hand.
QStringList commitsFetched(RunHost& host, const WorkGit& git)
{
    QStringList commits;
    const InstallRecord record = readInstallRecord(host.settings().support).value_or(InstallRecord {});
    if (isRecordedCheckout(git, record.work) && !record.work.fetched.isEmpty())
        commits.append(record.work.fetched);
    for (const QString& name : { incomingRef, QStringLiteral("refs/remotes/origin/HEAD") }) {
        if (const std::optional<QString> id = git.answer({ QStringLiteral("rev-parse"), QStringLiteral("--verify"),
                                                           QStringLiteral("-q"), name + QStringLiteral("^{commit}") }))
            commits.append(*id);
    }
    return commits;
}

}

FetchSource fetchSource(RunHost& host, const WorkGit& git)
{
    const QString given = host.settings().repo;
    const std::optional<QString> origin = originOf(git);
    // An origin the player set by hand (a mirror) is theirs to keep; the port's own address
    // stands for no --repo at all.
    const InstallRecord::Work recorded = readInstallRecord(host.settings().support).value_or(InstallRecord {}).work;
    if (given == portRepository() || origin == given || origin != std::optional<QString>(recorded.origin))
        return { QStringLiteral("origin"), std::nullopt };
    return { given, L("ซอร์สในโฟลเดอร์ที่เก็บซอร์สมาจาก %1: ใช้ %2 ตามที่ระบุใน --repo",
                      "The work folder's source came from %1: using %2, as --repo asks")
                        .arg(origin.value_or(QStringLiteral("?")), given) };
}

bool fetchNewest(const WorkGit& git, const FetchSource& source, QStringList& output)
{
    // Only the newest commit: its ancestry does not matter, so a history the server rewrote
    // is met like any other change, and no more than one commit's files are transferred.
    const QStringList fetch { QStringLiteral("fetch"), QStringLiteral("--depth"), QStringLiteral("1"),
                              QStringLiteral("--no-tags"), QStringLiteral("-q"), QStringLiteral("--"),
                              source.address, QStringLiteral("+HEAD:") + incomingRef };
    return git.run(fetch, &output).succeeded();
}

SourceUpdate updateSource(RunHost& host, const QString& work)
{
    const WorkGit git(host, work);
    repairInterruptedUpdate(host, git);
    const QStringList fetched = commitsFetched(host, git);
    const FetchSource source = fetchSource(host, git);
    if (source.note)
        host.say(*source.note);

    QStringList output;
    if (!fetchNewest(git, source, output)) {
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
    // The branch moves only from where the installer left it, or forward along the new history.
    if (!fetched.contains(*from)
        && !git.ok({ QStringLiteral("merge-base"), QStringLiteral("--is-ancestor"), *from, *to }))
        return SourceUpdate::ownCommits;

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
