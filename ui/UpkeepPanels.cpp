/*
 * Puts the upkeep questions to the user through Dialogs and hands the agreed action to the
 * Installer's perform(). Freeing room and going back ask straight away; removing first has a plan
 * made and asks in the callback that receives it. The removal alert is built as HTML, so plain
 * text is escaped before it goes between tags.
 */
#include "UpkeepPanels.h"

#include "Dialogs.h"
#include "UpkeepRow.h"
#include "engine/Installer.h"
#include "engine/Language.h"
#include "engine/Paths.h"
#include "engine/actions/Removal.h"
#include "engine/actions/Room.h"
#include "engine/actions/Rollback.h"
#include "engine/Upkeep.h"
#include "engine/actions/BuildFiles.h"

namespace {

// A size such as "57 KB" never split across two lines, whatever the language around it.
QString unbroken(const QString& size)
{
    // Escaped before the spaces are replaced, or the entity's own ampersand would be escaped too:
    // "57 KB" becomes "57&nbsp;KB".
    return size.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
}

QString paragraph(const QString& text)
{
    return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
}

}

void askToFreeRoom(Installer& inst, Dialogs& dialogs)
{
    // An unknown size is shown as zero.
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
        inst.perform(cleanAction);
}

QString goBackLabel(const Installer& inst)
{
    if (!inst.previousBuild())
        return L("ย้อนกลับไปรุ่นก่อนหน้า…", "Go back to the previous version…");
    return L("ย้อนกลับไป%1…", "Go back to %1…").arg(versionText(*inst.previousBuild()));
}

void askToGoBack(Installer& inst, Dialogs& dialogs)
{
    // The question below reads the previous build's version, so it needs one to exist.
    if (!inst.previousBuild())
        return;
    const bool agreed = dialogs.ask(
        L("ย้อนกลับไป%1ไหม?", "Go back to %1?").arg(versionText(*inst.previousBuild())),
        L("Quorvale ที่ติดตั้งอยู่จะถูกเก็บไว้เป็นรุ่นก่อนหน้า จึงกลับมาใช้ได้อีก ไม่มีการ build ใหม่ "
          "และจะมีอัปเดตให้เมื่อพอร์ตมีรุ่นใหม่กว่ารุ่นที่ติดตั้งอยู่ตอนนี้",
          "The installed Quorvale is kept as the previous build, so you can come back to it. Nothing is "
          "rebuilt; an update is offered once the port moves past the version installed now."),
        L("ย้อนกลับ", "Go back"), L("ยกเลิก", "Cancel"));
    if (agreed)
        inst.perform(rollbackAction);
}

void askToRemove(Installer& inst, Dialogs& dialogs, QObject* receiver)
{
    // Installer and Dialogs are captured by reference, so both must still exist when the plan
    // arrives.
    planRemoval(inst, receiver, [&inst, &dialogs](const RemovalPlan& plan) {
        // With nothing to remove there is nothing to confirm: the user is only told so, with what
        // was left alone on lines of its own.
        if (plan.removals.isEmpty()) {
            dialogs.inform(removalEnding(plan), plan.leftAlone.join(QLatin1Char('\n')));
            return;
        }
        if (dialogs.confirmDestructive(L("ลบ Quorvale ไหม?", "Remove Quorvale?"), removalAlertText(plan),
                                       L("ลบ", "Remove"), L("ยกเลิก", "Cancel")))
            inst.perform(uninstallAction);
    });
}

QString removalAlertText(const RemovalPlan& plan)
{
    QString text = QStringLiteral("<ul>");
    qint64 total = 0;
    for (const Removal& removal : plan.removals) {
        total += removal.bytes;
        QString line = removalLine(removal).toHtmlEscaped();
        // Escaped like the line it is looked for in, so that the two still match.
        const QString size = sizeText(removal.bytes).toHtmlEscaped();
        // The last match is taken, since the same text may also occur earlier in the line; if
        // there is none, the line stays as it is.
        if (const qsizetype at = line.lastIndexOf(size); at >= 0)
            line.replace(at, size.size(), unbroken(sizeText(removal.bytes)));
        text += QStringLiteral("<li>%1</li>").arg(line);
    }
    // The template is escaped before the size goes in, because the size already holds an entity
    // that must stay intact.
    text += QStringLiteral("</ul><p>%1</p>").arg(L("รวม %1", "In all: %1").toHtmlEscaped().arg(unbroken(sizeText(total))));
    for (const QString& line : plan.leftAlone)
        text += paragraph(line);
    // Added whatever the plan holds, after the paragraphs for what is left alone.
    return text + paragraph(L("ไฟล์เกม VORNHOLM ของคุณจะอยู่ที่เดิม", "Your VORNHOLM files stay where they are."));
}
