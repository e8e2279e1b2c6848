/*
 * Decides what a removal would take, checking the disk against the install record. planRemoval
 * deals with the lock, reads the record, then runs four planners that fill one shared plan; a
 * candidate is listed for removal, explained in leftAlone, or passed over when nothing is there.
 * Their order is the order of deletion, and the support folder has to come last: it holds the
 * record, and its size is corrected by the previous build listed before it.
 */
#include "Removal.h"

#include "AppBundle.h"
#include "engine/PortCheckout.h"
#include "engine/TreeWalk.h"
#include "engine/FileIdentity.h"
#include "engine/InstallRecord.h"
#include "engine/Language.h"
#include "engine/Listing.h"
#include "engine/LockTaking.h"
#include "engine/Paths.h"
#include "engine/PreviousBuild.h"
#include "engine/RunHost.h"
#include "engine/RunLock.h"
#include "engine/WorkGit.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString leftAlone(const QString& why, const QString& path)
{
    return why.arg(tildePath(path));
}

// The entry as one to remove, unless a game folder is inside it.
void offer(RemovalPlan& plan, const QString& path, const QString& what, Removal::Kind kind)
{
    // One walk gives both the game folders inside and the size. A single game folder keeps the
    // whole entry, and only the first one found is named in the line.
    const TreeSurvey survey = surveyTree(path);
    if (!survey.games.isEmpty()) {
        plan.leftAlone.append(
            L("ไม่ลบ %1: มีไฟล์เกม VORNHOLM ของคุณอยู่ข้างใน (%2)", "Left alone: %1 holds your VORNHOLM files (%2)")
                .arg(tildePath(path), tildePath(survey.games.first())));
        return;
    }
    plan.removals.append({ path, what, survey.bytes, kind });
}

void offerLink(RemovalPlan& plan, const QString& path)
{
    // The target is not surveyed: it stays, so its size must not count and its contents need no
    // check for game folders.
    plan.removals.append({ path,
                           L("ลิงก์ไปยัง %1 (ลบเฉพาะลิงก์ สิ่งที่ลิงก์ชี้ไปยังอยู่ที่เดิม)",
                             "a link to %1 (only the link goes; what it leads to stays)")
                               .arg(tildePath(QFileInfo(path).symLinkTarget())),
                           0, Removal::Kind::link });
}

// Takes the app's path from the record when that can be read, and searches the Applications
// folders only when it cannot. A readable record that names no app adds nothing and leaves
// appNotFound false.
void planApp(RemovalPlan& plan, const Settings& settings, const InstallRecordReading& reading)
{
    QStringList apps;
    if (reading.state == InstallRecordReading::State::unusable) {
        plan.leftAlone.append(L("อ่านบันทึกของตัวติดตั้ง %1 ไม่ได้: จึงหาแอป Quorvale จาก bundle identifier ในโฟลเดอร์ Applications",
                                "The installer's record %1 could not be read: Quorvale's app is looked for by its "
                                "identifier in the Applications folders")
                                  .arg(tildePath(installRecordFile(settings.support))));
        apps = ourAppsInApplications(settings);
        plan.appNotFound = apps.isEmpty();
    } else if (const QString app = reading.record.app; !app.isEmpty()) {
        // The record says where the app was put, not what sits there now, so the place is checked
        // before it is offered. When nothing is there any more, no line is said.
        if (isOurApp(app, settings))
            apps.append(app);
        else if (entryIdentity(app))
            plan.leftAlone.append(leftAlone(L("ไม่ลบ %1: ไม่ใช่แอป Quorvale ที่ตัวติดตั้งวางไว้",
                                              "Left alone: %1 is not the Quorvale app the installer put there"), app));
    }
    for (const QString& app : apps)
        offer(plan, app, L("แอป", "the app"), Removal::Kind::app);
    // Also when an earlier removal took the app and stopped before the folder.
    if (reading.record.madeApplications)
        plan.madeApplications = joinPath(QDir::homePath(), QStringLiteral("Applications"));
}

// The way back lies in the support folder but is named on its own: it is a whole app. It is the
// installer's only there, reached through no link; a link there goes with the support folder,
// and what it leads to stays.
void planPrevious(RemovalPlan& plan, const QString& support)
{
    const QString previous = previousBuildPlace(support);
    // A support folder that is a link is planSupport's to handle, which takes the link alone, so
    // nothing behind it may be listed here.
    if (isLink(support) || !entryIdentity(previous))
        return;
    if (isLink(QFileInfo(previous).path()) || isLink(previous)) {
        plan.leftAlone.append(leftAlone(L("ไม่ลบสิ่งที่ %1 ชี้ไป: รุ่นก่อนหน้าของตัวติดตั้งไม่เคยอยู่หลังลิงก์",
                                          "Left alone: what %1 leads to: the installer keeps no previous build behind a link"),
                                        previous));
        return;
    }
    offer(plan, previous, L("รุ่นก่อนหน้า (ใช้ย้อนกลับ)", "the previous build, kept to go back to"), Removal::Kind::previous);
}

// Something must be at the work path, it must be the recorded folder, and it must still be the
// recorded checkout. Missing the first is silent; missing either of the others is explained.
void planWork(RemovalPlan& plan, RunHost& host, const InstallRecord& record)
{
    const QString work = host.workDir();
    if (!entryIdentity(work))
        return;
    if (record.work.path.isEmpty() || !sameFile(work, record.work.path)) {
        plan.leftAlone.append(leftAlone(L("ไม่ลบ %1: ตัวติดตั้งไม่ได้บันทึกว่าใช้โฟลเดอร์นี้", "Left alone: %1 is not the work folder the installer recorded"), work));
        return;
    }
    if (!isRecordedCheckout(WorkGit(host, work), record.work)) {
        plan.leftAlone.append(leftAlone(L("ไม่ลบ %1: ไม่ใช่ซอร์สโค้ดของ Quorvale", "Left alone: %1 is not a checkout of Quorvale's source"), work));
        return;
    }
    // Asked after the checks above, so a link has to pass them too, and even then the checkout it
    // leads to stays.
    if (isLink(work))
        offerLink(plan, work);
    else
        offer(plan, work, L("ซอร์สโค้ดและไฟล์ build", "the source and the build's files"), Removal::Kind::work);
}

void planSupport(RemovalPlan& plan, const QString& support)
{
    if (isLink(support)) {
        offerLink(plan, support);
        return;
    }
    // The lock this removal holds is the installer's own too, but alone it is no install.
    const QStringList entries = entriesOf(support);
    if (entries.isEmpty() || entries == QStringList { QFileInfo(RunLock::fileIn(support)).fileName() })
        return;
    offer(plan, support,
          L("เครื่องมือ, Python environment และบันทึกของตัวติดตั้ง", "the installer's tools, Python environment and records"),
          Removal::Kind::support);
    // The previous build inside is listed on its own: counted once.
    if (plan.removals.isEmpty() || plan.removals.last().kind != Removal::Kind::support)
        return;
    // offer can refuse the folder, hence the test above; past it, the last entry is the support
    // folder. Surveyed at 5 GB with a 2 GB previous build inside, it is listed as 3 GB, and the
    // two lines add up to 5 GB.
    for (const Removal& removal : plan.removals) {
        if (removal.kind == Removal::Kind::previous)
            plan.removals.last().bytes -= removal.bytes;
    }
}

}

RemovalPlan planRemoval(RunHost& host, bool toRemove)
{
    const LockActivity doing = LockActivity::removing;
    // Comes before the record is read, so that a removal reads it with the lock already taken. A
    // refusal is thrown before anything is planned.
    if (const std::optional<Failed> refused = toRemove ? takeRunLock(host, doing) : takeRunLockToLook(host, doing))
        throw *refused;
    const QString support = host.settings().support;
    const InstallRecordReading reading = loadInstallRecord(support);
    RemovalPlan plan;
    planApp(plan, host.settings(), reading);
    planPrevious(plan, support);
    planWork(plan, host, reading.record);
    planSupport(plan, support);
    return plan;
}
