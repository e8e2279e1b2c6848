/*
 * Asks the system for a path's device and inode through one helper, whose follow flag decides
 * whether a link at the end is followed; comparing two paths compares those pairs.
 */
#include "FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

namespace {

std::optional<FileIdentity> identity(const QString& path, bool follow)
{
    struct stat entry {};
    const QByteArray name = QFile::encodeName(path);
    // Any failure gives nothing, a folder that may not be searched as well as a missing entry.
    if ((follow ? ::stat(name.constData(), &entry) : ::lstat(name.constData(), &entry)) != 0)
        return std::nullopt;
    return FileIdentity { entry.st_dev, entry.st_ino };
}

}

std::optional<FileIdentity> entryIdentity(const QString& path)
{
    return identity(path, false);
}

std::optional<FileIdentity> targetIdentity(const QString& path)
{
    return identity(path, true);
}

bool sameFile(const QString& one, const QString& other)
{
    const std::optional<FileIdentity> first = targetIdentity(one);
    // Two missing paths both give nothing and would compare equal, so first must hold a value.
    return first && first == targetIdentity(other);
}

bool isLink(const QString& path)
{
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0 && S_ISLNK(entry.st_mode);
}
