#include "Actions.h"

#include "Headless.h"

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

#include <exception>

namespace {

// The lock goes first, as at the end of a run, so that the next run never meets it.
[[noreturn]] void end(RunHost& host, const QString& lastLine)
{
    host.lock().release();
    printLastLineAndExit(lastLine, 0);
}

void checkUpdate(RunHost& host)
{
    end(host, newsLine(checkForUpdate(host)));
}

void clean(RunHost& host)
{
    end(host, freedLine(freeBuildFiles(host), host.workDir()));
}

void uninstall(RunHost& host, bool yes)
{
    if (yes) {
        const RemovalPlan done = removeEverything(host);
        for (const QString& line : done.leftAlone)
            host.say(line);
        end(host, removalEnding(done));
    }
    const RemovalPlan plan = planRemoval(host);
    for (const QString& line : plan.leftAlone)
        host.say(line);
    if (plan.removals.isEmpty())
        end(host, removalEnding(plan));
    host.say(L("จะลบ:", "Would remove:"));
    for (const Removal& removal : plan.removals)
        host.say(QStringLiteral("  ") + removalLine(removal));
    end(host, L("ยังไม่ได้ลบอะไร: เพิ่ม --yes เพื่อลบรายการเหล่านี้ ไฟล์เกม VORNHOLM ของคุณจะอยู่ที่เดิม",
          "Nothing was removed: add --yes to remove these. Your VORNHOLM files stay where they are."));
}

void rollback(RunHost& host, bool yes)
{
    if (yes)
        end(host, rolledBackLine(rollBack(host)));
    const Rollback plan = planRollback(host);
    host.say(L("จะนำกลับมา: %1 จาก %2", "Would put back: %1, from %2").arg(versionText(plan.back), tildePath(plan.back.app)));
    if (plan.setAside) {
        host.say(L("จะเก็บไว้แทน: %1 ที่อยู่ใน %2 (ย้อนกลับมาได้อีก)", "Would set aside: %1, now in %2 (you can go back to it again)")
                     .arg(versionText(*plan.setAside), tildePath(plan.setAside->app)));
    }
    end(host, L("ยังไม่ได้เปลี่ยนอะไร: เพิ่ม --yes เพื่อย้อนกลับ", "Nothing was changed: add --yes to go back."));
}

void perform(Action action, bool yes, RunHost& host)
{
    switch (action) {
    case Action::checkUpdate: return checkUpdate(host);
    case Action::clean: return clean(host);
    case Action::uninstall: return uninstall(host, yes);
    case Action::rollback: return rollback(host, yes);
    case Action::none: return;
    }
}

}

int runAction(Action action, int argc, char** argv)
{
    const Options options = headlessOptions(argc, argv);
    QCoreApplication app(argc, argv);
    // The removals keep the game's files out of what they remove, so they look for them first.
    Installer installer({}, nullptr,
                        action == Action::checkUpdate || action == Action::rollback ? Installer::GameSearch::later : Installer::GameSearch::atOnce);
    installer.headless = true;
    applyOptions(options, installer);
    // The check prints one line: git's own lines stay out of it.
    std::unique_ptr<OutputSink> output;
    if (action == Action::checkUpdate)
        output = std::make_unique<QuietOutput>();
    installer.perform(
        [action, yes = options.yes](RunHost& host) {
            std::optional<Failed> failure;
            try {
                perform(action, yes, host);
            } catch (const Failed& failed) {
                failure = failed;
            } catch (const std::exception& error) {
                failure = Failed { QString::fromUtf8(error.what()) };
            }
            host.lock().release();
            if (failure)
                PrintedOutput().ended(failure->message, host.explain(*failure).nextStep);
        },
        std::move(output));
    return app.exec();
}
