#include "Steps.h"

#include "engine/FailureMessages.h"
#include "engine/GameSearch.h"
#include "engine/Language.h"
#include "engine/Paths.h"
#include "engine/RunHost.h"
#include "WaitingForUser.h"

void steps::game(RunHost& host)
{
    host.set(StepId::game, Step::State::running);
    std::optional<QString> folder = host.gameDir();
    if (!folder || !isGame(*folder)) {
        folder = findGame(host.settings());
        host.chooseGame(folder);
    }
    if (!folder) {
        if (host.headless())
            throw failures::gameNotFound();
        // The window's folder picker stores only folders that hold the game; wait for one.
        host.set(StepId::game, Step::State::running,
                 L("ไม่พบในเครื่อง กด “เลือกโฟลเดอร์เกม…” ด้านบน",
                   "Not found on this Mac: press “Choose the game folder…” above"));
        host.post([](RunState& state) { state.needGame = true; });
        const WaitingForUser waiting(host, L("เลือกโฟลเดอร์เกม", "choose the game folder"));
        while (!(folder = host.chosenGame()) || !isGame(*folder)) {
            if (!host.pause(host.settings().gamePoll)) {
                host.post([](RunState& state) { state.needGame = false; });
                throw failures::stopped();
            }
        }
        host.chooseGame(folder);
        host.post([](RunState& state) { state.needGame = false; });
    }
    host.set(StepId::game, Step::State::done, tildePath(*folder));
}
