#include "UpdateCheck.h"

#include "PortCheckout.h"
#include "engine/FailureMessages.h"
#include "engine/InstallRecord.h"
#include "engine/Language.h"
#include "engine/LocalCause.h"
#include "engine/Paths.h"
#include "engine/RunHost.h"
#include "engine/steps/SourceGit.h"
#include "engine/steps/SourceUpdate.h"

namespace {

QString commitOf(const WorkGit& git, const QString& name)
{
    const std::optional<QString> id
        = git.answer({ QStringLiteral("rev-parse"), QStringLiteral("--verify"), QStringLiteral("-q"), name + QStringLiteral("^{commit}") });
    if (!id)
        throw failures::sourceDamaged(tildePath(git.work()));
    return *id;
}

UpdateNews newsOf(const WorkGit& git, const QString& commit, bool available)
{
    const QString shortened
        = git.answer({ QStringLiteral("rev-parse"), QStringLiteral("--short"), commit }).value_or(commit.left(7));
    QString subject;
    if (available)
        subject = git.answer({ QStringLiteral("log"), QStringLiteral("-1"), QStringLiteral("--format=%s"), commit }).value_or(QString());
    return { available, shortened, subject };
}

}

UpdateNews checkForUpdate(RunHost& host)
{
    const QString work = host.workDir();
    const WorkGit git(host, work);
    lockPortCheckout(host, git);
    QStringList output;
    if (!fetchNewest(git, output)) {
        if (const std::optional<LocalCause> cause = localCauseIn(output))
            throw failures::sourceNotWritten(tildePath(work), explain(*cause));
        throw failures::updateNotChecked(reasonIn(output));
    }
    const QString checkout = commitOf(git, QStringLiteral("HEAD"));
    const QString newest = commitOf(git, incomingRef);
    const std::optional<InstallRecord> installed = readInstallRecord(host.settings().support);
    // After going back, the build left is no update until the port moves past it.
    if (installed && installed->wentBackFrom == newest) {
        UpdateNews held = newsOf(git, installed->commit.value_or(checkout), false);
        held.heldFrom = newsOf(git, newest, false).commit;
        return held;
    }
    if (newest != checkout)
        return newsOf(git, newest, true);
    // An update that was built but never installed: the app is older than its checkout.
    const bool behind = installed && installed->commit && *installed->commit != checkout && exists(installed->app);
    return newsOf(git, checkout, behind);
}

QString newsLine(const UpdateNews& news)
{
    if (!news.available)
        return L("Quorvale เป็นรุ่นล่าสุดแล้ว (%1)", "Quorvale is up to date (%1)").arg(news.commit);
    return L("มีอัปเดต: %1 (%2)", "An update is available: %1 (%2)").arg(news.subject, news.commit);
}

std::optional<UpdateNews> heldNews(const InstallRecord& installed)
{
    if (!installed.wentBackFrom)
        return std::nullopt;
    return UpdateNews { false, installed.commit.value_or(QString()).left(7), {}, installed.wentBackFrom->left(7) };
}

QString heldLine(const QString& commit)
{
    return L("คุณย้อนกลับจาก %1 แล้ว: จะมีอัปเดตให้เมื่อพอร์ตมีรุ่นใหม่กว่านั้น",
             "You went back from %1; an update is offered when the port moves past it")
        .arg(commit);
}
