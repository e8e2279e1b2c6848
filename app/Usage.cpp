#include "Usage.h"

#include "engine/Language.h"
#include "engine/LogHeader.h"

QString usageText()
{
    return L("วิธีใช้: quorvale-installer [--headless [ตัวเลือก]]\n"
             "ไม่มี --headless จะเปิดหน้าต่างตัวติดตั้ง (ตัวเลือกอื่นไม่มีผล)\n"
             "\n"
             "  --headless        ทำงานโดยไม่เปิดหน้าต่าง พิมพ์ความคืบหน้าออกทางหน้าจอ\n"
             "  --workdir PATH    ที่เก็บซอร์สและไฟล์ build (ค่าเริ่มต้น ~/Quorvale)\n"
             "  --game PATH       โฟลเดอร์เกม แทนโฟลเดอร์ที่หาเจอเอง\n"
             "  --no-install      build แอปแต่ไม่คัดลอกลงโฟลเดอร์ Applications\n"
             "  --repo ADDRESS    ดึงซอร์สของพอร์ตจากที่เก็บอื่น\n"
             "  --help            แสดงวิธีใช้นี้\n"
             "  --version         แสดงเวอร์ชัน\n"
             "\n"
             "VORNHOLM_ARCH=x86_64  build แอปสำหรับ Intel บน Apple silicon (ต้องใช้ Rosetta 2)\n"
             "\n"
             "ผลลัพธ์: 0 เมื่อเสร็จ (DONE), 1 เมื่อไม่สำเร็จ (FAILED: ตามด้วยเหตุผล)\n",
             "Usage: quorvale-installer [--headless [options]]\n"
             "Without --headless the installer's window opens (the other options do nothing there).\n"
             "\n"
             "  --headless        run without a window, printing the progress on standard output\n"
             "  --workdir PATH    where the source and build files go (default ~/Quorvale)\n"
             "  --game PATH       the game folder, instead of the one found automatically\n"
             "  --no-install      build the app but do not copy it into Applications\n"
             "  --repo ADDRESS    clone the port's source from another repository\n"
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
