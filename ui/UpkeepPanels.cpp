#include "UpkeepPanels.h"

#include "Dialogs.h"
#include "UpkeepRow.h"
#include "engine/Installer.h"
#include "engine/Language.h"
#include "engine/Paths.h"
#include "engine/actions/Upkeep.h"

void askToFreeRoom(Installer& inst, Dialogs& dialogs)
{
    const qint64 bytes = inst.buildBytes().value_or(0);
    const bool agreed = dialogs.ask(
        freeUpText(bytes) + QLatin1Char('?'),
        L("จะลบไฟล์ที่ build สร้างไว้ใน %1 Quorvale ยังติดตั้งอยู่เหมือนเดิม "
          "แต่อัปเดตครั้งต่อไปจะต้อง build ใหม่ทั้งหมด (20–40 นาที)",
          "This removes the files the build made in %1; Quorvale stays installed. The next update "
          "will take the full build time again (20–40 minutes).")
            .arg(tildePath(inst.workDir())),
        L("คืนพื้นที่", "Free up"), L("ยกเลิก", "Cancel"));
    if (agreed)
        freeBuildRoom(inst);
}

void askToRemove(Installer& inst, Dialogs& dialogs, QObject* receiver)
{
    planRemoval(inst, receiver, [&inst, &dialogs](const RemovalPlan& plan) {
        if (plan.removals.isEmpty()) {
            dialogs.inform(removalEnding(plan), plan.leftAlone.join(QLatin1Char('\n')));
            return;
        }
        QStringList lines;
        for (const Removal& removal : plan.removals)
            lines.append(removalLine(removal));
        lines += plan.leftAlone;
        lines.append(L("ไฟล์เกม VORNHOLM ของคุณจะอยู่ที่เดิม", "Your VORNHOLM files stay where they are."));
        if (dialogs.confirmDestructive(L("ลบ Quorvale ไหม?", "Remove Quorvale?"), lines.join(QLatin1Char('\n')),
                                       L("ลบ", "Remove"), L("ยกเลิก", "Cancel")))
            removeQuorvale(inst);
    });
}
