#include "CloneStaging.h"

#include "engine/FileSystem.h"
#include "engine/Paths.h"
#include "engine/Listing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

const QString prefix = QStringLiteral(".quorvale-clone-");
const QString finishedEnding = QStringLiteral("-done");
const QString gitName = QStringLiteral(".git");

Staging failed(const QString& reason)
{
    return { Staging::Result::failed, {}, reason };
}

QStringList stagingNames(const QString& work)
{
    QStringList names;
    for (const QString& name : entriesOf(work)) {
        if (name.startsWith(prefix))
            names.append(name);
    }
    return names;
}

bool taken(const QString& path)
{
    return exists(path) || QFileInfo(path).isSymLink();
}

}

Staging makeStaging(const QString& work)
{
    QByteArray path = QFile::encodeName(joinPath(work, prefix + QStringLiteral("XXXXXX")));
    if (!::mkdtemp(path.data()))
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    return { Staging::Result::done, QFile::decodeName(path), {} };
}

Staging markFinished(const QString& staging)
{
    const QString finished = staging + finishedEnding;
    if (const std::optional<QString> reason = renameEntry(staging, finished))
        return failed(*reason);
    return { Staging::Result::done, finished, {} };
}

Staging moveUp(const QString& finished, const QString& work)
{
    QStringList names = entriesOf(finished);
    // Until ".git" is in place the work folder holds no checkout, so a move cut short is
    // finished by the next run from the staging folder.
    if (names.removeOne(gitName))
        names.append(gitName);
    for (const QString& name : names) {
        if (taken(joinPath(work, name)))
            return { Staging::Result::nameTaken, finished, {} };
    }
    for (const QString& name : names) {
        if (const std::optional<QString> reason = renameEntry(joinPath(finished, name), joinPath(work, name)))
            return failed(*reason);
    }
    QDir().rmdir(finished);
    return {};
}

Staging recoverStaging(const QString& work)
{
    if (!exists(joinPath(work, gitName))) {
        for (const QString& name : stagingNames(work)) {
            if (!name.endsWith(finishedEnding))
                continue;
            const Staging moved = moveUp(joinPath(work, name), work);
            if (moved.result != Staging::Result::done)
                return moved;
            break;
        }
    }
    for (const QString& name : stagingNames(work))
        removeEntry(joinPath(work, name));
    return {};
}
