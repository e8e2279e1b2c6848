/*
 * Supplies the advice a user gets after a failure, one function for each kind of trouble. Nothing
 * is examined here: the caller must pick the function that fits, and those that look alike differ
 * in which disk, folder or server the user has to deal with. The texts come from L(), so the
 * language is settled at the call and a string already returned does not change. No state is kept;
 * the addresses passed in either choose between two texts or fill in where to report.
 */
#include "NextSteps.h"

#include "Language.h"

namespace nextSteps {

QString repositoryNotFound(const Addresses& addresses)
{
    // In the window the address is always the port's own; only --repo names another. The failure
    // names the address and what was wrong there.
    if (addresses.given)
        return L("ตรวจที่อยู่ที่ให้ไว้กับ --repo ให้ถูกต้อง แล้วลองใหม่อีกครั้ง",
                 "Check the address given with --repo, then try again.");
    // Without an address of the user's own there is nothing for them to correct, so the way out is
    // a newer installer.
    return L("ที่เก็บซอร์สของ Quorvale อาจย้ายไปแล้ว ให้หาตัวติดตั้งรุ่นใหม่ในหน้าเว็บของโปรเจกต์ แล้วลองใหม่อีกครั้ง",
             "The port's source repository may have moved: look for a newer installer on the project's page, then "
             "try again.");
}

// Missing and broken tools share this text, so it offers both installing and installing again.
QString commandLineTools()
{
    return L("Command Line Tools ของ Apple ไม่มีหรือเสีย ให้รัน “xcode-select --install” ใน Terminal "
             "(หรือติดตั้งใหม่) แล้วลองใหม่อีกครั้ง",
             "Apple's Command Line Tools are missing or broken: run “xcode-select --install” in Terminal "
             "(or install them again), then try again.");
}

// Another network is suggested because a proxy that alters files would spoil each new try in the
// same way.
QString damagedDownload()
{
    return L("ไฟล์ที่ดาวน์โหลดมาเสียหายหรือถูกเปลี่ยน ลองใหม่อีกครั้ง ถ้ายังไม่ได้ "
             "การเชื่อมต่ออาจแก้ไฟล์ระหว่างทาง (เช่น proxy) ให้ลองใช้เครือข่ายอื่น",
             "A download arrived damaged or changed: try again. If it keeps happening, something on the "
             "connection (a proxy) may change downloads: try another network.");
}

// Here the server did answer, so unlike network() this does not send the user to check the
// connection.
QString downloadServer()
{
    return L("เซิร์ฟเวอร์ดาวน์โหลดตอบกลับว่ามีข้อผิดพลาด อาจมีผู้ใช้มาก หรือไฟล์ถูกย้ายไปแล้ว "
             "ลองใหม่ภายหลัง ถ้ายังไม่ได้ ให้หาตัวติดตั้งรุ่นใหม่ในหน้าเว็บของโปรเจกต์",
             "The download server answered with an error: it may be busy, or the file has moved. Try again "
             "later; if it keeps failing, look for a newer installer on the project's page.");
}

// The space is needed on the home folder's disk, so choosing another work folder, as diskFull()
// offers, is not among the remedies.
QString downloadNotSaved()
{
    return L("บันทึกไฟล์ที่ดาวน์โหลดไม่ได้ ดิสก์อาจเต็ม ลบไฟล์ให้มีที่ว่างบนดิสก์ที่เก็บโฟลเดอร์ผู้ใช้ของคุณ "
             "แล้วลองใหม่อีกครั้ง",
             "The download could not be saved: the disk may be full. Free some space on the disk that holds "
             "your home folder, then try again.");
}

// The connection comes first; deleting the tools folder is for when the network turns out not to
// be the cause.
QString capstone()
{
    return L("Python ติดตั้ง capstone ไม่ได้ ตรวจการเชื่อมต่ออินเทอร์เน็ต ถ้ายังไม่ได้ ให้ลบโฟลเดอร์ tools "
             "ของตัวติดตั้ง (Quorvale Installer/tools ใน Application Support) แล้วลองใหม่อีกครั้ง",
             "Python could not install capstone: check the internet connection. If it still fails, delete the "
             "installer's tools folder (Quorvale Installer/tools in Application Support), then try again.");
}

// An incomplete game and a wrongly chosen folder look the same from here, hence both remedies.
QString gameFiles()
{
    return L("โฟลเดอร์เกมขาดไฟล์ที่ต้องใช้ ใน Steam ให้ตรวจสอบความสมบูรณ์ของไฟล์เกม VORNHOLM "
             "(หรือเลือกโฟลเดอร์เกมให้ถูก) แล้วลองใหม่อีกครั้ง",
             "The game folder is missing files the build needs: in Steam, verify the integrity of VORNHOLM's "
             "files (or choose the right game folder), then try again.");
}

// The figure of 15 GB stands in both languages, so a change to it must be made twice.
QString diskFull()
{
    return L("ดิสก์เต็ม ลบไฟล์ให้มีที่ว่าง (ต้องการราว 15 GB) หรือเลือกที่เก็บบนดิสก์อื่น แล้วลองใหม่อีกครั้ง",
             "The disk is full: free some space (about 15 GB are needed), or choose a work folder on another "
             "disk, then try again.");
}

// Covers the work folder and Applications together; applicationsNotWritable() is the narrower text
// for Applications alone.
QString notWritable()
{
    return L("ตัวติดตั้งเขียนไฟล์ที่นั่นไม่ได้ เลือกที่เก็บในโฟลเดอร์ผู้ใช้ของคุณ และตรวจว่าเขียนลงโฟลเดอร์ "
             "Applications ได้ แล้วลองใหม่อีกครั้ง",
             "The installer may not write there: choose a work folder inside your home folder, check that "
             "you may write to Applications, then try again.");
}

// For trouble on the way to a server; an error sent back by the server belongs to
// downloadServer().
QString network()
{
    return L("ตรวจการเชื่อมต่ออินเทอร์เน็ต (รวมถึง proxy หรือ firewall) แล้วลองใหม่อีกครั้ง",
             "Check the internet connection (and any proxy or firewall), then try again.");
}

// The folder named here is also named in capstone(), in both languages: if it moves, all four
// texts must follow.
QString unpack()
{
    return L("ลองใหม่อีกครั้ง ตัวติดตั้งจะดาวน์โหลดเครื่องมือนี้ใหม่ ถ้ายังไม่ได้ ให้ลบโฟลเดอร์ tools "
             "ของตัวติดตั้ง (Quorvale Installer/tools ใน Application Support) แล้วลองใหม่อีกครั้ง",
             "Try again: the tool is downloaded afresh. If it keeps failing, delete the installer's tools "
             "folder (Quorvale Installer/tools in Application Support), then try again.");
}

// The command stays the same in the Thai text, since the user has to type it exactly.
QString rosetta()
{
    return L("การ build สำหรับ Intel ต้องใช้ Rosetta 2 ให้รัน “softwareupdate --install-rosetta” ใน Terminal "
             "แล้วลองใหม่อีกครั้ง",
             "An Intel build needs Rosetta 2: run “softwareupdate --install-rosetta” in Terminal, then try "
             "again.");
}

QString otherRun()
{
    return L("รอให้ตัวติดตั้งอีกตัวทำงานจนเสร็จ หรือปิดตัวนั้นก่อน แล้วลองใหม่อีกครั้ง",
             "Let the other installer finish, or quit it, then try again.");
}

// Waiting comes first here, because a repository in the middle of a change may recover by itself;
// repositoryNotFound() has no such hope to offer.
QString noBranchOnServer()
{
    return L("ที่เก็บของพอร์ตอาจกำลังเปลี่ยนแปลงหรือย้ายไปแล้ว ลองใหม่ภายหลัง ถ้ายังเป็นแบบเดิม "
             "ให้หาตัวติดตั้งรุ่นใหม่ในหน้าเว็บของโปรเจกต์",
             "The port's repository may be in the middle of a change, or have moved: try again later; if it "
             "stays so, look for a newer installer on the project's page.");
}

// Names the disk of Applications, which may be another one than the work folder's, so moving the
// work folder is not suggested.
QString applicationsFull()
{
    return L("ดิสก์ที่เก็บโฟลเดอร์ Applications เต็ม ลบไฟล์บนดิสก์นั้นให้มีที่ว่าง แล้วลองใหม่อีกครั้ง",
             "The disk that holds Applications is full: free some space on it, then try again.");
}

QString quorvaleOpen()
{
    return L("Quorvale เปิดอยู่ จึงแทนที่ไม่ได้ ปิด Quorvale ก่อน แล้วลองใหม่อีกครั้ง",
             "Quorvale is open, so it cannot be replaced: quit it, then try again.");
}

// The remedy is a matter of the user's rights, so neither free space nor another work folder is
// mentioned.
QString applicationsNotWritable()
{
    return L("ผู้ใช้ของคุณไม่มีสิทธิ์เขียนลงโฟลเดอร์ Applications เข้าสู่ระบบด้วยบัญชีผู้ดูแลระบบ "
             "หรือให้สิทธิ์ผู้ใช้ของคุณเขียนโฟลเดอร์นั้น แล้วลองใหม่อีกครั้ง",
             "Your user may not write to Applications: sign in as an administrator, or give your user the right "
             "to write there, then try again.");
}

// The cause is not known here, so the text points to the log and lists three things to check:
// room, an open app and the right to write. Where one of them is known, applicationsFull(),
// quorvaleOpen() or applicationsNotWritable() says it directly.
QString copyFailed()
{
    return L("คัดลอกแอปลงโฟลเดอร์ Applications ไม่สำเร็จ (เหตุผลของโปรแกรมคัดลอกอยู่ใน log) ตรวจว่าดิสก์มีที่ว่าง "
             "Quorvale ไม่ได้เปิดอยู่ และคุณมีสิทธิ์เขียนโฟลเดอร์ Applications แล้วลองใหม่อีกครั้ง",
             "The app could not be copied into Applications (the copy's reason is in the log): check that the disk "
             "has room, that Quorvale is not open, and that you may write to Applications, then try again.");
}

// The address is filled in after L() has chosen the language, so both texts must keep their %1;
// one without it would lose the address.
QString compileError(const Addresses& addresses)
{
    return L("build หยุดที่ข้อผิดพลาดของ compiler ซึ่งไม่ใช่สิ่งที่คุณแก้ได้ ลองใหม่อีกครั้ง ถ้ายังไม่สำเร็จแบบเดิม "
             "ให้แจ้งปัญหาที่ %1 พร้อมแนบ log ของตัวติดตั้ง",
             "The build stopped at a compiler error, which is not yours to mend: try again, and if it fails the "
             "same way, report it at %1 with the installer's log.")
        .arg(addresses.issues);
}

// The general advice, naming no cause. Its %1 follows the same rule as in compileError().
QString tryAgain(const Addresses& addresses)
{
    return L("ลองใหม่อีกครั้ง ถ้ายังไม่สำเร็จแบบเดิม ให้แจ้งปัญหาที่ %1 พร้อมแนบ log ของตัวติดตั้ง",
             "Try again. If it fails the same way, report it at %1 with the installer's log.")
        .arg(addresses.issues);
}

}
