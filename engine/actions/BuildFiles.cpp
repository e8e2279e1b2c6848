#include "BuildFiles.h"

#include "PortCheckout.h"
#include "Room.h"
#include "engine/FailureMessages.h"
#include "engine/InstallRecord.h"
#include "engine/Language.h"
#include "engine/Paths.h"
#include "engine/PreviousBuild.h"
#include "engine/RunHost.h"
#include "engine/steps/SourceGit.h"

#include <algorithm>

namespace {

// Whether removing the entry would remove the path too.
bool holds(const QString& entry, const QString& path)
{
    return path == entry || path.startsWith(entry + QLatin1Char('/'));
}

}

QStringList buildFiles(RunHost& host, const WorkGit& git)
{
    // Untracked and ignored alike (no ignore rules but the hidden top-level names); a folder
    // that is wholly the build's comes as one entry.
    const std::optional<QStringList> listed = git.read({ QStringLiteral("ls-files"), QStringLiteral("--others"),
                                                         QStringLiteral("--directory"), QStringLiteral("--exclude=/.*") });
    QStringList kept;
    if (const std::optional<QString> game = host.gameDir())
        kept.append(*game);
    if (const std::optional<InstallRecord> installed = readInstallRecord(host.settings().support))
        kept.append(installed->app);
    QStringList entries;
    for (QString name : listed.value_or(QStringList())) {
        if (name.endsWith(QLatin1Char('/')))
            name.chop(1);
        const QString entry = joinPath(git.work(), name);
        // A name git had to quote names nothing here.
        if (name.isEmpty() || !exists(entry)
            || std::any_of(kept.cbegin(), kept.cend(), [&entry](const QString& path) { return holds(entry, path); }))
            continue;
        entries.append(entry);
    }
    return entries;
}

qint64 buildBytes(RunHost& host)
{
    const WorkGit git(host, host.workDir());
    if (!isPortCheckout(git))
        return 0;
    qint64 total = 0;
    for (const QString& entry : buildFiles(host, git))
        total += bytesIn(entry);
    return total;
}

qint64 freeBuildFiles(RunHost& host)
{
    const QString work = host.workDir();
    const WorkGit git(host, work);
    lockPortCheckout(host, git);
    qint64 freed = 0;
    QStringList left;
    for (const QString& entry : buildFiles(host, git)) {
        if (host.stopping())
            break;
        const qint64 bytes = removeMeasured(entry);
        freed += bytes;
        host.say(removedLine(entry, bytes));
        if (exists(entry))
            left.append(tildePath(entry));
    }
    if (!left.isEmpty()) {
        host.say(freedLine(freed, work));
        throw failures::notAllRemoved(left);
    }
    if (const std::optional<QString> wayBack = wayBackLine(host.settings().support))
        host.say(*wayBack);
    return freed;
}

QString freedLine(qint64 bytes, const QString& work)
{
    return L("คืนพื้นที่ %1 ใน %2 แล้ว", "Freed %1 in %2").arg(sizeText(bytes), tildePath(work));
}
