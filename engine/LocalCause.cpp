/*
 * Finds why a write failed by two routes and turns the answer into advice. The program's own
 * output is searched first; only when it names no cause is a small file written into the folder
 * and the system's error number read. Both routes end in the same three causes, and no cause at
 * all is a normal answer.
 */
#include "LocalCause.h"

#include "Language.h"
#include "Paths.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::optional<LocalCause> causeOf(int error)
{
    // A used-up quota counts as a full disk, since freeing space mends both. Other errors, such as
    // ENOENT, give no cause rather than a wrong one.
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return LocalCause::diskFull;
    case EACCES:
    case EPERM:
        return LocalCause::notPermitted;
    case EROFS:
        return LocalCause::readOnly;
    default:
        return std::nullopt;
    }
}

// Writes a small file into the folder and removes it again: the cause it met, if any.
std::optional<LocalCause> probe(const QString& folder)
{
    const QByteArray path = QFile::encodeName(joinPath(nearestExisting(folder), QStringLiteral(".quorvale-write-test")));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return causeOf(errno);
    const QByteArray block(64 * 1024, '\0');
    // The fsync is needed because a file system may accept a write into memory and report a full
    // disk only when the data goes out.
    const bool written = ::write(fd, block.constData(), size_t(block.size())) == block.size() && ::fsync(fd) == 0;
    // Kept before close and unlink, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    ::unlink(path.constData());
    return written ? std::nullopt : causeOf(error);
}

}

std::optional<LocalCause> localCauseIn(const QStringList& lines)
{
    // The earliest line that names a cause decides, even if a later line names another.
    for (const QString& line : lines) {
        if (line.contains(QStringLiteral("No space left on device")) || line.contains(QStringLiteral("Disk quota exceeded")))
            return LocalCause::diskFull;
        if (line.contains(QStringLiteral("Read-only file system")))
            return LocalCause::readOnly;
        // ssh's own "Permission denied (publickey)" is the server refusing a key, not this computer.
        if (line.contains(QStringLiteral("Permission denied")) && !line.contains(QStringLiteral("Permission denied (")))
            return LocalCause::notPermitted;
    }
    return std::nullopt;
}

std::optional<LocalCause> localCauseOf(const QStringList& lines, const QString& folder)
{
    if (const std::optional<LocalCause> named = localCauseIn(lines))
        return named;
    return probe(folder);
}

QString explain(LocalCause cause)
{
    switch (cause) {
    case LocalCause::diskFull:
        return L("ดิสก์เต็ม ลบไฟล์ให้มีที่ว่างแล้วลองอีกครั้ง", "the disk is full: free some space, then try again");
    case LocalCause::notPermitted:
        return L("ไม่มีสิทธิ์เขียนในโฟลเดอร์นี้ เลือกโฟลเดอร์อื่นแล้วลองอีกครั้ง",
                 "the installer may not write there: choose another folder, then try again");
    case LocalCause::readOnly:
        return L("ไดรฟ์นี้อ่านได้อย่างเดียว เลือกโฟลเดอร์อื่นแล้วลองอีกครั้ง",
                 "the drive is read-only: choose another folder, then try again");
    }
    return {};
}
