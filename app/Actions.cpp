#include "Actions.h"

#include "Headless.h"

#include "engine/Attempt.h"
#include "engine/GameSearch.h"
#include "engine/HeadlessOutput.h"
#include "engine/Installer.h"
#include "engine/Language.h"
#include "engine/PrintedOutput.h"
#include "engine/QuietOutput.h"
#include "engine/RunHost.h"
#include "engine/actions/BuildFiles.h"
#include "engine/actions/Removal.h"
#include "engine/actions/Rollback.h"
#include "engine/Paths.h"
#include "engine/actions/UpdateCheck.h"

#include <QCoreApplication>

namespace {

// An update found is not a failure, yet a script must tell it from none without reading the
// line, which may be Thai: a status of its own, as package managers' checks have.
constexpr int updateAvailableStatus = 100;

// What an action ends with: its last line and the process's exit status.
struct Outcome {
    QString lastLine;
    int status = 0;
};

Outcome checkUpdate(RunHost& host)
{
    const UpdateNews news = checkForUpdate(host);
    if (news.note)
        PrintedOutput().line(*news.note);
    return { newsLine(news), news.available ? updateAvailableStatus : 0 };
}

QString clean(RunHost& host)
{
    return freedLine(freeBuildFiles(host), host.workDir());
}

QString uninstall(RunHost& host, bool yes)
{
    if (yes)
        return removalEnding(removeEverything(host));
    const RemovalPlan plan = planRemoval(host);
    for (const QString& line : plan.leftAlone)
        host.say(line);
    if (plan.removals.isEmpty())
        return removalEnding(plan);
    host.say(L("จะลบ:", "Would remove:"));
    for (const Removal& removal : plan.removals)
        host.say(QStringLiteral("  ") + removalLine(removal));
    return L("ยังไม่ได้ลบอะไร: เพิ่ม --yes เพื่อลบรายการเหล่านี้ ไฟล์เกม VORNHOLM ของคุณจะอยู่ที่เดิม",
             "Nothing was removed: add --yes to remove these. Your VORNHOLM files stay where they are.");
}

QString rollback(RunHost& host, bool yes)
{
    if (yes)
        return rolledBackLine(rollBack(host));
    const Rollback plan = planRollback(host);
    host.say(L("จะนำกลับมา: %1 จาก %2", "Would put back: %1, from %2").arg(versionText(plan.back), tildePath(plan.back.app)));
    if (plan.setAside) {
        host.say(L("จะเก็บไว้แทน: %1 ที่อยู่ใน %2 (ย้อนกลับมาได้อีก)", "Would set aside: %1, now in %2 (you can go back to it again)")
                     .arg(versionText(*plan.setAside), tildePath(plan.setAside->app)));
    }
    return L("ยังไม่ได้เปลี่ยนอะไร: เพิ่ม --yes เพื่อย้อนกลับ", "Nothing was changed: add --yes to go back.");
}

Outcome perform(Action action, bool yes, RunHost& host)
{
    switch (action) {
    case Action::checkUpdate: return checkUpdate(host);
    case Action::clean: return { clean(host) };
    case Action::uninstall: return { uninstall(host, yes) };
    case Action::rollback: return { rollback(host, yes) };
    case Action::none: break;
    }
    return {};
}

}

int runAction(Action action, int argc, char** argv)
{
    const Options options = headlessOptions(argc, argv);
    QCoreApplication app(argc, argv);
    Installer installer({}, nullptr, Installer::GameSearch::later);
    installer.headless = true;
    applyOptions(options, installer);
    // The removals keep the game's files out of what they remove, so they look for them first,
    // unless they were given.
    if ((action == Action::clean || action == Action::uninstall) && !options.gameDir)
        installer.setGameDir(findGame(installer.settings));
    // The check prints one line: git's own lines stay out of it.
    std::unique_ptr<OutputSink> output;
    if (action == Action::checkUpdate)
        output = std::make_unique<QuietOutput>();
    installer.perform(
        [action, yes = options.yes](RunHost& host) {
            Outcome outcome;
            const std::optional<Failed> failure = attempt([&] { outcome = perform(action, yes, host); });
            // The lock goes first, as at the end of a run, so that the next run never meets it.
            host.lock().release();
            if (failure)
                PrintedOutput().ended(failure->message, host.explain(*failure).nextStep);
            printLastLineAndExit(outcome.lastLine, outcome.status);
        },
        std::move(output));
    return app.exec();
}
