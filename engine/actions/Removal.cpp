/*
 * Carries out a removal and puts its result into words. removeEverything works through the list
 * from planRemoval in its order, hands each entry to removeOne and gathers the paths still there;
 * a leftover or a stop ends in a thrown failure, so a returned plan means that all it listed went.
 * The support folder takes its own route, because the lock file of this very run lies in it and
 * has to go last. Without the go-ahead, uninstall only plans and prints.
 */
#include "Removal.h"

#include "Room.h"
#include "engine/TreeWalk.h"
#include "engine/FailureMessages.h"
#include "engine/Language.h"
#include "engine/Listing.h"
#include "engine/Paths.h"
#include "engine/RunHost.h"
#include "engine/RunLock.h"

#include <QDir>
#include <QFile>

namespace {

// What removing one entry of the plan did.
struct Outcome {
    qint64 freed = 0;
    QStringList left;
    bool stopped = false;
};

Outcome outcomeOf(const TreeRemoval& removal)
{
    return { removal.freed, removal.left, removal.stopped };
}

// Everything in the support folder, the lock last: this removal holds it until it is done.
Outcome removeSupport(const QString& support, const std::function<bool()>& stop)
{
    const QString lock = RunLock::fileIn(support);
    Outcome outcome;
    for (const QString& name : entriesOf(support)) {
        const QString entry = joinPath(support, name);
        if (entry == lock)
            continue;
        // One entry that fails does not end the loop: the others are still tried, and a single
        // stop marks the whole outcome as stopped.
        const TreeRemoval removal = removeTree(entry, stop);
        outcome.freed += removal.freed;
        outcome.left += removal.left;
        outcome.stopped = outcome.stopped || removal.stopped;
    }
    if (!outcome.left.isEmpty() || outcome.stopped)
        return outcome;
    // Neither result is looked at here: rmdir takes only an empty folder, so a lock file that
    // would not go, or a file that appeared meanwhile, keeps the folder in place and the test
    // below reports it.
    QFile::remove(lock);
    QDir().rmdir(support);
    if (exists(support))
        outcome.left.append(support);
    return outcome;
}

Outcome removeOne(const Removal& removal, const std::function<bool()>& stop)
{
    switch (removal.kind) {
    case Removal::Kind::link:
        if (QFile::remove(removal.path))
            return {};
        return { 0, { removal.path }, false };
    case Removal::Kind::support:
        return removeSupport(removal.path, stop);
    case Removal::Kind::app:
    case Removal::Kind::work:
    case Removal::Kind::previous:
        break;
    }
    return outcomeOf(removeTree(removal.path, stop));
}

QStringList shown(const QStringList& paths)
{
    QStringList texts;
    for (const QString& path : paths)
        texts.append(tildePath(path));
    return texts;
}

}

RemovalPlan removeEverything(RunHost& host)
{
    // Looked at first: with nothing to remove, no lock file is made.
    RemovalPlan plan = planRemoval(host);
    // The first plan may have been made without the lock, and another run could have changed the
    // disk since. Planning again with toRemove takes the lock, so the list worked through is one
    // made under it; a plan made with the lock held stands.
    if (!plan.removals.isEmpty() && !host.lock().held())
        plan = planRemoval(host, true);
    for (const QString& line : plan.leftAlone)
        host.say(line);
    RemovalPlan done { {}, plan.leftAlone, plan.appNotFound, {} };
    const std::function<bool()> stop = [&host] { return host.stopping(); };
    QStringList left;
    bool stopped = false;
    for (const Removal& removal : plan.removals) {
        // Once stopped, what was not reached is left.
        if (stopped) {
            left.append(removal.path);
            continue;
        }
        // The record goes with the support folder only once everything else went, so that a
        // next removal knows what is still to go.
        if (removal.kind == Removal::Kind::support && !left.isEmpty())
            continue;
        const Outcome outcome = removeOne(removal, stop);
        stopped = outcome.stopped;
        if (outcome.left.isEmpty() && !outcome.stopped) {
            host.say(removal.kind == Removal::Kind::link
                         ? removedLinkLine(removal.path)
                         : removedLine(removal.path, outcome.freed));
            done.removals.append({ removal.path, removal.what, outcome.freed, removal.kind });
            continue;
        }
        if (outcome.freed > 0)
            host.say(partlyRemovedLine(removal.path, outcome.freed));
        // When an outcome names no path although it was stopped, the entry itself stands for what
        // is left.
        left += outcome.left.isEmpty() ? QStringList { removal.path } : outcome.left;
    }
    // Comes before both throws, so an emptied folder goes even when the removal as a whole fell
    // short.
    if (!plan.madeApplications.isEmpty())
        QDir().rmdir(plan.madeApplications); // only when empty
    // Tested before the plain failure, since a stopped run can have paths in left too and would
    // otherwise be told as one that could not remove them.
    if (stopped)
        throw failures::removalStopped(shown(left));
    if (!left.isEmpty())
        throw failures::notAllRemoved(shown(left));
    return done;
}

QString removalLine(const Removal& removal)
{
    // All three texts go in by one arg call, so a percent sign and digit inside a path are not
    // taken for a place to fill.
    return QStringLiteral("%1: %2, %3").arg(tildePath(removal.path), removal.what, sizeText(removal.bytes));
}

QString removalEnding(const RemovalPlan& done)
{
    // Has to come before appNotFound: with an unreadable record and nothing else to take, the line
    // below would say that files were removed when none were.
    if (done.removals.isEmpty())
        return L("ไม่มีอะไรของ Quorvale ให้ลบ", "Nothing of Quorvale to remove");
    if (done.appNotFound)
        return L("ลบไฟล์ของตัวติดตั้งแล้ว แต่ไม่พบแอป Quorvale ในโฟลเดอร์ Applications ไฟล์เกม VORNHOLM ของคุณไม่ถูกแตะต้อง",
                 "The installer's files were removed, but no Quorvale app was found in the Applications folders; "
                 "your VORNHOLM files were not touched");
    return L("ลบ Quorvale แล้ว ไฟล์เกม VORNHOLM ของคุณไม่ถูกแตะต้อง", "Quorvale was removed; your VORNHOLM files were not touched");
}

namespace {

// Without the go-ahead, what it would remove.
ActionEnd uninstall(RunHost& host, bool yes)
{
    if (yes) {
        // removeEverything throws unless all went, so this end exists only after a full removal.
        // Its function puts the steps back to waiting and clears what the state knew of the
        // install.
        return { removalEnding(removeEverything(host)), 0, {}, [](RunHost& shown) {
                    for (int i = 0; i < stepCount; ++i)
                        shown.set(StepId(i), Step::State::waiting);
                    shown.post([](RunState& state) {
                        state.finished = false;
                        state.installedApp.reset();
                        state.previousBuild.reset();
                        state.update.reset();
                        state.buildBytes.reset();
                    });
                } };
    }
    const RemovalPlan plan = planRemoval(host);
    for (const QString& line : plan.leftAlone)
        host.say(line);
    if (plan.removals.isEmpty())
        return { removalEnding(plan) };
    host.say(L("จะลบ:", "Would remove:"));
    for (const Removal& removal : plan.removals)
        host.say(QStringLiteral("  ") + removalLine(removal));
    return { L("ยังไม่ได้ลบอะไร: เพิ่ม --yes เพื่อลบรายการเหล่านี้ ไฟล์เกม VORNHOLM ของคุณจะอยู่ที่เดิม",
               "Nothing was removed: add --yes to remove these. Your VORNHOLM files stay where they are.") };
}

}

const ActionKind uninstallAction {
    QStringLiteral("--uninstall"),
    { QStringLiteral("--workdir"), QStringLiteral("--yes") },
    [] {
        return L("แสดงสิ่งที่จะถูกลบ: แอป โฟลเดอร์งาน และเครื่องมือของตัวติดตั้ง",
                 "list what removing Quorvale removes: the app, the work folder, the tools");
    },
    [] { return L("กำลังลบ Quorvale…", "Removing Quorvale…"); },
    uninstall,
    true,
};
