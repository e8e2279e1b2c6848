/*
 * Runs two quiet jobs through Installer::perform and brings their results back to the window.
 * lookForUpdate posts the facts about the install first and the update news in a second post, so a
 * slow or failed check does not hold back the first. planRemoval passes its plan from the work to
 * the closing callback through a shared optional.
 */
#include "Upkeep.h"

#include "AppCopy.h"
#include "Attempt.h"
#include "InstallRecord.h"
#include "Installer.h"
#include "Language.h"
#include "Paths.h"
#include "PreviousBuild.h"
#include "QuietOutput.h"
#include "RunHost.h"
#include "actions/BuildFiles.h"
#include "actions/UpdateCheck.h"

#include <QPointer>

namespace {

// The previous build the record names, when it is still whole.
std::optional<KeptBuild> keptPrevious(const InstallRecord& installed)
{
    if (installed.previous && isWholeApp(installed.previous->app))
        return installed.previous;
    return std::nullopt;
}

}

void lookForUpdate(Installer& inst)
{
    inst.perform(
        [](RunHost& host) {
            const std::optional<InstallRecord> installed = readInstallRecord(host.settings().support);
            if (!installed || installed->app.isEmpty() || !exists(installed->app))
                return;
            // The window opens on the install that was made: the app to open, the room to free,
            // the way back and, after going back, the update check held.
            const qint64 room = buildBytes(host);
            // The captures are worked out here, before the post, so the reading of the disk they
            // need is not left to the function that changes the state.
            host.post([app = installed->app, room, previous = keptPrevious(*installed),
                       held = heldNews(*installed)](RunState& state) {
                // A run may have started or ended before this is applied; its state must not be
                // overwritten by the older install's.
                if (state.running || state.finished)
                    return;
                state.finished = true;
                state.installedApp = app;
                state.buildBytes = room;
                state.previousBuild = previous;
                state.update = held;
            });
            if (!exists(joinPath(host.workDir(), QStringLiteral(".git"))))
                return;
            UpdateNews news;
            // A check that fails shows nothing.
            if (!attempt([&] { news = checkForUpdate(host); }) && (news.available || news.heldFrom))
                host.post([news](RunState& state) { state.update = news; });
        },
        std::make_unique<QuietOutput>());
}

void planRemoval(Installer& inst, QObject* receiver, std::function<void(const RemovalPlan&)> then)
{
    // Shared because the work fills it and the callback reads it later, when this function has
    // returned. It stays empty when the planning fails.
    auto plan = std::make_shared<std::optional<RemovalPlan>>();
    inst.perform(
        [plan](RunHost& host) {
            if (const std::optional<Failed> failure = attempt([&] { *plan = planRemoval(host); }))
                host.post([message = failure->message](RunState& state) { state.notice = message; });
        },
        std::make_unique<QuietOutput>(), L("กำลังดูว่ามีอะไรให้ลบบ้าง…", "Looking at what there is to remove…"),
        [plan, receiver = QPointer<QObject>(receiver), then = std::move(then)] {
            // The QPointer turns null when the receiver is destroyed, so `then` cannot reach a
            // window that has gone.
            if (*plan && receiver)
                then(**plan);
        });
}
