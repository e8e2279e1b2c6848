#include "Room.h"

#include "engine/FileSystem.h"
#include "engine/Language.h"
#include "engine/Paths.h"

#include <QFile>

#include <filesystem>
#include <sys/stat.h>

namespace {

qint64 allocated(const std::filesystem::path& path)
{
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0)
        return 0;
    return qint64(entry.st_blocks) * 512;
}

}

qint64 bytesIn(const QString& path)
{
    const std::filesystem::path top(QFile::encodeName(path).toStdString());
    qint64 total = allocated(top);
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(top, error)))
        return total;
    std::filesystem::recursive_directory_iterator entries(
        top, std::filesystem::directory_options::skip_permission_denied, error);
    for (const std::filesystem::recursive_directory_iterator end; !error && entries != end; entries.increment(error))
        total += allocated(entries->path());
    return total;
}

QString sizeText(qint64 bytes)
{
    if (bytes >= 1'000'000'000)
        return QString::number(double(bytes) / 1e9, 'f', 1) + QStringLiteral(" GB");
    if (bytes >= 1'000'000)
        return QString::number(double(bytes) / 1e6, 'f', 0) + QStringLiteral(" MB");
    return QString::number(double(bytes) / 1e3, 'f', 0) + QStringLiteral(" KB");
}

qint64 removeMeasured(const QString& path)
{
    const qint64 before = bytesIn(path);
    removeEntry(path);
    return before - bytesIn(path);
}

QString removedLine(const QString& path, qint64 bytes)
{
    return L("ลบ %1 แล้ว (%2)", "Removed %1 (%2)").arg(tildePath(path), sizeText(bytes));
}
