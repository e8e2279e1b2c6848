/*
 * Recognises the port by a ".git" folder and a build script in the commit, and takes the run lock
 * before it looks.
 */
#include "PortCheckout.h"

#include "engine/FailureMessages.h"
#include "engine/Paths.h"
#include "engine/Pipeline.h"
#include "engine/steps/SourceGit.h"

#include <QFileInfo>

bool isPortCheckout(const WorkGit& git)
{
    // HEAD: asks the commit, so a script deleted from the folder still counts.
    return QFileInfo(git.gitDir()).isDir()
        && git.ok({ QStringLiteral("cat-file"), QStringLiteral("-e"), QStringLiteral("HEAD:tools/build_mac.sh") });
}

void lockPortCheckout(RunHost& host, const WorkGit& git, bool check)
{
    if (const std::optional<Failed> refused = takeRunLock(host, check))
        throw *refused;
    if (!isPortCheckout(git))
        throw failures::noCheckout(tildePath(git.work()));
}
