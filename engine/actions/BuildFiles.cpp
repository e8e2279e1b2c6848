/*
 * Decides which untracked entries of the checkout are the build's, and measures or removes them.
 * planBuildFiles asks git for the entries, surveys each with surveyTree and lets whyKept hold back
 * those with something of the player's inside; it changes nothing. buildBytes adds up such a plan,
 * while freeBuildFiles makes one under the run lock and gives its entries to removeTree. The clean
 * action wraps freeBuildFiles for both front ends.
 */
#include "BuildFiles.h"

#include "engine/PortCheckout.h"
#include "Room.h"
#include "engine/FailureMessages.h"
#include "engine/FileIdentity.h"
#include "engine/InstallRecord.h"
#include "engine/Language.h"
#include "engine/Paths.h"
#include "engine/PreviousBuild.h"
#include "engine/RunHost.h"
#include "engine/TreeWalk.h"
#include "engine/WorkGit.h"

#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace {

// Whether removing the entry (never followed, were it a link) would remove the path too.
bool holds(const QString& entry, const QString& path)
{
    const std::optional<FileIdentity> own = entryIdentity(entry);
    // Climbs from the path to the root, comparing identities: for "/w/build/out/X.app" and the
    // entry "/w/build" it tries X.app, out and then build, which matches. A path that does not
    // exist resolves to an empty string and is held by nothing.
    QString folder = QFileInfo(path).canonicalFilePath();
    while (own && !folder.isEmpty()) {
        if (targetIdentity(folder) == own)
            return true;
        // The parent of "/" is "/" again, so without this the loop would not end.
        if (folder == QStringLiteral("/"))
            break;
        folder = QFileInfo(folder).path();
    }
    return false;
}

// Why the entry stays; nothing when it is the build's.
std::optional<QString> whyKept(const WorkGit& git, const QString& entry, const QStringList& kept, const TreeSurvey& survey)
{
    // The survey finds games lying inside the entry; `kept` adds the game folder in use and the
    // installed app, compared by identity so that another spelling of the path still matches.
    if (!survey.games.isEmpty()
        || std::any_of(kept.cbegin(), kept.cend(), [&entry](const QString& path) { return holds(entry, path); }))
        return L("ไม่ลบ %1: มีไฟล์เกม VORNHOLM หรือแอปที่ติดตั้งไว้อยู่ข้างใน", "Left alone: %1 holds your VORNHOLM files or the installed app")
            .arg(tildePath(entry));
    QStringList repositories = survey.repositories;
    // The survey leaves out a ".git" directly in its top, so the entry itself is tested here. A
    // link is exempt, as removing it does not touch the repository it leads to.
    if (QFileInfo(joinPath(entry, QStringLiteral(".git"))).exists() && !isLink(entry))
        repositories.prepend(entry);
    for (const QString& repository : repositories) {
        // With the work folder "/w", "/w/libs/x" becomes "libs/x"; the 1 skips the slash. This
        // relies on the entry having been joined to git.work(), which must not end in a slash
        // itself.
        const QString name = repository.mid(git.work().size() + 1);
        // One the port ignores is the build's own (a library it fetched); any other is the player's.
        if (!git.ok({ QStringLiteral("check-ignore"), QStringLiteral("-q"), QStringLiteral("--"), name }))
            return L("ไม่ลบ %1: มี git repository ของมันเอง (%2)", "Left alone: %1 holds a git repository of its own (%2)")
                .arg(tildePath(entry), tildePath(repository));
    }
    return std::nullopt;
}

}

BuildFilesPlan planBuildFiles(RunHost& host, const WorkGit& git)
{
    // Untracked and ignored alike (no ignore rules but the hidden top-level names); a folder
    // that is wholly the build's comes as one entry.
    const std::optional<QStringList> listed = git.read({ QStringLiteral("ls-files"), QStringLiteral("--others"),
                                                         QStringLiteral("--directory"), QStringLiteral("--exclude=/.*") });
    QStringList kept;
    if (const std::optional<QString> game = host.gameDir())
        kept.append(*game);
    if (const std::optional<InstallRecord> installed = readInstallRecord(host.settings().support); installed && !installed->app.isEmpty())
        kept.append(installed->app);
    BuildFilesPlan plan;
    // When git cannot list the files the plan comes out empty, so nothing is removed on a guess.
    for (QString name : listed.value_or(QStringList())) {
        // With --directory git ends a folder's name in a slash, which would leave surveyTree and
        // removeTree with an empty last name.
        if (name.endsWith(QLatin1Char('/')))
            name.chop(1);
        const QString entry = joinPath(git.work(), name);
        // A name git had to quote names nothing here.
        if (name.isEmpty() || !entryIdentity(entry))
            continue;
        const TreeSurvey survey = surveyTree(entry);
        if (const std::optional<QString> why = whyKept(git, entry, kept, survey)) {
            plan.leftAlone.append(*why);
            continue;
        }
        // entries and bytes are filled together, so the same index in both means the same entry.
        plan.entries.append(entry);
        plan.bytes.append(survey.bytes);
    }
    return plan;
}

QStringList buildFiles(RunHost& host, const WorkGit& git)
{
    return planBuildFiles(host, git).entries;
}

qint64 buildBytes(RunHost& host)
{
    const WorkGit git(host, host.workDir());
    if (!isPortCheckout(host, git))
        return 0;
    const BuildFilesPlan plan = planBuildFiles(host, git);
    return std::accumulate(plan.bytes.cbegin(), plan.bytes.cend(), qint64(0));
}

qint64 freeBuildFiles(RunHost& host)
{
    const QString work = host.workDir();
    const WorkGit git(host, work);
    lockPortCheckout(host, git, CheckoutUse::look, LockActivity::freeingRoom);
    BuildFilesPlan plan = planBuildFiles(host, git);
    // Only a removal takes the lock where none was: with nothing to free, nothing is made.
    if (!plan.entries.isEmpty() && !host.lock().held()) {
        lockPortCheckout(host, git, CheckoutUse::change, LockActivity::freeingRoom);
        // Planned again under the lock, because the folder may have changed since the first plan
        // was made without it.
        plan = planBuildFiles(host, git);
    }
    for (const QString& line : plan.leftAlone)
        host.say(line);
    const std::function<bool()> stop = [&host] { return host.stopping(); };
    qint64 freed = 0;
    QStringList left;
    bool stopped = false;
    for (const QString& entry : plan.entries) {
        // After a stop the remaining entries are not touched, but still named as left.
        if (stopped) {
            left.append(tildePath(entry));
            continue;
        }
        // Asked before the removal, since afterwards there is no entry left to ask.
        const bool link = isLink(entry);
        const TreeRemoval removal = removeTree(entry, stop);
        freed += removal.freed;
        stopped = removal.stopped;
        if (removal.gone()) {
            host.say(link ? removedLinkLine(entry)
                          : removedLine(entry, removal.freed));
            continue;
        }
        if (removal.freed > 0)
            host.say(partlyRemovedLine(entry, removal.freed));
        // A removal that was stopped can end with an empty list; the entry itself is then named,
        // so that the message does not miss it.
        for (const QString& path : removal.left.isEmpty() ? QStringList { entry } : removal.left)
            left.append(tildePath(path));
    }
    // Comes before the test of `left`, which a stop fills too; otherwise a stop would be reported
    // as a failure to remove.
    if (stopped)
        throw failures::removalStopped(left);
    if (!left.isEmpty()) {
        // The exception takes the place of the return value, so the room already freed has to be
        // said before it.
        if (freed > 0)
            host.say(freedLine(freed, work));
        throw failures::notAllRemoved(left);
    }
    return freed;
}

QString freedLine(qint64 bytes, const QString& work)
{
    if (bytes <= 0)
        return L("ไม่มีไฟล์ build ให้ลบใน %1", "Nothing to free in %1").arg(tildePath(work));
    return L("คืนพื้นที่ %1 ใน %2 แล้ว", "Freed %1 in %2").arg(sizeText(bytes), tildePath(work));
}

namespace {

ActionEnd clean(RunHost& host, bool)
{
    const qint64 freed = freeBuildFiles(host);
    const std::optional<QString> wayBack = wayBackLine(host.settings().support);
    // Reached only when every planned entry went, as freeBuildFiles throws otherwise; the window
    // can then drop its figure for the build's files.
    return { freedLine(freed, host.workDir()), 0, wayBack ? QStringList { *wayBack } : QStringList {},
             [](RunHost& shown) { shown.post([](RunState& state) { state.buildBytes.reset(); }); } };
}

}

// The fields go by position: the last `true` is needsGame, so that planBuildFiles knows the game
// folder to keep, and quiet keeps its default of false. The extern declaration in the header is
// what makes this const object visible to other files.
const ActionKind cleanAction {
    QStringLiteral("--clean"),
    { QStringLiteral("--workdir") },
    [] {
        return L("ลบไฟล์ที่ build สร้างไว้ในโฟลเดอร์งาน เพื่อคืนพื้นที่ (แอปยังอยู่)",
                 "free the room the build's files take in the work folder (the app stays)");
    },
    [] { return L("กำลังคืนพื้นที่…", "Freeing up space…"); },
    clean,
    true,
};
