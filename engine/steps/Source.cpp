#include "engine/FileSystem.h"
#include "Steps.h"

#include "engine/RunHost.h"
#include "engine/FailureMessages.h"
#include "engine/Language.h"
#include "engine/Paths.h"
#include "CloneStaging.h"
#include "engine/Listing.h"
#include "SourceGit.h"
#include "UpdateRepair.h"

namespace {

// File systems the build cannot work on.
const QStringList refusedTypes = { QStringLiteral("exfat"), QStringLiteral("msdos"), QStringLiteral("ntfs") };

[[noreturn]] void failNotEmpty(RunHost& host)
{
    host.fail(StepId::source, failures::workFolderNotEmpty());
}

[[noreturn]] void failWriting(RunHost& host, const QString& work, const QString& reason)
{
    host.fail(StepId::source, failures::workFolderNotWritable(tildePath(work), reason));
}

void update(RunHost& host, const QString& work)
{
    host.set(StepId::source, Step::State::running, L("อัปเดต", "Updating"));
    repairInterruptedUpdate(host, work);
    QStringList output;
    const QStringList pull = { QStringLiteral("-C"), work, QStringLiteral("pull"), QStringLiteral("--ff-only"),
                               QStringLiteral("-q") };
    if (host.run(host.settings().programs.git, stallLimit(host.settings()) + pull, std::nullopt,
                 [&output](const QString& line) { output.append(line); })
            .succeeded())
        return;
    const QString reason = reasonIn(output);
    host.say(QStringLiteral("(could not update; building what is there)")
                  + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
}

// Refuses a work folder the build cannot use.
void checkFreshFolder(RunHost& host, const QString& work)
{
    const std::optional<QString> type = host.settings().machine.volumeType(nearestExisting(work));
    if (type && refusedTypes.contains(*type)) {
        host.fail(StepId::source, failures::driveNotUsable(*type));
    }
    const double need = host.settings().needGB;
    const double free = host.freeGB(work);
    if (free < need)
        host.fail(StepId::source, failures::notEnoughSpace(need, free));
    // Hidden names, such as the settings file the desktop leaves in every folder it shows, may stay.
    for (const QString& name : exists(work) ? entriesOf(work) : QStringList()) {
        if (!name.startsWith(QLatin1Char('.')))
            failNotEmpty(host);
    }
}

void stopOnFailure(RunHost& host, const QString& work, const CloneChange& change)
{
    if (change.result == CloneChange::Result::nameTaken)
        failNotEmpty(host);
    if (change.result == CloneChange::Result::failed)
        failWriting(host, work, change.reason);
}

// git clones only into an empty folder, the user's hidden files must stay where they are, and a
// ".git" must mean a whole checkout: the clone is made in a staging folder and moved up.
void clone(RunHost& host, const QString& work)
{
    host.set(StepId::source, Step::State::running, L("ดาวน์โหลด", "Downloading"));
    if (const std::optional<QString> reason = makeFolders(work))
        host.fail(StepId::source, failures::workFolderNotMade(tildePath(work), *reason));
    const CloneChange staging = makeCloneStaging(work);
    stopOnFailure(host, work, staging);
    // "--" keeps a repository address that begins with "-" from being read as an option.
    const QStringList arguments = { QStringLiteral("clone"), QStringLiteral("--depth"), QStringLiteral("1"),
                                    QStringLiteral("-q"), QStringLiteral("--"), host.settings().repo, staging.path };
    if (!host.run(host.settings().programs.git, stallLimit(host.settings()) + arguments).succeeded()) {
        removeEntry(staging.path);
        host.fail(StepId::source, failures::sourceNotDownloaded());
    }
    const CloneChange finished = markFinished(staging.path);
    stopOnFailure(host, work, finished);
    const CloneChange moved = moveUp(finished.path, work);
    // The work folder stays as it was when a name is taken.
    if (moved.result == CloneChange::Result::nameTaken)
        removeEntry(finished.path);
    stopOnFailure(host, work, moved);
}

}

void steps::source(RunHost& host)
{
    host.set(StepId::source, Step::State::running);
    const QString work = host.workDir();
    // A clone that a run cut short finished is moved into place; unfinished ones go.
    stopOnFailure(host, work, recoverStaging(work));
    if (exists(joinPath(work, QStringLiteral(".git")))) {
        update(host, work);
    } else {
        checkFreshFolder(host, work);
        clone(host, work);
    }
    host.set(StepId::source, Step::State::done, tildePath(work));
}
