#include "Steps.h"

#include "RecordNote.h"

#include "engine/RunHost.h"
#include "engine/FailureMessages.h"
#include "engine/Language.h"
#include "engine/Paths.h"
#include "BuiltApp.h"
#include "PhaseLine.h"

namespace {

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

void steps::build(RunHost& host)
{
    host.set(StepId::build, Step::State::running);
    const QString work = host.workDir();
    // A build over an earlier one goes faster, so each kind keeps its own times.
    const BuildKind kind = exists(joinPath(work, QStringLiteral("build"))) ? BuildKind::update : BuildKind::first;
    const QString timesFile = phaseTimesFile(host.settings().support);
    const PhaseSeconds expected = expectedPhases(timesFile, kind);
    PhaseClock clock(BuildClock::now());
    // The time left, published for the window, which counts it down live.
    std::optional<BuildEstimate> estimate;
    const auto expect = [&](int phase, BuildClock::time_point now) {
        estimate = enterPhase(expected, phase, now, estimate);
        host.post([latest = *estimate](RunState& state) { state.buildEstimate = latest; });
    };
    expect(1, BuildClock::now());
    // Built before the script starts and only read by the output reader afterwards.
    const QStringList labels = phaseLabels();
    const auto onLine = [&](const QString& line) {
        const std::optional<int> phase = phaseOf(line);
        if (!phase)
            return;
        host.set(StepId::build, Step::State::running,
            QString::number(*phase) + QStringLiteral("/8 · ") + labels[*phase - 1]);
        host.post([part = (*phase - 1) / double(phaseCount)](RunState& state) { state.buildPart = part; });
        const BuildClock::time_point now = BuildClock::now();
        clock.enter(*phase, now);
        expect(*phase, now);
    };
    const QString game = gameForBuild(host);
    noteMade(host, [&game](InstallRecord& record) { record.game = game; });
    const QStringList arguments = { QStringLiteral("tools/build_mac.sh"), game };
    const ExitStatus status = host.run(host.settings().programs.bash, arguments, work, onLine, isPhaseLine);
    if (!status.succeeded()) {
        if (host.stopping())
            host.fail(StepId::build, failures::stopped());
        // A build the system killed says so only here: the script itself may print nothing.
        host.say(QStringLiteral("build_mac.sh: ") + status.describe());
        host.fail(StepId::build, failures::buildFailed());
    }
    if (!exists(builtExecutable(work)))
        host.fail(StepId::build, failures::buildFailed());
    // Only a build that went through is a measure for the next one; a failed write costs nothing
    // but the estimate.
    writePhaseTimes(timesFile, kind, clock.finish(BuildClock::now()));
    host.post([](RunState& state) { state.buildPart = 1.0; });
    host.set(StepId::build, Step::State::done);
}
