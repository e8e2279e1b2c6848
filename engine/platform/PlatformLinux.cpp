// Linux's answers to the platform queries: /proc, statvfs, renameat2.
#include "Platform.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/statvfs.h>

namespace platform {

QString executablePath()
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

bool displayFound()
{
    // A platform chosen by hand (offscreen, vnc, ...) needs no display of its own.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

std::optional<int> arm64Flag()
{
    return std::nullopt;
}

std::optional<QString> volumeTypeName(const QString& path)
{
    const QStorageInfo volume(path);
    if (!volume.isValid())
        return std::nullopt;
    return QString::fromUtf8(volume.fileSystemType());
}

std::optional<double> availableBytes(const QString& path)
{
    struct statvfs info {};
    if (statvfs(path.toUtf8().constData(), &info) != 0)
        return std::nullopt;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. Both become double
    // before the product, so it cannot overflow an integer: 1000 blocks of 4096 bytes give
    // 4096000.
    return double(info.f_bavail) * double(info.f_frsize);
}

namespace {

// The fields of /proc/PID/stat after the program's name: the state first, the group third,
// the start time twentieth. Empty when no such process exists.
QList<QByteArray> statFields(const QString& pid)
{
    QFile file(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = file.readAll();
    // The name may itself hold spaces and parentheses, so the last one is sought: in "7 (a) b) S 1
    // 7 ..." the fields begin two past it and read S, 1, 7.
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return {};
    return line.mid(nameEnd + 2).split(' ');
}

}

std::optional<quint64> processStartTime(pid_t pid)
{
    const QList<QByteArray> fields = statFields(QString::number(pid));
    // Index 19 needs at least 20 fields; the empty list of a vanished process fails the same
    // check, before fields[0] is read.
    if (fields.size() < 20 || fields[0] == "Z")
        return std::nullopt;
    return fields[19].toULongLong();
}

void markUserInitiated()
{
}

bool groupRuns(pid_t group)
{
    // Signal 0 delivers nothing and only probes. ESRCH settles the question without a scan; other
    // outcomes go on to it, since a group made up of zombies alone still exists for kill.
    if (::kill(-group, 0) != 0 && errno == ESRCH)
        return false;
    const QByteArray wanted = QByteArray::number(group);
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        const QList<QByteArray> fields = statFields(pid);
        // Folders of /proc that are no process yield no fields, so the size check drops them
        // before an index is used.
        if (fields.size() > 2 && fields[2] == wanted && fields[0] != "Z")
            return true;
    }
    return false;
}

bool groupMemberHas(pid_t group, const QByteArray& environmentEntry)
{
    const QByteArray wanted = QByteArray::number(group);
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        const QList<QByteArray> fields = statFields(pid);
        if (fields.size() <= 2 || fields[2] != wanted || fields[0] == "Z")
            continue;
        QFile environment(QStringLiteral("/proc/") + pid + QStringLiteral("/environ"));
        // Entries end in NUL and are compared whole, so A=1 does not match A=10. A file that will
        // not open just moves the search on to the next process.
        if (environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(environmentEntry))
            return true;
    }
    return false;
}

std::error_code exchangeNames(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // Without RENAME_EXCHANGE an existing target would be replaced, not swapped.
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0)
        return {};
    return { errno, std::generic_category() };
}

}
