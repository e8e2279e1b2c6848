#include "Steps.h"

#include "engine/FailureMessages.h"
#include "engine/GameSearch.h"
#include "engine/Language.h"
#include "engine/Paths.h"
#include "engine/RunHost.h"
#include "WaitingForUser.h"

namespace {

// Why the folder the player gave is passed over, and what is used instead when the search
// found a copy.
QString notAGame(const QString& given, const std::optional<QString>& found)
{
    const QString shown = tildePath(given);
    const QString missing = missingGamePath(given).value_or(QString());
    if (!found)
        return L("%1 ไม่ใช่โฟลเดอร์ VORNHOLM (ไม่มี %2 อยู่ในนั้น)", "%1 is not a VORNHOLM folder (no %2 in it)")
            .arg(shown, missing);
    return L("%1 ไม่ใช่โฟลเดอร์ VORNHOLM (ไม่มี %2 อยู่ในนั้น) จึงใช้ %3 ที่พบในเครื่องนี้",
             "%1 is not a VORNHOLM folder (no %2 in it); using %3, found on this Mac")
        .arg(shown, missing, tildePath(*found));
}

void settle(RunHost& host, const QString& folder, const QString& detail)
{
    host.settleGame(folder);
    host.set(StepId::game, Step::State::done, detail);
}

// The window's folder picker stores only folders that hold the game; waits for one.
QString waitForTheChoice(RunHost& host)
{
    host.set(StepId::game, Step::State::running,
             L("ไม่พบในเครื่อง กด “เลือกโฟลเดอร์เกม…” ด้านบน",
               "Not found on this Mac: press “Choose the game folder…” above"));
    host.post([](RunState& state) { state.needGame = true; });
    const WaitingForUser waiting(host, L("เลือกโฟลเดอร์เกม", "choose the game folder"));
    std::optional<QString> folder;
    while (!(folder = host.gameDir()) || !isGame(*folder)) {
        if (!host.pause(host.settings().gamePoll)) {
            host.post([](RunState& state) { state.needGame = false; });
            throw failures::stopped();
        }
    }
    host.post([](RunState& state) { state.needGame = false; });
    return *folder;
}

}

void steps::game(RunHost& host)
{
    host.set(StepId::game, Step::State::running);
    const GameChoice::Seen given = host.inputs().game->seen();
    if (given.folder && isGame(*given.folder))
        return settle(host, *given.folder, tildePath(*given.folder));
    const std::optional<QString> found = findGame(host.settings());
    if (found && host.offerGame(*found, given)) {
        if (!given.folder)
            return settle(host, *found, tildePath(*found));
        const QString note = notAGame(*given.folder, found);
        host.say(note);
        return settle(host, *found, note);
    }
    // The player chose a folder while the search went on: theirs is the one.
    if (const std::optional<QString> chosen = host.gameDir(); chosen && isGame(*chosen))
        return settle(host, *chosen, tildePath(*chosen));
    if (host.headless())
        throw failures::gameNotFound(given.folder ? std::optional(tildePath(*given.folder)) : std::nullopt);
    if (given.folder)
        host.say(notAGame(*given.folder, std::nullopt));
    const QString chosen = waitForTheChoice(host);
    settle(host, chosen, tildePath(chosen));
}

QString steps::gameForBuild(RunHost& host)
{
    const std::optional<QString> folder = host.gameDir();
    if (!folder)
        return {};
    // Picked after the game step: the row shows it, so that the row and the build agree.
    if (*folder != host.settledGame() && isGame(*folder))
        settle(host, *folder, tildePath(*folder));
    return *folder;
}
