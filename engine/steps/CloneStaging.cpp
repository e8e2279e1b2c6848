#include "CloneStaging.h"

#include "engine/FileSystem.h"
#include "engine/Listing.h"
#include "engine/Paths.h"
#include "engine/Staging.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kind = QStringLiteral(".quorvale-clone-");
const QString finishedEnding = QStringLiteral("-done");
const QString gitName = QStringLiteral(".git");

CloneChange failed(const QString& reason)
{
    return { CloneChange::Result::failed, {}, reason };
}

bool taken(const QString& path)
{
    return exists(path) || QFileInfo(path).isSymLink();
}

}

CloneChange makeCloneStaging(const QString& work)
{
    QString made;
    if (const std::optional<QString> reason = makeStaging(work, kind, made))
        return failed(*reason);
    return { CloneChange::Result::done, made, {} };
}

CloneChange markFinished(const QString& staging)
{
    const QString finished = staging + finishedEnding;
    if (const std::optional<QString> reason = renameEntry(staging, finished))
        return failed(*reason);
    return { CloneChange::Result::done, finished, {} };
}

CloneChange moveUp(const QString& finished, const QString& work)
{
    QStringList names = entriesOf(finished);
    // Until ".git" is in place the work folder holds no checkout, so a move cut short is
    // finished by the next run from the staging folder.
    if (names.removeOne(gitName))
        names.append(gitName);
    for (const QString& name : names) {
        if (taken(joinPath(work, name)))
            return { CloneChange::Result::nameTaken, finished, {} };
    }
    for (const QString& name : names) {
        if (const std::optional<QString> reason = renameEntry(joinPath(finished, name), joinPath(work, name)))
            return failed(*reason);
    }
    QDir().rmdir(finished);
    return {};
}

CloneChange recoverStaging(const QString& work)
{
    if (!exists(joinPath(work, gitName))) {
        // An earlier run of this process (the window runs again after a failure) leaves its
        // finished clone as a run that was killed does, and none of its runs is moving it now.
        for (const QString& name : abandonedStaging(work, kind) + ownStaging(work, kind)) {
            if (!name.endsWith(finishedEnding))
                continue;
            const CloneChange moved = moveUp(joinPath(work, name), work);
            if (moved.result != CloneChange::Result::done)
                return moved;
            break;
        }
    }
    sweepStaging(work, kind);
    return {};
}
