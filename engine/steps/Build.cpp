#include "engine/Installer.h"
#include "engine/Language.h"
#include "engine/Paths.h"
#include "BuiltApp.h"
#include "FailRow.h"
#include "PhaseLine.h"

namespace {

constexpr int row = 5;

QStringList phaseLabels()
{
    return {
        L("ตรวจเครื่องมือ", "checking the tools"),
        L("ดาวน์โหลดไลบรารี", "libraries"),
        L("ไฟล์เกม", "your game files"),
        L("แปลงโค้ดเกม", "translating the game's code"),
        QStringLiteral("FFmpeg"),
        QStringLiteral("shaders"),
        L("compile แอป", "compiling the app"),
        L("เสร็จ", "done"),
    };
}

}

void Installer::build()
{
    set(row, Step::State::running);
    // Built before the script starts and only read by the output reader afterwards.
    const QStringList labels = phaseLabels();
    const auto onLine = [this, labels](const QString& line) {
        const std::optional<int> phase = phaseOf(line);
        if (!phase)
            return;
        set(row, Step::State::running,
            QString::number(*phase) + QStringLiteral("/8 · ") + labels[*phase - 1]);
        post([this, part = (*phase - 1) / double(phaseCount)] { buildPart_ = part; });
    };
    const QString work = workDir();
    const QStringList arguments = { QStringLiteral("tools/build_mac.sh"), gameDir().value_or(QString()) };
    const int status = run(settings.programs.bash, arguments, work, onLine, mayBePhaseLine);
    if (status != 0 || !exists(builtExecutable(work))) {
        failRow(*this, row, L("build ไม่สำเร็จ ดูรายละเอียดใน log ด้านล่าง (ปุ่ม “ส่ง log”)",
                              "The build failed: see the log below (“Save the log”)"));
    }
    post([this] { buildPart_ = 1.0; });
    set(row, Step::State::done);
}
