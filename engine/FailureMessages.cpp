/*
 * Builds the Failed value for each way a run can end: a function picks its text, puts in the
 * names, numbers or reasons it was given, and pairs the text with a FailureId. Most texts come
 * from L, which takes the Thai wording first and the English second; a few are fixed English. The
 * id matters as much as the words, because explainFailure can choose the next step by it, so two
 * failures with similar texts may still need different ids. Nothing is kept between calls, and no
 * function here checks the disk or the network: callers find out what happened and pass it in.
 */
#include "FailureMessages.h"

#include "Language.h"

#include <cmath>

namespace failures {

// The sentence is put together in three parts: what the other installer is doing, its process
// number when known, and the closing mark. With doing as check and holder 4711 the English reads
// "Another Quorvale Installer is checking for an update (process 4711)."
Failed anotherRun(std::optional<qint64> holder, LockActivity doing)
{
    QString what;
    // There is no default, so a new LockActivity needs its own case here: without one, what stays
    // empty and the message shrinks to the process number and the full stop.
    switch (doing) {
    case LockActivity::run:
        what = L("ตัวติดตั้ง Quorvale อีกตัวกำลังติดตั้งอยู่", "Another Quorvale Installer is already installing");
        break;
    case LockActivity::check:
        what = L("ตัวติดตั้ง Quorvale อีกตัวกำลังตรวจหาอัปเดตอยู่", "Another Quorvale Installer is checking for an update");
        break;
    case LockActivity::freeingRoom:
        what = L("ตัวติดตั้ง Quorvale อีกตัวกำลังคืนพื้นที่อยู่", "Another Quorvale Installer is freeing up space");
        break;
    case LockActivity::removing:
        what = L("ตัวติดตั้ง Quorvale อีกตัวกำลังลบ Quorvale อยู่", "Another Quorvale Installer is removing Quorvale");
        break;
    case LockActivity::goingBack:
        what = L("ตัวติดตั้ง Quorvale อีกตัวกำลังย้อนกลับไปรุ่นก่อนหน้าอยู่",
                 "Another Quorvale Installer is going back to the previous version");
        break;
    }
    // The leading space belongs to this part, so a lock that names no process leaves no gap before
    // the full stop.
    if (holder)
        what += L(" (โปรเซส %1)", " (process %1)").arg(*holder);
    // Only English gets a full stop; Thai sentences are written without one, hence the empty first
    // text.
    return { what + L("", "."), FailureId::anotherRun };
}

Failed stopped()
{
    return { L("การติดตั้งถูกหยุด", "The install was stopped"), FailureId::stopped };
}

Failed interrupted()
{
    return { L("ถูกหยุด", "stopped"), FailureId::interrupted };
}

Failed downloadFailed(const QString& what)
{
    return { L("ดาวน์โหลด %1 ไม่สำเร็จ", "Couldn't download %1").arg(what), FailureId::downloadFailed };
}

Failed downloadMismatch(const QString& what)
{
    return { L("ไฟล์ %1 ที่ดาวน์โหลดมาไม่ตรงกับที่ควรเป็น", "The downloaded %1 is not the expected file").arg(what),
             FailureId::downloadMismatch };
}

Failed notUnpacked(const QString& tool)
{
    // The tool's name opens the sentence as given, so a lower-case name such as "ninja" stays
    // lower-case.
    return { tool + QStringLiteral(" could not be unpacked"), FailureId::notUnpacked };
}

Failed capstoneNotInstalled()
{
    return { L("ติดตั้ง Python capstone ไม่สำเร็จ", "Python's capstone could not be installed"),
             FailureId::capstoneNotInstalled };
}

Failed toolsMissing()
{
    return { QStringLiteral("the Command Line Tools are missing (xcode-select --install)"), FailureId::toolsMissing };
}

Failed toolsNotInstalled()
{
    return { L("ยังไม่ได้ติดตั้ง Command Line Tools", "The Command Line Tools were not installed"),
             FailureId::toolsNotInstalled };
}

Failed rosettaMissing()
{
    return { QStringLiteral("Rosetta 2 is missing"), FailureId::rosettaMissing };
}

Failed rosettaNotInstalled()
{
    return { L("ติดตั้ง Rosetta 2 ไม่สำเร็จ", "Rosetta 2 could not be installed"), FailureId::rosettaNotInstalled };
}

Failed gameNotFound(const std::optional<QString>& given)
{
    // Both cases carry the same id and differ only in what the user can act on: a folder that was
    // given is named back, while a run without one is told which option to pass.
    if (given)
        return { L("ไม่พบ VORNHOLM ใน %1 และในที่ที่มักเก็บเกมไว้", "VORNHOLM is not in %1, nor in the usual places").arg(*given),
                 FailureId::gameNotFound };
    return { QStringLiteral("VORNHOLM was not found; pass --game"), FailureId::gameNotFound };
}

Failed workFolderNotEmpty()
{
    return { L("โฟลเดอร์ที่เลือกมีไฟล์อื่นอยู่แล้ว เลือกโฟลเดอร์ว่าง", "The chosen folder is not empty: choose an empty one"),
             FailureId::workFolderNotEmpty };
}

Failed anotherRepository(const QString& folder)
{
    return { L("%1 มี git repository อื่นอยู่: เลือกโฟลเดอร์ว่าง", "%1 holds another git repository: choose an empty folder")
                 .arg(folder),
             FailureId::anotherRepository };
}

Failed workFolderNotWritable(const QString& folder, const QString& reason)
{
    // Both values go into one arg call, which fills %1 and %2 in a single pass. Chained calls
    // would look through the folder's name again, and a folder called "a%2" would then take the
    // reason into its own name.
    return { L("เขียนไฟล์ลงโฟลเดอร์ที่เก็บซอร์ส %1 ไม่ได้: %2", "Could not write to the work folder %1: %2").arg(folder, reason),
             FailureId::workFolderNotWritable };
}

Failed driveNotUsable(const QString& type)
{
    // The type sits between two translated halves, each carrying its own spaces: "exfat" gives
    // "This drive is exfat, which the build can't use: ...".
    return { L("ไดรฟ์นี้เป็นแบบ ", "This drive is ") + type
                 + L(" ซึ่ง build ไม่ได้ เลือกไดรฟ์ในเครื่อง หรือไดรฟ์ที่ฟอร์แมตเป็น APFS / Mac OS Extended",
                     ", which the build can't use: choose the Mac's own drive, or a drive formatted APFS or Mac OS Extended"),
             FailureId::driveNotUsable };
}

Failed notEnoughSpace(double neededGB, double freeGB)
{
    // This is a printf format, not a QString one. Both languages must name the needed space first
    // and the free space second, since the values are matched by position, and a literal percent
    // sign in either text would have to be doubled.
    const QString format = L("พื้นที่ว่างไม่พอ: ต้องการ %.0f GB แต่มี %.0f GB (เลือกที่เก็บอื่นได้ เช่นไดรฟ์ภายนอก)",
                             "Not enough space: %.0f GB needed, %.0f GB free (choose another place, such as an external drive)");
    // Rounded down: rounded to the nearest, 14.6 GB free would read as the 15 GB needed.
    return { QString::asprintf(format.toUtf8().constData(), neededGB, std::floor(freeGB)), FailureId::notEnoughSpace };
}

Failed noSpaceReported(const QString& folder, const QString& type, double neededGB)
{
    // The space and brackets come with the type, so an unknown type adds nothing: "smbfs" gives
    // "no space to give (smbfs): choose", an empty one "no space to give: choose".
    const QString kind = type.isEmpty() ? QString() : QStringLiteral(" (") + type + QLatin1Char(')');
    const QString format = L("%1 อยู่บนไดรฟ์ที่ไม่มีพื้นที่ว่างให้ใช้%2: เลือกโฟลเดอร์บนไดรฟ์ในเครื่อง หรือไดรฟ์ภายนอกที่มีที่ว่าง %3 GB",
                             "%1 is on a volume with no space to give%2: choose a folder on the Mac's own drive, or on an "
                             "external drive with %3 GB free");
    // The number is written in its short form, so 15.0 reads "15" and 12.5 keeps its fraction,
    // unlike the whole numbers in notEnoughSpace.
    return { format.arg(folder, kind, QString::number(neededGB)), FailureId::noSpaceReported };
}

Failed toolsFolderNotMade(const QString& folder, const QString& reason)
{
    return { L("สร้างโฟลเดอร์ %1 ไม่ได้: %2", "Could not create the folder %1: %2").arg(folder, reason),
             FailureId::toolsFolderNotMade };
}

Failed workFolderNotMade(const QString& folder, const QString& reason)
{
    return { L("สร้างโฟลเดอร์ที่เก็บซอร์ส %1 ไม่ได้: %2", "Could not create the work folder %1: %2").arg(folder, reason),
             FailureId::workFolderNotMade };
}

// One of three ids comes back: sourceNotDownloaded when the cause is unknown, sourceNotFound when
// the server has no such repository, and sourceServerUnreachable for the rest. The address is
// shown in all three.
Failed sourceNotDownloaded(const QString& address, std::optional<RemoteCause> cause)
{
    // The cause is said here; the next step, chosen by it, says only what to do.
    if (!cause)
        return { L("ดาวน์โหลดซอร์สจาก %1 ไม่สำเร็จ", "Could not download the source from %1").arg(address),
                 FailureId::sourceNotDownloaded };
    // A cause other than notFound takes the unreachable id, so a value added to RemoteCause lands
    // there too unless it gets its own choice here.
    return { L("ดาวน์โหลดซอร์สจาก %1 ไม่สำเร็จ: %2", "Could not download the source from %1: %2").arg(address, describe(*cause)),
             *cause == RemoteCause::notFound ? FailureId::sourceNotFound : FailureId::sourceServerUnreachable };
}

Failed sourceNotWritten(const QString& folder, const QString& reason)
{
    return { L("เขียนซอร์สลง %1 ไม่ได้: %2", "Could not write the source into %1: %2").arg(folder, reason),
             FailureId::sourceNotWritten };
}

// Borrows the overload above for its wording and keeps only the message, so both kinds read alike.
// The id is replaced, which lets the next step tell a local cause already explained from a bare
// reason given by git.
Failed sourceNotWritten(const QString& folder, LocalCause cause)
{
    // The cause explained says what to do.
    return { sourceNotWritten(folder, explain(cause)).message, FailureId::sourceNotWrittenLocally };
}

Failed sourceDamaged(const QString& folder)
{
    return { L("ซอร์สใน %1 เสียหาย: ย้ายโฟลเดอร์นั้นออกไป (หรือเลือกโฟลเดอร์อื่น) แล้วลองอีกครั้ง",
               "The source in %1 is damaged: move that folder away (or choose another one), then try again")
                 .arg(folder),
             FailureId::sourceDamaged };
}

Failed buildFailed()
{
    return { L("build ไม่สำเร็จ", "The build failed"), FailureId::buildFailed };
}

Failed appNotCopied()
{
    return { QStringLiteral("could not copy the app"), FailureId::appNotCopied };
}

Failed appReplaceRefused()
{
    // The terminal app is named as well because macOS may hold the app that started a command-line
    // program responsible for what it does, so the permission may be needed there.
    return { L("macOS ไม่อนุญาตให้แทนที่ Quorvale ตัวเดิม: เปิดสิทธิ์ให้ Quorvale Installer (หรือแอปเทอร์มินัลที่ใช้อยู่) "
               "ใน การตั้งค่าระบบ › ความเป็นส่วนตัวและความปลอดภัย › การจัดการแอป "
               "(System Settings › Privacy & Security › App Management) แล้วลองอีกครั้ง",
               "macOS did not allow replacing the old Quorvale: allow Quorvale Installer (or the terminal app "
               "you run it from) in System Settings › Privacy & Security › App Management, then try again"),
             FailureId::appReplaceRefused };
}

Failed appNotReplaced(const QString& app, const QString& reason)
{
    // Joined with + rather than arg, so a percent sign in the path or the reason stays as it is.
    // The middle part carries the Thai words for "did not succeed", which English says at the
    // start, leaving it only the colon.
    return { L("แทนที่ ", "Could not replace ") + app + L(" ไม่สำเร็จ: ", ": ") + reason, FailureId::appNotReplaced };
}

Failed lockUnusable(const QString& file, const QString& folder, const QString& reason,
                    const std::optional<QString>& owner)
{
    // With a known owner the message gives a command to paste and leaves reason out. The folder
    // stands in double quotes so that spaces survive, and it must be a full path because the shell
    // does not expand ~ inside quotes. $USER is left for the user's own shell to fill in.
    if (owner)
        return { L("ใช้ไฟล์ล็อกของตัวติดตั้ง %1 ไม่ได้ เพราะไฟล์นี้หรือโฟลเดอร์ของมันเป็นของผู้ใช้ %2 "
                   "ที่เหลือจากการรันด้วย sudo คืนโฟลเดอร์ให้ผู้ใช้ของคุณด้วยคำสั่ง sudo chown -R \"$USER\" \"%3\" "
                   "แล้วลองใหม่อีกครั้ง",
                   "The installer's lock file %1 cannot be used: it or its folder belongs to the user %2, left by "
                   "a run with sudo. Give the folder back to your user with sudo chown -R \"$USER\" \"%3\", then "
                   "try again.")
                     .arg(file, *owner, folder),
                 FailureId::lockUnusable };
    // Without an owner the system's reason is shown instead, and folder is not used.
    return { L("ใช้ไฟล์ล็อกของตัวติดตั้ง %1 ไม่ได้ (%2) ลบสิ่งที่อยู่ตรงนั้นออก หรือทำให้ผู้ใช้ของคุณเขียนโฟลเดอร์นั้นได้ "
               "แล้วลองใหม่อีกครั้ง",
               "The installer's lock file %1 cannot be used (%2): remove what is in its place, or make its folder "
               "one your user may write to, then try again.")
                 .arg(file, reason),
             FailureId::lockUnusable };
}

Failed leftRunning(qint64 group)
{
    // One arg call fills both places of %1. For group 4711 the command reads "sudo kill -KILL --
    // -4711": the minus before the number means the whole process group, and the "--" keeps kill
    // from reading it as an option. The number must be a real group's id, since -1 would mean
    // every process kill may signal.
    return { L("หยุดโปรแกรมที่ตัวติดตั้งครั้งก่อนทิ้งไว้ (โปรเซส %1) ไม่ได้ ให้หยุดด้วยคำสั่ง sudo kill -KILL -- -%1 "
               "(หยุดมันพร้อมทุกอย่างที่มันเริ่มไว้) หรือรีสตาร์ทเครื่อง แล้วลองใหม่อีกครั้ง",
               "A program an earlier installer left running (process %1) could not be ended: end it, and everything "
               "it started, with sudo kill -KILL -- -%1, or restart the computer, then try again.")
                 .arg(group),
             FailureId::leftRunning };
}

// Names the option and not the path, because bytes that are not valid UTF-8 have no exact text to
// show.
Failed pathNotText(const QString& option)
{
    return { L("ที่อยู่ที่ให้กับ %1 ไม่ใช่ข้อความ UTF-8 จึงใช้ตามที่ให้มาไม่ได้ เปลี่ยนชื่อโฟลเดอร์หรือเลือกโฟลเดอร์อื่น "
               "แล้วลองใหม่อีกครั้ง",
               "The path given to %1 is not UTF-8 text, so it cannot be used exactly as given: rename the folder, or "
               "choose another one, then try again.")
                 .arg(option),
             FailureId::pathNotText };
}

Failed noCheckout(const QString& folder)
{
    return { L("%1 ไม่มีซอร์สโค้ดของ Quorvale: ระบุ --workdir เป็นโฟลเดอร์ที่ใช้ build Quorvale",
               "%1 holds no checkout of Quorvale's source: pass --workdir with the folder Quorvale was built in")
                 .arg(folder),
             FailureId::noCheckout };
}

Failed notInstalledYet()
{
    return { L("ยังไม่ได้ติดตั้ง Quorvale: ติดตั้งก่อน (quorvale-installer --headless หรือเปิดหน้าต่างตัวติดตั้ง) "
               "แล้วจึงตรวจหาอัปเดต",
               "Quorvale is not installed yet: install it first (quorvale-installer --headless, or the installer's "
               "window), then check for updates"),
             FailureId::notInstalledYet };
}

Failed updateNotChecked(const QString& reason)
{
    // The reason is added after the translated text, so percent signs in it, as in an encoded
    // address, are not taken for places to fill.
    return { L("ติดต่อเซิร์ฟเวอร์ของ Quorvale เพื่อตรวจหาอัปเดตไม่ได้: ",
               "Could not reach Quorvale's server to check for an update: ")
                 + reason,
             FailureId::updateNotChecked };
}

Failed noBranchOnServer()
{
    return { L("เซิร์ฟเวอร์ของ Quorvale ตอบกลับ แต่ไม่ได้ระบุรุ่นที่จะดึง (HEAD ของมันไม่ได้ชี้ไปที่ branch ใด)",
               "Quorvale's server answered, but names no version to fetch (its HEAD names no branch)"),
             FailureId::noBranchOnServer };
}

Failed notAllRemoved(const QStringList& left)
{
    // The names are joined into one line, as in "~/a, ~/b". The list should hold at least one
    // name, or the sentence has a hole where they belong.
    return { L("ลบได้ไม่หมด: %1 (ตรวจว่าคุณมีสิทธิ์แก้ไขไฟล์เหล่านี้ แล้วลองอีกครั้ง)",
               "Could not remove all of %1: check that you may change these files, then try again")
                 .arg(left.join(QStringLiteral(", "))),
             FailureId::notAllRemoved };
}

// Kept apart from notAllRemoved by its id and its advice: here the removal was cut short, so
// running it again is the way to finish, with no permissions to check.
Failed removalStopped(const QStringList& left)
{
    return { L("หยุดก่อนลบเสร็จ: ยังเหลือ %1 (สั่งลบอีกครั้งเพื่อลบให้เสร็จ)",
               "Stopped before the removal was done: still there: %1 (remove again to finish)")
                 .arg(left.join(QStringLiteral(", "))),
             FailureId::removalStopped };
}

Failed noPreviousBuild()
{
    return { L("ไม่มีรุ่นก่อนหน้าให้ย้อนกลับ: รุ่นก่อนหน้าจะถูกเก็บไว้เมื่ออัปเดตแทนที่ Quorvale ที่ติดตั้งอยู่",
               "There is no previous build to go back to: one is kept when an update replaces the installed Quorvale"),
             FailureId::noPreviousBuild };
}

}
