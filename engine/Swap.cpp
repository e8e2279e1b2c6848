#include "Swap.h"

#include "Platform.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace {

std::error_code lastError()
{
    return { errno, std::generic_category() };
}

bool occupied(const QByteArray& path)
{
    struct stat info {};
    return lstat(path.constData(), &info) == 0;
}

}

std::error_code swapByRenames(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const QByteArray aside = QFile::encodeName(from + QStringLiteral(".previous"));
    const bool wasOccupied = occupied(target);
    if (wasOccupied && std::rename(target.constData(), aside.constData()) != 0)
        return lastError();
    if (std::rename(source.constData(), target.constData()) == 0)
        return {};
    const std::error_code error = lastError();
    if (wasOccupied)
        std::rename(aside.constData(), target.constData());
    return error;
}

std::error_code swapInto(const QString& from, const QString& to)
{
    // Exchanging needs something at both names; with nothing at `to` a rename is already one step.
    if (!occupied(QFile::encodeName(to)))
        return swapByRenames(from, to);
    const std::error_code error = platform::exchangeNames(from, to);
    // Any other answer than "names cannot be exchanged here" is the real reason.
    if (error == std::errc::invalid_argument || error == std::errc::not_supported
        || error == std::errc::function_not_supported)
        return swapByRenames(from, to);
    return error;
}
