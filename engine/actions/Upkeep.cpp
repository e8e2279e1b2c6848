/*
 * Runs the upkeep jobs: each hands Installer::perform a function that works through a RunHost and
 * changes RunState by posting to it. Freeing room, removing and going back pass through noticeOf,
 * so their closing line or their failure lands in the same notice. The look for an update and the
 * removal plan run with QuietOutput; the first says nothing of a failed check, the second turns
 * its failure into a notice.
 */
#include "Upkeep.h"

#include "BuildFiles.h"
#include "Rollback.h"
#include "engine/AppCopy.h"
#include "UpdateCheck.h"
#include "engine/Attempt.h"
#include "engine/InstallRecord.h"
#include "engine/Installer.h"
#include "engine/Paths.h"
#include "engine/PreviousBuild.h"
#include "engine/QuietOutput.h"
#include "engine/RunHost.h"

#include <QPointer>

namespace {

// The previous build the record names, when it is still whole.
std::optional<KeptBuild> keptPrevious(const InstallRecord& installed)
{
    // The record can outlive the build it names, so the disk is asked before a way back is
    // offered.
    if (installed.previous && isWholeApp(installed.previous->app))
        return installed.previous;
    return std::nullopt;
}

// The work's own result on success; its failure's message as the notice otherwise.
void noticeOf(RunHost& host, const std::function<QString()>& work)
{
    QString notice;
    // When work throws Failed, the assignment inside never happens and the message takes its
    // place; whatever work posted before that still stands.
    if (const std::optional<Failed> failure = attempt([&] { notice = work(); }))
        notice = failure->message;
    host.post([notice](RunState& state) { state.notice = notice; });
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
            host.post([app = installed->app, room, previous = keptPrevious(*installed),
                       held = heldNews(*installed)](RunState& state) {
                // Asked when the posted function runs, not when the job began: a run may have
                // started or finished in between, and its state must not be overwritten.
                if (state.running || state.finished)
                    return;
                state.finished = true;
                state.installedApp = app;
                state.buildBytes = room;
                state.previousBuild = previous;
                state.update = held;
            });
            // Without a checkout there is nothing to compare; the held news taken from the record
            // above stays.
            if (!exists(joinPath(host.workDir(), QStringLiteral(".git"))))
                return;
            UpdateNews news;
            // A check that fails shows nothing.
            if (!attempt([&] { news = checkForUpdate(host); }) && (news.available || news.heldFrom))
                host.post([news](RunState& state) { state.update = news; });
        },
        std::make_unique<QuietOutput>());
}

void freeBuildRoom(Installer& inst)
{
    inst.perform(
        [](RunHost& host) {
            noticeOf(host, [&host] {
                const qint64 freed = freeBuildFiles(host);
                // Reached only when freeing did not throw, so after a failure the earlier size
                // stays in the state.
                host.post([](RunState& state) { state.buildBytes.reset(); });
                const std::optional<QString> wayBack = wayBackLine(host.settings().support);
                return freedLine(freed, host.workDir()) + (wayBack ? QStringLiteral("\n") + *wayBack : QString());
            });
        },
        {}, true);
}

void planRemoval(Installer& inst, QObject* receiver, std::function<void(const RemovalPlan&)> then)
{
    // Shared by the job, which fills it, and the closing callback, which reads it; both can
    // outlast this call. It stays empty when planning failed.
    auto plan = std::make_shared<std::optional<RemovalPlan>>();
    inst.perform(
        [plan](RunHost& host) {
            if (const std::optional<Failed> failure = attempt([&] { *plan = planRemoval(host); }))
                host.post([message = failure->message](RunState& state) { state.notice = message; });
        },
        std::make_unique<QuietOutput>(), true,
        [plan, receiver = QPointer<QObject>(receiver), then = std::move(then)] {
            // The QPointer turns null when the receiver is destroyed meanwhile, so the callback is
            // not run for an object that is gone.
            if (*plan && receiver)
                then(**plan);
        });
}

void removeQuorvale(Installer& inst)
{
    inst.perform(
        [](RunHost& host) {
            noticeOf(host, [&host] {
                // Throws unless everything listed went, so a partial removal skips the resets
                // below and only sets the notice.
                const RemovalPlan done = removeEverything(host);
                for (int i = 0; i < stepCount; ++i)
                    host.set(StepId(i), Step::State::waiting);
                host.post([](RunState& state) {
                    state.finished = false;
                    state.installedApp.reset();
                    state.previousBuild.reset();
                    state.update.reset();
                    state.buildBytes.reset();
                });
                return removalEnding(done);
            });
        },
        {}, true);
}

void goBack(Installer& inst)
{
    inst.perform(
        [](RunHost& host) {
            noticeOf(host, [&host] {
                const Rollback done = rollBack(host);
                // Read again because rollBack has just changed the record. Undoing an earlier
                // rollback clears wentBackFrom, so held is then empty and replaces the old held
                // news.
                const std::optional<InstallRecord> installed = readInstallRecord(host.settings().support);
                host.post([done, held = installed ? heldNews(*installed) : std::nullopt](RunState& state) {
                    state.installedApp = done.back.app;
                    state.previousBuild = done.setAside;
                    state.update = held;
                });
                return rolledBackLine(done);
            });
        },
        {}, true);
}
