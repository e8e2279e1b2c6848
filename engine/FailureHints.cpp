#include "FailureHints.h"

#include "Language.h"

#include <algorithm>
#include <vector>

namespace {

// A sign is met by a line that holds every one of its parts (case ignored). Several parts
// keep a sign from meeting the ordinary lines of a run that went well. Signs are other
// programs' texts only: the installer's own messages are known by their ids, whatever their
// wording.
using Sign = std::vector<const char*>;

struct Hint {
    std::vector<FailureId> messages;
    std::vector<Sign> signs;
    const char* thai;
    const char* english;
};

// The most particular troubles first: a line may show several.
const std::vector<Hint>& hints()
{
    static const std::vector<Hint> table {
        { {},
          { { "could not read Username" }, { "terminal prompts disabled" }, { "Repository not found" },
            { "Authentication failed" } },
          "ที่เก็บซอร์สขอให้ลงชื่อเข้าใช้ ที่อยู่อาจพิมพ์ผิดหรือเป็นที่เก็บส่วนตัว ตรวจที่อยู่ของที่เก็บ แล้วลองใหม่อีกครั้ง",
          "The source repository asks for a sign-in: its address may be mistyped, or the repository is private. "
          "Check the address, then try again." },
        { { FailureId::toolsNotInstalled },
          { { "invalid active developer path" }, { "xcrun: error" } },
          "Command Line Tools ของ Apple ไม่มีหรือเสีย ให้รัน “xcode-select --install” ใน Terminal "
          "(หรือติดตั้งใหม่) แล้วลองใหม่อีกครั้ง",
          "Apple's Command Line Tools are missing or broken: run “xcode-select --install” in Terminal "
          "(or install them again), then try again." },
        { { FailureId::downloadMismatch },
          {},
          "ไฟล์ที่ดาวน์โหลดมาเสียหายหรือถูกเปลี่ยน ลองใหม่อีกครั้ง ถ้ายังไม่ได้ "
          "การเชื่อมต่ออาจแก้ไฟล์ระหว่างทาง (เช่น proxy) ให้ลองใช้เครือข่ายอื่น",
          "A download arrived damaged or changed: try again. If it keeps happening, something on the "
          "connection (a proxy) may change downloads: try another network." },
        { { FailureId::capstoneNotInstalled },
          { { "requirement capstone" }, { "capstone", "error" }, { "ensurepip" } },
          "Python ติดตั้ง capstone ไม่ได้ ตรวจการเชื่อมต่ออินเทอร์เน็ต ถ้ายังไม่ได้ ให้ลบโฟลเดอร์ tools "
          "ของตัวติดตั้ง (Quorvale Installer/tools ใน Application Support) แล้วลองใหม่อีกครั้ง",
          "Python could not install capstone: check the internet connection. If it still fails, delete the "
          "installer's tools folder (Quorvale Installer/tools in Application Support), then try again." },
        { {},
          { { "vornholm", "No such file" }, { "vornholm", "missing" },
            { "must be the game folder" } },
          "โฟลเดอร์เกมขาดไฟล์ที่ต้องใช้ ใน Steam ให้ตรวจสอบความสมบูรณ์ของไฟล์เกม VORNHOLM "
          "(หรือเลือกโฟลเดอร์เกมให้ถูก) แล้วลองใหม่อีกครั้ง",
          "The game folder is missing files the build needs: in Steam, verify the integrity of VORNHOLM's "
          "files (or choose the right game folder), then try again." },
        { {},
          { { "No space left on device" }, { "Disk quota exceeded" } },
          "ดิสก์เต็ม ลบไฟล์ให้มีที่ว่าง (ต้องการราว 15 GB) หรือเลือกที่เก็บบนดิสก์อื่น แล้วลองใหม่อีกครั้ง",
          "The disk is full: free some space (about 15 GB are needed), or choose a work folder on another "
          "disk, then try again." },
        { {},
          { { "Permission denied" }, { "Operation not permitted" }, { "Read-only file system" } },
          "ตัวติดตั้งเขียนไฟล์ที่นั่นไม่ได้ เลือกที่เก็บในโฟลเดอร์ผู้ใช้ของคุณ และตรวจว่าเขียนลงโฟลเดอร์ "
          "Applications ได้ แล้วลองใหม่อีกครั้ง",
          "The installer may not write there: choose a work folder inside your home folder, check that "
          "you may write to Applications, then try again." },
        { {},
          { { "Could not resolve host" }, { "Couldn't resolve host" }, { "timed out" },
            { "Connection refused" }, { "Failed to connect" }, { "Operation too slow" },
            { "Network is unreachable" } },
          "ตรวจการเชื่อมต่ออินเทอร์เน็ต (รวมถึง proxy หรือ firewall) แล้วลองใหม่อีกครั้ง",
          "Check the internet connection (and any proxy or firewall), then try again." },
    };
    return table;
}

bool meets(const QString& line, const Sign& sign)
{
    for (const char* part : sign) {
        if (!line.contains(QString::fromUtf8(part), Qt::CaseInsensitive))
            return false;
    }
    return true;
}

const Hint* hintFor(FailureId message)
{
    for (const Hint& hint : hints()) {
        if (std::find(hint.messages.begin(), hint.messages.end(), message) != hint.messages.end())
            return &hint;
    }
    return nullptr;
}

const Hint* hintFor(const QString& line)
{
    for (const Hint& hint : hints()) {
        for (const Sign& sign : hint.signs) {
            if (meets(line, sign))
                return &hint;
        }
    }
    return nullptr;
}

}

std::optional<QString> explainFailure(const Failed& failure, const QStringList& linesNewestFirst)
{
    if (failure.id) {
        if (const Hint* hint = hintFor(*failure.id))
            return L(hint->thai, hint->english);
    }
    // A message may quote a system's reason ("Could not write to the work folder ~/Quorvale:
    // Permission denied"), read like any line.
    if (const Hint* hint = hintFor(failure.message))
        return L(hint->thai, hint->english);
    for (const QString& line : linesNewestFirst) {
        if (const Hint* hint = hintFor(line))
            return L(hint->thai, hint->english);
    }
    return std::nullopt;
}

QString nextStepLine(const QString& nextStep)
{
    return L("ควรทำต่อ: ", "Next step: ") + nextStep;
}
