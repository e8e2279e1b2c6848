#include "engine/Installer.h"
#include "engine/Language.h"
#include "engine/Paths.h"
#include "BuiltApp.h"
#include "FailRow.h"
#include "PhaseLine.h"

namespace {

constexpr int row = 5;

BuildClock::duration secondsFrom(double seconds)
{
    return std::chrono::duration_cast<BuildClock::duration>(std::chrono::duration<double>(seconds));
}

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
    const QString work = workDir();
    // A build over an earlier one goes faster, so each kind keeps its own times.
    const BuildKind kind = exists(joinPath(work, QStringLiteral("build"))) ? BuildKind::update : BuildKind::first;
    const QString timesFile = phaseTimesFile(support());
    const PhaseSeconds expected = expectedPhases(timesFile, kind);
    PhaseClock clock(BuildClock::now());
    expectBuildEnd(BuildClock::now() + secondsFrom(secondsLeft(expected, 1, 0)));
    // Built before the script starts and only read by the output reader afterwards.
    const QStringList labels = phaseLabels();
    const auto onLine = [&](const QString& line) {
        const std::optional<int> phase = phaseOf(line);
        if (!phase)
            return;
        set(row, Step::State::running,
            QString::number(*phase) + QStringLiteral("/8 · ") + labels[*phase - 1]);
        post([this, part = (*phase - 1) / double(phaseCount)] { buildPart_ = part; });
        const BuildClock::time_point now = BuildClock::now();
        clock.enter(*phase, now);
        expectBuildEnd(now + secondsFrom(secondsLeft(expected, *phase, 0)));
    };
    const QStringList arguments = { QStringLiteral("tools/build_mac.sh"), gameDir().value_or(QString()) };
    const int status = run(settings.programs.bash, arguments, work, onLine, mayBePhaseLine);
    if (status != 0 || !exists(builtExecutable(work))) {
        failRow(*this, row, L("build ไม่สำเร็จ ดูรายละเอียดใน log ด้านล่าง (ปุ่ม “ส่ง log”)",
                              "The build failed: see the log below (“Save the log”)"));
    }
    // Only a build that went through is a measure for the next one; a failed write costs nothing
    // but the estimate.
    writePhaseTimes(timesFile, kind, clock.finish(BuildClock::now()));
    post([this] { buildPart_ = 1.0; });
    set(row, Step::State::done);
}
