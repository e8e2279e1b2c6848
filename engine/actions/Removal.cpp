#include "Removal.h"

#include "PortCheckout.h"
#include "Room.h"
#include "engine/FailureMessages.h"
#include "engine/FileSystem.h"
#include "engine/InstallRecord.h"
#include "engine/Language.h"
#include "engine/Listing.h"
#include "engine/Paths.h"
#include "engine/PreviousBuild.h"
#include "engine/Pipeline.h"
#include "engine/RunHost.h"
#include "engine/RunLock.h"
#include "engine/steps/SourceGit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The app the install record names, when it is there and is a Quorvale app.
std::optional<QString> installedApp(const QString& support)
{
    const std::optional<InstallRecord> record = readInstallRecord(support);
    if (!record || QFileInfo(record->app).fileName() != QStringLiteral("Quorvale.app") || !exists(record->app))
        return std::nullopt;
    return record->app;
}

// The work folder, when it may go; else why not, when it is there at all.
std::optional<QString> workFolderKept(RunHost& host, const QString& work)
{
    if (!exists(work))
        return QString();
    if (!isPortCheckout(WorkGit(host, work)))
        return L("ไม่ลบ %1: ไม่ใช่ซอร์สโค้ดของ Quorvale", "Left alone: %1 is not a checkout of Quorvale's source").arg(tildePath(work));
    const std::optional<QString> game = host.gameDir();
    if (game && (*game == work || game->startsWith(work + QLatin1Char('/'))))
        return L("ไม่ลบ %1: มีไฟล์เกม VORNHOLM ของคุณอยู่ข้างใน", "Left alone: %1 holds your VORNHOLM files").arg(tildePath(work));
    return std::nullopt;
}

// Everything in the support folder, the lock last: this removal holds it until it is done.
void removeSupport(const QString& support)
{
    const QString lock = RunLock::fileIn(support);
    for (const QString& name : entriesOf(support)) {
        if (joinPath(support, name) != lock)
            removeEntry(joinPath(support, name));
    }
    QFile::remove(lock);
    QDir().rmdir(support);
}

}

RemovalPlan planRemoval(RunHost& host)
{
    if (const std::optional<Failed> refused = takeRunLock(host))
        throw *refused;
    const QString support = host.settings().support;
    RemovalPlan plan;
    if (const std::optional<QString> app = installedApp(support))
        plan.removals.append({ *app, L("แอป", "the app"), bytesIn(*app) });
    // The way back lies in the support folder, but is named on its own: it is a whole app.
    const QString previous = previousBuildPlace(support);
    const qint64 previousBytes = exists(previous) ? bytesIn(previous) : 0;
    if (previousBytes > 0)
        plan.removals.append({ previous, L("รุ่นก่อนหน้า (ใช้ย้อนกลับ)", "the previous build, kept to go back to"), previousBytes });
    const QString work = host.workDir();
    if (const std::optional<QString> kept = workFolderKept(host, work); !kept)
        plan.removals.append({ work, L("ซอร์สโค้ดและไฟล์ build", "the source and the build's files"), bytesIn(work) });
    else if (!kept->isEmpty())
        plan.leftAlone.append(*kept);
    // The lock this removal holds is the installer's own too, but alone it is no install.
    if (entriesOf(support) != QStringList { QFileInfo(RunLock::fileIn(support)).fileName() }) {
        plan.removals.append({ support,
                               L("เครื่องมือ, Python environment และบันทึกของตัวติดตั้ง",
                                 "the installer's tools, Python environment and records"),
                               bytesIn(support) - previousBytes });
    }
    return plan;
}

RemovalPlan removeEverything(RunHost& host)
{
    const RemovalPlan plan = planRemoval(host);
    const QString support = host.settings().support;
    RemovalPlan done { {}, plan.leftAlone };
    QStringList left;
    for (const Removal& removal : plan.removals) {
        if (host.stopping())
            break;
        if (removal.path != support)
            removeEntry(removal.path);
        else
            removeSupport(support);
        // The plan has just measured it: a build's folder is walked once before, not twice.
        const qint64 freed = removal.bytes - bytesIn(removal.path);
        host.say(removedLine(removal.path, freed));
        done.removals.append({ removal.path, removal.what, freed });
        if (exists(removal.path))
            left.append(tildePath(removal.path));
    }
    if (!left.isEmpty())
        throw failures::notAllRemoved(left);
    // The lock this removal took is all that may be left of the support folder.
    if (!host.stopping())
        removeSupport(support);
    return done;
}

QString removalLine(const Removal& removal)
{
    return QStringLiteral("%1: %2, %3").arg(tildePath(removal.path), removal.what, sizeText(removal.bytes));
}

QString removalEnding(const RemovalPlan& done)
{
    if (done.removals.isEmpty())
        return L("ไม่มีอะไรของ Quorvale ให้ลบ", "Nothing of Quorvale to remove");
    return L("ลบ Quorvale แล้ว ไฟล์เกม VORNHOLM ของคุณไม่ถูกแตะต้อง", "Quorvale was removed; your VORNHOLM files were not touched");
}
