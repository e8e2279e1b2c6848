#include "Steps.h"

#include "engine/RunHost.h"
#include "engine/FailureMessages.h"
#include "engine/Paths.h"
#include "BuiltApp.h"
#include "engine/WorkGit.h"
#include "RecordNote.h"
#include "engine/AppCopy.h"
#include "engine/PreviousBuild.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The shared Applications folder when this user may write there, else the user's own (made,
// when missing, with the staging folder).
QString destination(const Settings& settings)
{
    const QString folder = QFileInfo(settings.applications).isWritable()
        ? settings.applications
        : joinPath(QDir::homePath(), QStringLiteral("Applications"));
    return joinPath(folder, QStringLiteral("Quorvale.app"));
}

// The checkout's commit, which the new app is built from.
std::optional<QString> checkoutCommit(RunHost& host)
{
    return WorkGit(host, host.workDir()).answer({ QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("HEAD^{commit}") });
}

// The build the swap replaced, when it is the one recorded there and not the same commit as the
// new one (a second install of one commit must not take the place of the way back); kept as the
// previous build. Else the previous build stays as it was, when it is still there.
std::optional<KeptBuild> previousAfter(RunHost& host, const std::optional<InstallRecord>& before, const QString& dest,
                                       const QString& replaced, const std::optional<QString>& commit)
{
    std::optional<KeptBuild> kept = before ? before->previous : std::nullopt;
    if (kept && !isWholeApp(kept->app))
        kept.reset();
    if (!isWholeApp(replaced))
        return kept;
    // Without the record nothing says which build it was, nor what going back would reach.
    if (!before || before->app != dest) {
        host.say(QStringLiteral("(the app replaced was not recorded as installed here: it is not kept)"));
        return kept;
    }
    if (before->commit == commit) {
        host.say(QStringLiteral("(the app replaced was built from the same commit: the build before stays as it was)"));
        return kept;
    }
    if (!keepPreviousBuild(host, replaced))
        return kept;
    return KeptBuild { previousBuildPlace(host.settings().support), before->commit, before->time };
}

// Records which build is installed now and the way back, for the update check, the removal,
// going back and the saved log. A new build leaves no update check held.
void record(RunHost& host, const QString& app, const std::optional<QString>& commit,
            const std::optional<KeptBuild>& previous, bool madeApplications)
{
    noteMade(host, [&](InstallRecord& record) {
        record.app = app;
        record.commit = commit;
        record.time = QDateTime::currentDateTimeUtc();
        // A folder made once stays the installer's until the removal.
        record.madeApplications = record.madeApplications || madeApplications;
        record.previous = previous;
        record.wentBackFrom.reset();
    });
}

}

void steps::install(RunHost& host)
{
    const QString built = builtApp(host.workDir());
    if (!host.inputs().installToApplications) {
        host.set(StepId::install, Step::State::skipped);
        host.post([built](RunState& state) { state.installedApp = built; });
        return;
    }
    host.set(StepId::install, Step::State::running);
    const QString dest = destination(host.settings());
    const bool folderThere = exists(QFileInfo(dest).path());
    // After the swap the staging holds the old app until it is kept as the previous build, or
    // goes with the staging.
    AppStaging staging(host, dest);
    if (!staging.copy(built))
        host.fail(StepId::install, failures::appNotCopied());
    const std::optional<InstallRecord> before = readInstallRecord(host.settings().support);
    if (const std::error_code error = host.settings().machine.swapInto(staging.app(), dest))
        host.fail(StepId::install, replaceFailure(dest, error));
    // The swap left what stood at the destination where the copy was.
    const std::optional<QString> commit = checkoutCommit(host);
    const std::optional<KeptBuild> previous = previousAfter(host, before, dest, staging.app(), commit);
    record(host, dest, commit, previous, !folderThere);
    host.post([dest, previous](RunState& state) {
        state.installedApp = dest;
        state.previousBuild = previous;
    });
    host.set(StepId::install, Step::State::done, tildePath(dest));
}
