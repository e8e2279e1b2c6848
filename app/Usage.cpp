/*
 * Composes the texts for --help and --version in the interface language. The action names and
 * their help come from actionRules(), so a new action shows up by itself. The rows for the other
 * options are written by hand in both languages and have to be kept in step with optionRules().
 */
#include "Usage.h"

#include "OptionRules.h"
#include "engine/Language.h"
#include "engine/LogHeader.h"

namespace {

// Where the options' help begins on each line.
constexpr int helpColumn = 20;

QString actionNames()
{
    // Fills "%1" in the usage line, with the same separator that the mistake about a misplaced
    // option uses.
    QStringList names;
    for (const ActionKind* action : actionRules())
        names.append(action->name);
    return names.join(QStringLiteral(" | "));
}

// Each action's help: its first line beside its name, the rest under it.
QString actionLines()
{
    QString lines;
    for (const ActionKind* action : actionRules()) {
        // split() gives at least one element even for an empty text, so first() has something to
        // return.
        const QStringList help = action->help().split(QLatin1Char('\n'));
        // Two spaces and a name padded to 18 make the column of 20: "--uninstall" has 11
        // characters and gets 7 spaces. A name longer than 18 is not cut but pushes its help to
        // the right.
        lines += QStringLiteral("  ") + action->name.leftJustified(helpColumn - 2) + help.first() + QLatin1Char('\n');
        for (const QString& line : help.mid(1))
            lines += QString(helpColumn, QLatin1Char(' ')) + line + QLatin1Char('\n');
    }
    // Ends with a line break, or is empty, which is why "%2" below is followed directly by the
    // --yes row without one of its own.
    return lines;
}

}

QString usageText()
{
    // Both languages need "%1" for the names and "%2" for the action rows, because the one arg()
    // call at the end serves whichever was chosen. It fills them together, so a percent sign in an
    // action's help is not taken for a placeholder. The descriptions are aligned by hand to
    // helpColumn, so changing that constant means moving these rows too.
    return L("วิธีใช้: quorvale-installer [--headless [ตัวเลือก]]\n"
             "       quorvale-installer %1 [--yes] [ตัวเลือก]\n"
             "ไม่มี --headless จะเปิดหน้าต่างตัวติดตั้ง (ตัวเลือกอื่นไม่มีผล)\n"
             "\n"
             "  --headless        ทำงานโดยไม่เปิดหน้าต่าง พิมพ์ความคืบหน้าออกทางหน้าจอ\n"
             "  --workdir PATH    ที่เก็บซอร์สและไฟล์ build (ค่าเริ่มต้น: โฟลเดอร์ที่ใช้ครั้งล่าสุด หรือ ~/Quorvale)\n"
             "  --game PATH       โฟลเดอร์เกม แทนโฟลเดอร์ที่หาเจอเอง\n"
             "  --no-install      build แอปแต่ไม่คัดลอกลงโฟลเดอร์ Applications\n"
             "  --repo ADDRESS    ดึงซอร์สของพอร์ตจากที่เก็บอื่น\n"
             "ค่าของตัวเลือกเขียนตามหลัง หรือต่อด้วย = ก็ได้ (--workdir=PATH) ชื่อที่ขึ้นต้นด้วย - ให้เขียนเป็น ./ชื่อ\n"
             "\n"
             "%2"
             "  --yes             ใช้กับ --uninstall: ลบจริง (ไฟล์เกมของคุณไม่ถูกแตะต้อง); กับ --rollback: ย้อนกลับจริง\n"
             "\n"
             "  --help, -h        แสดงวิธีใช้นี้\n"
             "  --version         แสดงเวอร์ชัน\n"
             "\n"
             "VORNHOLM_ARCH=x86_64  build แอปสำหรับ Intel บน Apple silicon (ต้องใช้ Rosetta 2)\n"
             "\n"
             "ผลลัพธ์: 0 เมื่อเสร็จ (DONE), 1 เมื่อไม่สำเร็จ (FAILED: ตามด้วยเหตุผล),\n"
             "2 เมื่อตัวเลือกผิด (บอกไว้หนึ่งบรรทัด และไม่เริ่มทำอะไร)\n",
             "Usage: quorvale-installer [--headless [options]]\n"
             "       quorvale-installer %1 [--yes] [options]\n"
             "Without --headless the installer's window opens (the other options do nothing there).\n"
             "\n"
             "  --headless        run without a window, printing the progress on standard output\n"
             "  --workdir PATH    where the source and build files go (default: the last one, else ~/Quorvale)\n"
             "  --game PATH       the game folder, instead of the one found automatically\n"
             "  --no-install      build the app but do not copy it into Applications\n"
             "  --repo ADDRESS    clone the port's source from another repository\n"
             "A value follows its option, or is joined to it by = (--workdir=PATH); write a name\n"
             "that begins with - as ./NAME.\n"
             "\n"
             "%2"
             "  --yes             with --uninstall: remove them (your game's files are never touched);\n"
             "                    with --rollback: go back\n"
             "\n"
             "  --help, -h        show this help\n"
             "  --version         show the version\n"
             "\n"
             "VORNHOLM_ARCH=x86_64  build for Intel on Apple silicon (Rosetta 2 is then needed)\n"
             "\n"
             "Exit status: 0 when done (DONE), 1 on failure (FAILED: and the reason),\n"
             "2 for a mistake in the options (said in one line; nothing is started).\n")
        .arg(actionNames(), actionLines());
}

QString versionText()
{
    // Brings its own line break, as the usage text does, whereas mistakeLine() leaves it to the
    // caller.
    return L("ตัวติดตั้ง Quorvale ", "Quorvale Installer ") + installerVersion() + QLatin1Char('\n');
}
