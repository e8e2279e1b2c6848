#include "engine/FileSystem.h"
#include "Steps.h"

#include "engine/RunHost.h"
#include "engine/FailureMessages.h"
#include "engine/Language.h"
#include "engine/Paths.h"
#include "CloneStaging.h"
#include "engine/Listing.h"
#include "engine/WorkGit.h"
#include "SourceUpdate.h"
#include "engine/FailureHints.h"
#include "engine/LocalCause.h"
#include "engine/FileIdentity.h"
#include "engine/PortCheckout.h"
#include "RecordNote.h"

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

// Brings the checkout up to date. When it cannot, the version already there is built, and the
// row and the run's ending say so.
QString update(RunHost& host, const QString& work, bool& atFetched)
{
    host.set(StepId::source, Step::State::running, L("อัปเดต", "Updating"));
    // Another repository is never updated, nor repaired.
    if (!isPortCheckout(host, WorkGit(host, work)))
        host.fail(StepId::source, failures::anotherRepository(tildePath(work)));
    const SourceUpdate result = updateSource(host, work);
    atFetched = result == SourceUpdate::updated || result == SourceUpdate::upToDate;
    switch (result) {
    case SourceUpdate::updated:
    case SourceUpdate::upToDate:
        return tildePath(work);
    case SourceUpdate::notDownloaded:
        host.warn(L("build ฉบับที่มีอยู่แล้วในเครื่อง: ดาวน์โหลดอัปเดตไม่สำเร็จ",
                    "Built the version already here: the update could not be downloaded"));
        break;
    case SourceUpdate::changedHere:
        host.warn(L("build ฉบับที่มีอยู่แล้วในเครื่อง: ไม่ได้อัปเดตเพราะไฟล์ซอร์สในโฟลเดอร์ถูกแก้ไข "
                    "(ย้ายไฟล์ที่แก้ออกไป หรือเลือกโฟลเดอร์ใหม่ แล้วลองอีกครั้ง)",
                    "Built the version already here: the update was not applied because files in the source "
                    "were changed (move your changes away, or choose a new folder, then try again)"));
        break;
    case SourceUpdate::ownCommits:
        host.warn(L("build ฉบับของคุณเองใน %1: โฟลเดอร์มี commit ของคุณ จึงไม่ได้อัปเดต "
                    "(กลับไปใช้ฉบับของ Quorvale: git -C %1 reset --hard %2 ซึ่งจะเอา commit ของคุณออกจาก branch)",
                    "Built your own version in %1: the work folder has commits of yours, so the update was not "
                    "applied (to go back to Quorvale's version: git -C %1 reset --hard %2, which takes your commits "
                    "off the branch)")
                      .arg(tildePath(work), incomingRef));
        break;
    }
    return tildePath(work) + L(" (ไม่ได้อัปเดต)", " (not updated)");
}

// Refuses a work folder the build cannot use.
void checkFreshFolder(RunHost& host, const QString& work)
{
    const std::optional<QString> type = host.settings().machine.volumeType(nearestExisting(work));
    if (type && refusedTypes.contains(*type)) {
        host.fail(StepId::source, failures::driveNotUsable(*type));
    }
    const double need = host.settings().needGB;
    const std::optional<double> free = host.freeGB(work);
    // A volume that cannot say, or says it holds nothing at all, is no disk to build on (such as
    // the system's own /proc or /dev): "0 GB free" would send the user to free space in vain.
    if (!free || *free <= 0)
        host.fail(StepId::source, failures::noSpaceReported(tildePath(work), type.value_or(QString()), need));
    if (*free < need)
        host.fail(StepId::source, failures::notEnoughSpace(need, *free));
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
    // Recorded before the clone writes a file, so that whatever a cut-short clone leaves is known.
    noteMade(host, [&](InstallRecord& record) {
        record.work = { work, true, host.settings().repo, {} };
    });
    const CloneChange staging = makeCloneStaging(work);
    stopOnFailure(host, work, staging);
    // "--" keeps a repository address that begins with "-" from being read as an option.
    const QStringList arguments = { QStringLiteral("clone"), QStringLiteral("--depth"), QStringLiteral("1"),
                                    QStringLiteral("-q"), QStringLiteral("--"), host.settings().repo, staging.path };
    QStringList output;
    if (!host.run(host.settings().programs.git, gitOptions(host.settings()) + arguments, std::nullopt,
                  [&output](const QString& line) { output.append(line); })
             .succeeded()) {
        // Looked at while the clone's leftovers still fill the disk.
        const std::optional<LocalCause> cause = localCauseOf(output, staging.path);
        removeEntry(staging.path);
        if (cause)
            host.fail(StepId::source, failures::sourceNotWritten(tildePath(work), *cause));
        QStringList newestFirst(output.crbegin(), output.crend());
        host.fail(StepId::source, failures::sourceNotDownloaded(host.settings().repo, remoteCauseIn(newestFirst)));
    }
    const CloneChange finished = markFinished(staging.path);
    stopOnFailure(host, work, finished);
    const CloneChange moved = moveUp(finished.path, work);
    // The work folder stays as it was when a name is taken.
    if (moved.result == CloneChange::Result::nameTaken)
        removeEntry(finished.path);
    stopOnFailure(host, work, moved);
}

// What the work folder holds now, for the removal and the next run: made by this installer when
// it cloned it, or taken on as the checkout it already was. Its commit counts as fetched only
// when the installer brought it there.
void noteCheckout(RunHost& host, const QString& work, bool cloned, bool atFetched)
{
    const WorkGit git(host, work);
    const std::optional<QString> head = git.answer({ QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("HEAD^{commit}") });
    const std::optional<QString> origin = originOf(git);
    noteMade(host, [&](InstallRecord& record) {
        const bool same = !record.work.path.isEmpty() && sameFile(record.work.path, work);
        record.work.cloned = cloned || (same && record.work.cloned);
        record.work.path = work;
        record.work.origin = origin.value_or(QString());
        if (atFetched)
            record.work.fetched = head.value_or(QString());
        else if (!same)
            record.work.fetched.clear();
    });
}

}

void steps::source(RunHost& host)
{
    host.set(StepId::source, Step::State::running);
    const QString work = host.workDir();
    // A clone that a run cut short finished is moved into place; unfinished ones go.
    stopOnFailure(host, work, recoverStaging(work));
    QString detail = tildePath(work);
    bool atFetched = true;
    const bool checkout = exists(joinPath(work, QStringLiteral(".git"))) || isLink(joinPath(work, QStringLiteral(".git")));
    if (checkout) {
        detail = update(host, work, atFetched);
    } else {
        checkFreshFolder(host, work);
        clone(host, work);
    }
    noteCheckout(host, work, !checkout, atFetched);
    host.set(StepId::source, Step::State::done, detail);
}
