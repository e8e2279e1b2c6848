/*
 * Weighs the install record against what git answers about a work folder. isRecordedCheckout wants
 * path, origin and history all to agree, while isPortCheckout is content with the recorded commit
 * or a known origin. lockPortCheckout asks the latter only once the lock request has not been
 * refused.
 */
#include "PortCheckout.h"

#include "FailureMessages.h"
#include "FileIdentity.h"
#include "LockTaking.h"
#include "Paths.h"
#include "RunHost.h"
#include "WorkGit.h"

#include <QFileInfo>

namespace {

// A ".git" folder of the folder's own: no link, and not a repository around it.
bool ownRepository(const WorkGit& git)
{
    // isDir() follows links, hence the separate link test; a ".git" that is a plain file fails
    // too.
    return QFileInfo(git.gitDir()).isDir() && !isLink(git.gitDir());
}

bool holdsCommit(const WorkGit& git, const QString& commit)
{
    // Git counts a commit as its own ancestor, so a checkout still at that commit passes.
    return git.ok({ QStringLiteral("merge-base"), QStringLiteral("--is-ancestor"), commit, QStringLiteral("HEAD") });
}

bool isRecordedPath(const WorkGit& git, const InstallRecord::Work& recorded)
{
    return !recorded.path.isEmpty() && sameFile(git.work(), recorded.path);
}

}

std::optional<QString> originOf(const WorkGit& git)
{
    return git.answer({ QStringLiteral("config"), QStringLiteral("--get"), QStringLiteral("remote.origin.url") });
}

bool isRecordedCheckout(const WorkGit& git, const InstallRecord::Work& recorded)
{
    // An origin that git does not name differs from every recorded string, even an empty one.
    if (!isRecordedPath(git, recorded) || !ownRepository(git) || originOf(git) != recorded.origin)
        return false;
    return recorded.fetched.isEmpty() || holdsCommit(git, recorded.fetched);
}

bool isPortCheckout(RunHost& host, const WorkGit& git)
{
    if (!ownRepository(git))
        return false;
    // Without a record all its fields are empty, so only the two addresses not taken from it can
    // match.
    const InstallRecord::Work recorded = readInstallRecord(host.settings().support).value_or(InstallRecord {}).work;
    const bool here = isRecordedPath(git, recorded);
    // The checkout the installer made, wherever its origin now leads (a mirror, a fork).
    if (here && !recorded.fetched.isEmpty() && holdsCommit(git, recorded.fetched))
        return true;
    const std::optional<QString> origin = originOf(git);
    return origin
        && (*origin == portRepository() || *origin == host.settings().repo || (here && *origin == recorded.origin));
}

void lockPortCheckout(RunHost& host, const WorkGit& git, CheckoutUse use, LockActivity doing)
{
    const std::optional<Failed> refused
        = use == CheckoutUse::change ? takeRunLock(host, doing) : takeRunLockToLook(host, doing);
    if (refused)
        throw *refused;
    if (!isPortCheckout(host, git))
        throw failures::noCheckout(tildePath(git.work()));
}
