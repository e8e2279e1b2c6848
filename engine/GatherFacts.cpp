/*
 * Collects free space, the checkout's commit and the install record on the calling thread, then
 * posts them to the run's state in one change. The tools' answer travels separately.
 */
#include "GatherFacts.h"

#include "LogFacts.h"
#include "Paths.h"
#include "RunHost.h"
#include "WorkGit.h"

void refreshLogFacts(RunHost& host, bool probeTools)
{
    const Settings& settings = host.settings();
    if (probeTools && !settings.programs.toolsCheck.isEmpty()) {
        const Command& probe = settings.programs.toolsCheck.first();
        if (const std::optional<QStringList> answer = host.read(probe.program, probe.arguments))
            keepToolsFact(host, *answer);
    }
    LogFacts facts;
    if (const std::optional<double> bytes = settings.machine.availableBytes(nearestExisting(host.workDir())))
        facts.freeGB = *bytes / 1e9;
    // Without this test, git would search the parent folders and could report the commit of a
    // repository around the work folder.
    if (exists(joinPath(host.workDir(), QStringLiteral(".git"))))
        facts.commit = WorkGit(host, host.workDir()).answer({ QStringLiteral("rev-parse"), QStringLiteral("HEAD") });
    facts.installed = readInstallRecord(settings.support);
    // Field by field, so that the tools' answer already published survives.
    host.post([facts](RunState& state) {
        state.facts.freeGB = facts.freeGB;
        state.facts.commit = facts.commit;
        state.facts.installed = facts.installed;
    });
}

void keepToolsFact(RunHost& host, const QStringList& answer)
{
    if (answer.isEmpty())
        return;
    host.post([tools = answer.first()](RunState& state) { state.facts.tools = tools; });
}
