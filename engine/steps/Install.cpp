#include "Steps.h"

#include "engine/RunHost.h"
#include "engine/FailureMessages.h"
#include "engine/Paths.h"
#include "engine/Staging.h"
#include "BuiltApp.h"
#include "SourceGit.h"
#include "RecordNote.h"

#include <QDir>
#include <QFileInfo>

#include <system_error>

namespace {

// The new app is copied into a staging folder of this kind beside the old one and swapped in
// only when complete, so that the old app stays until the new one can take its place.
const QString staging = QStringLiteral(".Quorvale.app.installing-");

// The shared Applications folder when this user may write there, else the user's own (made,
// when missing, with the staging folder).
QString destination(const Settings& settings)
{
    const QString folder = QFileInfo(settings.applications).isWritable()
        ? settings.applications
        : joinPath(QDir::homePath(), QStringLiteral("Applications"));
    return joinPath(folder, QStringLiteral("Quorvale.app"));
}

Failed swapFailure(const QString& dest, const std::error_code& error)
{
    // Since macOS 13 the system may refuse to let one app change another app's bundle.
    if (error == std::errc::operation_not_permitted || error == std::errc::permission_denied)
        return failures::appReplaceRefused();
    return failures::appNotReplaced(tildePath(dest), QString::fromStdString(error.message()));
}

// Records which build is installed now, for the update check, the removal and the saved log.
void record(RunHost& host, const QString& app, bool madeApplications)
{
    const std::optional<QString> commit
        = WorkGit(host, host.workDir()).answer({ QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("HEAD^{commit}") });
    noteMade(host, [&](InstallRecord& record) {
        record.app = app;
        record.commit = commit;
        record.time = QDateTime::currentDateTimeUtc();
        // A folder made once stays the installer's until the removal.
        record.madeApplications = record.madeApplications || madeApplications;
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
    const QString folder = QFileInfo(dest).path();
    const bool folderThere = exists(folder);
    // Another user's installer may be copying into the shared folder now: only staging whose
    // run has ended goes.
    sweepStaging(folder, staging);

    // After the swap the staging folder holds the old app, and goes with it.
    const StagingFolder holder(folder, staging);
    if (holder.failure())
        host.say(QStringLiteral("(could not make a folder for the copy in %1: %2)").arg(tildePath(folder), *holder.failure()));
    const QString copied = joinPath(holder.path(), QStringLiteral("Quorvale.app"));
    const Command& copy = host.settings().programs.copyApp;
    if (holder.failure() || !host.run(copy.program, copy.arguments + QStringList { built, copied }).succeeded()
        || !exists(joinPath(copied, QStringLiteral("Contents/MacOS/Quorvale"))))
        host.fail(StepId::install, failures::appNotCopied());
    if (const std::error_code error = host.settings().machine.swapInto(copied, dest))
        host.fail(StepId::install, swapFailure(dest, error));
    record(host, dest, !folderThere);
    host.post([dest](RunState& state) { state.installedApp = dest; });
    host.set(StepId::install, Step::State::done, tildePath(dest));
}
