#include "UpdateCheck.h"

#include "engine/PortCheckout.h"
#include "engine/FailureMessages.h"
#include "engine/InstallRecord.h"
#include "engine/Language.h"
#include "engine/LocalCause.h"
#include "engine/Paths.h"
#include "engine/RunHost.h"
#include "engine/WorkGit.h"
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
    return { available, shortened, subject, std::nullopt };
}

}

UpdateNews checkForUpdate(RunHost& host)
{
    const QString work = host.workDir();
    const WorkGit git(host, work);
    try {
        lockPortCheckout(host, git, CheckoutUse::look, LockActivity::check);
    } catch (const Failed& failed) {
        // "pass --workdir" would send a player who never installed looking for a folder.
        if (failed.id == FailureId::noCheckout && !readInstallRecord(host.settings().support))
            throw failures::notInstalledYet();
        throw;
    }
    const FetchSource source = fetchSource(host, git);
    QStringList output;
    if (!fetchNewest(git, source, output)) {
        if (const std::optional<LocalCause> cause = localCauseIn(output))
            throw failures::sourceNotWritten(tildePath(work), *cause);
        // git's words when the server's HEAD leads to no branch: the server answered.
        if (output.filter(QStringLiteral("couldn't find remote ref HEAD"), Qt::CaseInsensitive).size() > 0)
            throw failures::noBranchOnServer();
        throw failures::updateNotChecked(reasonIn(output));
    }
    const QString checkout = commitOf(git, QStringLiteral("HEAD"));
    const QString newest = commitOf(git, incomingRef);
    const std::optional<InstallRecord> installed = readInstallRecord(host.settings().support);
    UpdateNews news;
    if (installed && installed->wentBackFrom == newest) {
        // After going back, the build left is no update until the port moves past it.
        news = newsOf(git, installed->commit.value_or(checkout), false);
        news.heldFrom = newsOf(git, newest, false).commit;
    } else if (newest != checkout) {
        news = newsOf(git, newest, true);
    } else {
        // An update that was built but never installed: the app is older than its checkout.
        const bool behind = installed && installed->commit && *installed->commit != checkout && exists(installed->app);
        news = newsOf(git, checkout, behind);
    }
    news.note = source.note;
    return news;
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
    UpdateNews held { false, installed.commit.value_or(QString()).left(7), {}, std::nullopt };
    held.heldFrom = installed.wentBackFrom->left(7);
    return held;
}

QString heldLine(const QString& commit)
{
    return L("คุณย้อนกลับจาก %1 แล้ว: จะมีอัปเดตให้เมื่อพอร์ตมีรุ่นใหม่กว่านั้น",
             "You went back from %1; an update is offered when the port moves past it")
        .arg(commit);
}

namespace {

// An update found is not a failure, yet a script must tell it from none without reading the
// line, which may be Thai: a status of its own, as package managers' checks have.
constexpr int updateAvailableStatus = 100;

ActionEnd checkUpdate(RunHost& host, bool)
{
    const UpdateNews news = checkForUpdate(host);
    return { newsLine(news), news.available ? updateAvailableStatus : 0,
             news.note ? QStringList { *news.note } : QStringList {} };
}

}

const ActionKind checkUpdateAction {
    QStringLiteral("--check-update"),
    { QStringLiteral("--workdir"), QStringLiteral("--repo") },
    [] {
        return L("ตรวจว่า Quorvale มีอัปเดตไหม โดยไม่เปลี่ยนอะไร\n(0 เป็นรุ่นล่าสุด, 100 มีอัปเดต, 1 ตรวจไม่ได้)",
                 "say whether Quorvale has an update, changing nothing\n"
                 "(0: up to date, 100: an update is available, 1: cannot tell)");
    },
    [] { return L("กำลังตรวจหาอัปเดต…", "Checking for an update…"); },
    checkUpdate,
    false,
    true,
};
