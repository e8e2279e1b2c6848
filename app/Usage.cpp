#include "Usage.h"

#include "engine/Language.h"
#include "engine/LogHeader.h"

QString usageText()
{
    return L("วิธีใช้: quorvale-installer [--headless [ตัวเลือก]]\n"
             "       quorvale-installer --check-update | --clean | --uninstall | --rollback [--yes] [ตัวเลือก]\n"
             "ไม่มี --headless จะเปิดหน้าต่างตัวติดตั้ง (ตัวเลือกอื่นไม่มีผล)\n"
             "\n"
             "  --headless        ทำงานโดยไม่เปิดหน้าต่าง พิมพ์ความคืบหน้าออกทางหน้าจอ\n"
             "  --workdir PATH    ที่เก็บซอร์สและไฟล์ build (ค่าเริ่มต้น ~/Quorvale)\n"
             "  --game PATH       โฟลเดอร์เกม แทนโฟลเดอร์ที่หาเจอเอง\n"
             "  --no-install      build แอปแต่ไม่คัดลอกลงโฟลเดอร์ Applications\n"
             "  --repo ADDRESS    ดึงซอร์สของพอร์ตจากที่เก็บอื่น\n"
             "\n"
             "  --check-update    ตรวจว่า Quorvale มีอัปเดตไหม โดยไม่เปลี่ยนอะไร (1 เมื่อตรวจไม่ได้)\n"
             "  --clean           ลบไฟล์ที่ build สร้างไว้ในโฟลเดอร์งาน เพื่อคืนพื้นที่ (แอปยังอยู่)\n"
             "  --uninstall       แสดงสิ่งที่จะถูกลบ: แอป โฟลเดอร์งาน และเครื่องมือของตัวติดตั้ง\n"
             "  --rollback        แสดงว่าการย้อนกลับไปรุ่นก่อนหน้าจะทำอะไร\n"
             "  --yes             ใช้กับ --uninstall: ลบจริง (ไฟล์เกมของคุณไม่ถูกแตะต้อง); กับ --rollback: ย้อนกลับจริง\n"
             "\n"
             "  --help            แสดงวิธีใช้นี้\n"
             "  --version         แสดงเวอร์ชัน\n"
             "\n"
             "VORNHOLM_ARCH=x86_64  build แอปสำหรับ Intel บน Apple silicon (ต้องใช้ Rosetta 2)\n"
             "\n"
             "ผลลัพธ์: 0 เมื่อเสร็จ (DONE), 1 เมื่อไม่สำเร็จ (FAILED: ตามด้วยเหตุผล)\n",
             "Usage: quorvale-installer [--headless [options]]\n"
             "       quorvale-installer --check-update | --clean | --uninstall | --rollback [--yes] [options]\n"
             "Without --headless the installer's window opens (the other options do nothing there).\n"
             "\n"
             "  --headless        run without a window, printing the progress on standard output\n"
             "  --workdir PATH    where the source and build files go (default ~/Quorvale)\n"
             "  --game PATH       the game folder, instead of the one found automatically\n"
             "  --no-install      build the app but do not copy it into Applications\n"
             "  --repo ADDRESS    clone the port's source from another repository\n"
             "\n"
             "  --check-update    say whether Quorvale has an update, changing nothing (1: cannot tell)\n"
             "  --clean           free the room the build's files take in the work folder (the app stays)\n"
             "  --uninstall       list what removing Quorvale removes: the app, the work folder, the tools\n"
             "  --rollback        say what going back to the previous build would put back and set aside\n"
             "  --yes             with --uninstall: remove them (your game's files are never touched);\n"
             "                    with --rollback: go back\n"
             "\n"
             "  --help            show this help\n"
             "  --version         show the version\n"
             "\n"
             "VORNHOLM_ARCH=x86_64  build for Intel on Apple silicon (Rosetta 2 is then needed)\n"
             "\n"
             "Exit status: 0 when done (DONE), 1 on failure (FAILED: and the reason).\n");
}

QString versionText()
{
    return L("ตัวติดตั้ง Quorvale ", "Quorvale Installer ") + installerVersion() + QLatin1Char('\n');
}
