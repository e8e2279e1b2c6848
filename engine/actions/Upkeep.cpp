#include "Upkeep.h"

#include "BuildFiles.h"
#include "Rollback.h"
#include "engine/AppCopy.h"
#include "UpdateCheck.h"
#include "engine/InstallRecord.h"
#include "engine/Installer.h"
#include "engine/Paths.h"
#include "engine/PreviousBuild.h"
#include "engine/QuietOutput.h"
#include "engine/RunHost.h"

#include <QPointer>

#include <exception>

namespace {

// The previous build the record names, when it is still whole.
std::optional<KeptBuild> keptPrevious(const InstallRecord& installed)
{
    if (installed.previous && isWholeApp(installed.previous->app))
        return installed.previous;
    return std::nullopt;
}

// The work's own result on success; its failure's message as the notice otherwise.
void noticeOf(RunHost& host, const std::function<QString()>& work)
{
    QString notice;
    try {
        notice = work();
    } catch (const Failed& failed) {
        notice = failed.message;
    } catch (const std::exception& error) {
        notice = QString::fromUtf8(error.what());
    }
    host.post([notice](RunState& state) { state.notice = notice; });
}

}

void lookForUpdate(Installer& inst)
{
    inst.perform(
        [](RunHost& host) {
            const std::optional<InstallRecord> installed = readInstallRecord(host.settings().support);
            if (!installed || !exists(installed->app))
                return;
            // What the record says is shown at once, whatever the server answers.
            host.post([previous = keptPrevious(*installed), held = heldNews(*installed)](RunState& state) {
                state.previousBuild = previous;
                state.update = held;
            });
            if (!exists(joinPath(host.workDir(), QStringLiteral(".git"))))
                return;
            try {
                const UpdateNews news = checkForUpdate(host);
                if (news.available || news.heldFrom)
                    host.post([news](RunState& state) { state.update = news; });
            } catch (const std::exception&) {
            } catch (const Failed&) {
            }
        },
        std::make_unique<QuietOutput>());
}

void freeBuildRoom(Installer& inst)
{
    inst.perform(
        [](RunHost& host) {
            noticeOf(host, [&host] {
                const qint64 freed = freeBuildFiles(host);
                host.post([](RunState& state) { state.buildBytes.reset(); });
                const std::optional<QString> wayBack = wayBackLine(host.settings().support);
                return freedLine(freed, host.workDir()) + (wayBack ? QStringLiteral("\n") + *wayBack : QString());
            });
        },
        {}, true);
}

void planRemoval(Installer& inst, QObject* receiver, std::function<void(const RemovalPlan&)> then)
{
    inst.perform(
        [receiver = QPointer<QObject>(receiver), then = std::move(then)](RunHost& host) {
            try {
                const RemovalPlan plan = planRemoval(host);
                // On the main thread, no longer busy, so that a removal the plan leads to may start;
                // handed on from there, so that an alert it opens runs outside the model's update.
                host.post([plan, receiver, then](RunState& state) {
                    state.busy = false;
                    if (receiver)
                        QMetaObject::invokeMethod(receiver.data(), [plan, then] { then(plan); }, Qt::QueuedConnection);
                });
            } catch (const Failed& failed) {
                host.post([message = failed.message](RunState& state) { state.notice = message; });
            }
        },
        std::make_unique<QuietOutput>(), true);
}

void removeQuorvale(Installer& inst)
{
    inst.perform(
        [](RunHost& host) {
            noticeOf(host, [&host] {
                const RemovalPlan done = removeEverything(host);
                for (const QString& line : done.leftAlone)
                    host.say(line);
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
