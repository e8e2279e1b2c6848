/*
 * Hands the caller's change to amendInstallRecord; a returned reason means the write failed and is
 * only logged, so the step goes on.
 */
#include "RecordNote.h"

#include "engine/Paths.h"
#include "engine/RunHost.h"

void noteMade(RunHost& host, const std::function<void(InstallRecord&)>& change)
{
    const QString support = host.settings().support;
    if (const std::optional<QString> reason = amendInstallRecord(support, change))
        host.say(QStringLiteral("(could not write the installer's record %1: %2)")
                     .arg(tildePath(installRecordFile(support)), *reason));
}
