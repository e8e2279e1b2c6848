#include "Rollback.h"

#include "UpdateCheck.h"
#include "engine/AppCopy.h"
#include "engine/FailureMessages.h"
#include "engine/FileSystem.h"
#include "engine/Language.h"
#include "engine/LockTaking.h"
#include "engine/Paths.h"
#include "engine/PreviousBuild.h"
#include "engine/RunHost.h"
#include "engine/steps/RecordNote.h"

namespace {

struct Found {
    InstallRecord record;
    Rollback plan;
};

// Only going back takes the run lock; saying what it would do makes no lock file.
Found findRollback(RunHost& host, bool toGoBack)
{
    const LockActivity doing = LockActivity::goingBack;
    if (const std::optional<Failed> refused = toGoBack ? takeRunLock(host, doing) : takeRunLockToLook(host, doing))
        throw *refused;
    const std::optional<InstallRecord> record = readInstallRecord(host.settings().support);
    if (!record || !record->previous || !isWholeApp(record->previous->app))
        throw failures::noPreviousBuild();
    std::optional<KeptBuild> setAside;
    if (isWholeApp(record->app))
        setAside = KeptBuild { record->app, record->commit, record->time };
    return { *record, { *record->previous, setAside } };
}

// Across volumes the build put back is copied beside the app first, as an install copies, and
// the app it replaces is kept as an install keeps it. Whether that one was kept.
bool swapInFromAnotherVolume(RunHost& host, const QString& back, const QString& app)
{
    AppStaging staging(host, app);
    if (!staging.copy(back))
        throw failures::appNotCopied();
    if (const std::error_code error = host.settings().machine.swapInto(staging.app(), app))
        throw replaceFailure(app, error);
    return isWholeApp(staging.app()) && keepPreviousBuild(host, staging.app());
}

// Puts the build kept at `back` in the app's place in one step; whether the app it replaced is
// kept at `back` now.
bool swapIn(RunHost& host, const QString& back, const QString& app)
{
    const std::error_code error = host.settings().machine.swapInto(back, app);
    if (error == std::errc::cross_device_link)
        return swapInFromAnotherVolume(host, back, app);
    if (error)
        throw replaceFailure(app, error);
    // An exchange leaves the replaced app at `back`; renames leave it beside, under ".previous".
    const QString aside = back + QStringLiteral(".previous");
    if (!exists(back) && exists(aside)) {
        if (const std::optional<QString> reason = renameEntry(aside, back))
            host.say(QStringLiteral("(the build set aside could not be kept in %1: %2)").arg(tildePath(back), *reason));
    }
    return isWholeApp(back);
}

}

Rollback planRollback(RunHost& host)
{
    return findRollback(host, false).plan;
}

Rollback rollBack(RunHost& host)
{
    const auto [record, plan] = findRollback(host, true);
    const bool setAsideKept = swapIn(host, plan.back.app, record.app) && plan.setAside;
    std::optional<KeptBuild> previous;
    if (setAsideKept)
        previous = KeptBuild { plan.back.app, record.commit, record.time };
    // Undoing a rollback reaches the build that was left: nothing is held any more.
    const std::optional<QString> held = plan.back.commit == record.wentBackFrom ? std::nullopt : record.commit;
    noteMade(host, [&](InstallRecord& installed) {
        installed.app = record.app;
        installed.commit = plan.back.commit;
        installed.time = plan.back.time;
        installed.previous = previous;
        installed.wentBackFrom = held;
    });
    return { { record.app, plan.back.commit, plan.back.time }, previous };
}

QString versionText(const KeptBuild& build)
{
    const QString date = build.time.isValid() ? build.time.toLocalTime().date().toString(Qt::ISODate) : QStringLiteral("?");
    const QString commit = build.commit ? build.commit->left(7) : L("ไม่ทราบคอมมิต", "commit unknown");
    return L("รุ่นวันที่ %1 (%2)", "the version of %1 (%2)").arg(date, commit);
}

QString rolledBackLine(const Rollback& done)
{
    const QString now = L("%1 เป็น%2แล้ว", "%1 is now %2").arg(tildePath(done.back.app), versionText(done.back));
    if (!done.setAside)
        return now;
    return now + L(" และเก็บ%1ไว้ให้ย้อนกลับได้", "; %1 is kept to go back to").arg(versionText(*done.setAside));
}

namespace {

// Without the go-ahead, what going back would put back and set aside.
ActionEnd rollback(RunHost& host, bool yes)
{
    if (yes) {
        const Rollback done = rollBack(host);
        return { rolledBackLine(done), 0, {}, [done](RunHost& shown) {
                    const std::optional<InstallRecord> installed = readInstallRecord(shown.settings().support);
                    shown.post([done, held = installed ? heldNews(*installed) : std::nullopt](RunState& state) {
                        state.installedApp = done.back.app;
                        state.previousBuild = done.setAside;
                        state.update = held;
                    });
                } };
    }
    const Rollback plan = planRollback(host);
    host.say(L("จะนำกลับมา: %1 จาก %2", "Would put back: %1, from %2").arg(versionText(plan.back), tildePath(plan.back.app)));
    if (plan.setAside) {
        host.say(L("จะเก็บไว้แทน: %1 ที่อยู่ใน %2 (ย้อนกลับมาได้อีก)", "Would set aside: %1, now in %2 (you can go back to it again)")
                     .arg(versionText(*plan.setAside), tildePath(plan.setAside->app)));
    }
    return { L("ยังไม่ได้เปลี่ยนอะไร: เพิ่ม --yes เพื่อย้อนกลับ", "Nothing was changed: add --yes to go back.") };
}

}

const ActionKind rollbackAction {
    QStringLiteral("--rollback"),
    { QStringLiteral("--yes") },
    [] { return L("แสดงว่าการย้อนกลับไปรุ่นก่อนหน้าจะทำอะไร", "say what going back to the previous build would put back and set aside"); },
    [] { return L("กำลังย้อนกลับไปรุ่นก่อนหน้า…", "Going back to the previous version…"); },
    rollback,
};
