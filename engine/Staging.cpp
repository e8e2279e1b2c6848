#include "Staging.h"

#include "FileSystem.h"
#include "Listing.h"
#include "Paths.h"
#include "platform/Platform.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Owner {
    pid_t pid;
    quint64 started;
};

// This process; nothing when the system cannot say when it started.
std::optional<Owner> thisProcess()
{
    const pid_t pid = ::getpid();
    if (const std::optional<quint64> started = platform::processStartTime(pid))
        return Owner { pid, *started };
    return std::nullopt;
}

bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The owner that a staging name of the kind records; nothing for any other name.
std::optional<Owner> ownerOf(const QString& name, const QString& kind)
{
    if (!name.startsWith(kind))
        return std::nullopt;
    const QStringList parts = name.mid(kind.size()).split(QLatin1Char('-'));
    if (parts.size() < 3 || !allDigits(parts[0]) || !allDigits(parts[1]))
        return std::nullopt;
    bool fits = false;
    const int pid = parts[0].toInt(&fits);
    if (!fits || pid <= 0)
        return std::nullopt;
    const quint64 started = parts[1].toULongLong(&fits);
    if (!fits)
        return std::nullopt;
    return Owner { pid_t(pid), started };
}

// No process with the owner's id runs, or the one that does is a later one given the same id.
bool ended(const Owner& owner)
{
    if (const std::optional<quint64> started = platform::processStartTime(owner.pid))
        return *started != owner.started;
    // Another user's process that the system hides (Linux's hidepid) still answers a signal
    // check with "not permitted"; a zombie answers it, but has ended.
    return ::kill(owner.pid, 0) == 0 || errno != EPERM;
}

// The names of staging of the kind in the folder whose owner passes the test.
QStringList stagingWhere(const QString& folder, const QString& kind, const std::function<bool(const Owner&)>& test)
{
    QStringList names;
    for (const QString& name : entriesOf(folder)) {
        const std::optional<Owner> owner = ownerOf(name, kind);
        if (owner && test(*owner))
            names.append(name);
    }
    return names;
}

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

std::optional<QString> makeStaging(const QString& folder, const QString& kind, QString& made)
{
    made.clear();
    if (const std::optional<QString> reason = makeFolders(folder))
        return reason;
    // Without a start time to record the folder has no owner, so no run ever sweeps it: a
    // leftover is better than removing a copy that may be in use.
    const std::optional<Owner> owner = thisProcess();
    const QString tag = owner ? QStringLiteral("%1-%2-").arg(owner->pid).arg(owner->started) : QString();
    QByteArray path = QFile::encodeName(joinPath(folder, kind + tag + QStringLiteral("XXXXXX")));
    if (!::mkdtemp(path.data()))
        return systemReason(errno);
    made = QFile::decodeName(path);
    return std::nullopt;
}

QStringList abandonedStaging(const QString& folder, const QString& kind)
{
    // A system that cannot say when this process started cannot say it of others either.
    if (!thisProcess())
        return {};
    return stagingWhere(folder, kind, ended);
}

QStringList ownStaging(const QString& folder, const QString& kind)
{
    const std::optional<Owner> self = thisProcess();
    if (!self)
        return {};
    return stagingWhere(folder, kind,
                        [&](const Owner& owner) { return owner.pid == self->pid && owner.started == self->started; });
}

void sweepStaging(const QString& folder, const QString& kind)
{
    for (const QString& name : abandonedStaging(folder, kind))
        removeEntry(joinPath(folder, name));
}

StagingFolder::StagingFolder(const QString& folder, const QString& kind)
    : failure_(makeStaging(folder, kind, path_))
{
}

StagingFolder::~StagingFolder()
{
    if (!path_.isEmpty())
        removeEntry(path_);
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
