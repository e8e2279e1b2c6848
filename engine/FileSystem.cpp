#include "FileSystem.h"

#include "Paths.h"
#include "TreeWalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

std::optional<QString> makeFolders(const QString& path)
{
    // Made from the nearest existing folder down, so that the reason is the one the first
    // missing folder met (a file in the way is "Not a directory" on every system).
    const QString existing = nearestExisting(path);
    if (!QFileInfo(existing).isDir())
        return systemReason(ENOTDIR);
    qsizetype next = existing.size();
    while (next < path.size()) {
        next = path.indexOf(QLatin1Char('/'), next + 1);
        if (next < 0)
            next = path.size();
        const QString folder = path.left(next);
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0)
            continue;
        const int error = errno;
        if (error != EEXIST || !QFileInfo(folder).isDir())
            return systemReason(error);
    }
    return std::nullopt;
}

std::optional<QString> renameEntry(const QString& from, const QString& to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return systemReason(errno);
    return std::nullopt;
}

void removeEntry(const QString& path)
{
    removeTree(path, [] { return false; });
}
