// The first two steps: Apple's compiler tools, and Rosetta 2 when an Intel build is asked for
// on Apple silicon. Both run on the pipeline thread and report through the run host.
#include "Steps.h"

#include "engine/RunHost.h"
#include "engine/FailureMessages.h"
#include "engine/Language.h"
#include "engine/GatherFacts.h"
#include "WaitingForUser.h"

#include <chrono>

namespace {

// Has macOS ask for an administrator's password, then installs Rosetta 2 accepting its licence.
const QString rosettaScript = QStringLiteral(
    "do shell script \"/usr/sbin/softwareupdate --install-rosetta --agree-to-license\" with administrator privileges");

// Every check must pass, in order; the first one that fails settles it. The first one's answer
// (on the Mac the tools' folder) is kept for the saved log's header.
bool compilerToolsPresent(RunHost& host)
{
    const QList<Command>& checks = host.settings().programs.toolsCheck;
    for (qsizetype i = 0; i < checks.size(); ++i) {
        if (i > 0) {
            if (!host.ok(checks[i].program, checks[i].arguments))
                return false;
            continue;
        }
        const std::optional<QStringList> answer = host.read(checks[i].program, checks[i].arguments);
        if (!answer)
            return false;
        keepToolsFact(host, *answer);
    }
    return true;
}

bool intelCodeRuns(RunHost& host)
{
    const Command& check = host.settings().programs.rosettaCheck;
    return host.ok(check.program, check.arguments);
}

// uname answers for the installer's own process, which may itself run translated on Apple
// silicon; the kernel flag knows the truth then.
bool appleSilicon(const Machine& machine)
{
    return machine.name() == QStringLiteral("arm64") || machine.arm64() == 1;
}

}

void steps::commandLineTools(RunHost& host)
{
    host.set(StepId::commandLineTools, Step::State::running);
    if (compilerToolsPresent(host)) {
        host.set(StepId::commandLineTools, Step::State::done);
        return;
    }
    if (host.headless())
        throw failures::toolsMissing();

    if (const std::optional<Command>& install = host.settings().programs.toolsInstall)
        host.ok(install->program, install->arguments);
    host.set(StepId::commandLineTools, Step::State::running,
        L("กด “ติดตั้ง” ในหน้าต่างที่ macOS เปิดขึ้นมา แล้วรอให้เสร็จ (ไม่กี่นาทีถึงครึ่งชั่วโมง)",
          "Click “Install” in the window macOS opened and wait for it to finish (a few minutes to half an hour)"));
    const WaitingForUser waiting(host, L("ติดตั้ง Command Line Tools ในหน้าต่างที่ macOS เปิดขึ้นมา",
                                         "install the Command Line Tools in the window macOS opened"));
    // The deadline is looked at before each wait only, so the last check may come up to one
    // poll after it, and no wait starts once it has passed.
    const auto deadline = std::chrono::steady_clock::now() + host.settings().toolsDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!host.pause(host.settings().toolsPoll))
            throw failures::stopped();
        if (compilerToolsPresent(host)) {
            host.set(StepId::commandLineTools, Step::State::done);
            return;
        }
    }
    host.set(StepId::commandLineTools, Step::State::failed);
    throw failures::toolsNotInstalled();
}

void steps::rosetta(RunHost& host)
{
    if (!appleSilicon(host.settings().machine)) {
        host.set(StepId::rosetta, Step::State::skipped, L("Mac รุ่น Intel ไม่ต้องใช้", "Not needed on an Intel Mac"));
        return;
    }
    if (!host.settings().intelBuild) {
        host.set(StepId::rosetta, Step::State::skipped,
            L("ไม่ต้องใช้: แอปรันบน Apple silicon โดยตรง", "Not needed: the app runs natively on Apple silicon"));
        return;
    }
    host.set(StepId::rosetta, Step::State::running);
    if (intelCodeRuns(host)) {
        host.set(StepId::rosetta, Step::State::done);
        return;
    }
    if (host.headless())
        throw failures::rosettaMissing();

    host.set(StepId::rosetta, Step::State::running,
        L("macOS จะถามรหัสผ่านเพื่อติดตั้ง Rosetta 2", "macOS asks for your password to install Rosetta 2"));
    // The prompt's own status says nothing useful (a cancel and a failure look alike); the
    // check afterwards decides.
    host.run(host.settings().programs.osascript, { QStringLiteral("-e"), rosettaScript });
    if (intelCodeRuns(host)) {
        host.set(StepId::rosetta, Step::State::done);
        return;
    }
    host.set(StepId::rosetta, Step::State::failed);
    throw failures::rosettaNotInstalled();
}
