#include "UpdateRepair.h"

#include "engine/RunHost.h"
#include "engine/Paths.h"
#include "SourceGit.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// A file that the upstream branch changes: its object id in HEAD (all zeros when HEAD lacks
// it) and upstream.
struct Incoming {
    QString path;
    QString oldId;
    QString newId;
};

// The lines a git call printed; nothing when it failed.
std::optional<QStringList> linesOf(RunHost& host, const QString& work, const QStringList& arguments)
{
    QStringList lines;
    const ExitStatus status = host.run(host.settings().programs.git, gitIn(work, arguments), std::nullopt,
                                       [&lines](const QString& line) { lines.append(line); });
    if (!status.succeeded())
        return std::nullopt;
    return lines;
}

bool allZeros(const QString& id)
{
    return !id.isEmpty() && id.count(QLatin1Char('0')) == id.size();
}

// Regular files that differ between HEAD and the upstream branch, which an interrupted pull
// has already fetched. Lines read ":oldmode newmode oldid newid status<TAB>path"; a path
// that git still quotes (it holds control characters) is left alone.
QList<Incoming> incomingFiles(RunHost& host, const QString& work)
{
    QList<Incoming> files;
    const std::optional<QStringList> lines
        = linesOf(host, work, { QStringLiteral("diff-tree"), QStringLiteral("-r"), QStringLiteral("HEAD"),
                                     QStringLiteral("@{upstream}") });
    for (const QString& line : lines.value_or(QStringList())) {
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        const QStringList fields = line.left(tab).split(QLatin1Char(' '));
        const QString path = line.mid(tab + 1);
        if (tab < 0 || fields.size() != 5 || !fields[1].startsWith(QStringLiteral("100"))
            || path.startsWith(QLatin1Char('"')))
            continue;
        files.append({ path, fields[2], fields[3] });
    }
    return files;
}

// Files in the working tree that hold exactly the upstream version while the index still
// holds HEAD's (for a new file: it is untracked) are put back as HEAD has them, so that the
// fast-forward can write them itself.
void putBackIncomingVersions(RunHost& host, const QString& work)
{
    // Only a fast-forward can have been cut short; on a history that went apart there is
    // nothing to put back, and its whole difference would flood the log.
    if (!host.ok(host.settings().programs.git,
                      gitIn(work, { QStringLiteral("merge-base"), QStringLiteral("--is-ancestor"), QStringLiteral("HEAD"),
                                    QStringLiteral("@{upstream}") })))
        return;
    QList<Incoming> present;
    for (const Incoming& file : incomingFiles(host, work)) {
        const QFileInfo info(joinPath(work, file.path));
        if (info.isFile() && !info.isSymLink())
            present.append(file);
    }
    if (present.isEmpty())
        return;
    QStringList paths;
    for (const Incoming& file : present)
        paths.append(file.path);
    const std::optional<QStringList> ids
        = linesOf(host, work, QStringList { QStringLiteral("hash-object"), QStringLiteral("--") } + paths);
    const std::optional<QStringList> staged = linesOf(
        host, work,
        { QStringLiteral("diff-index"), QStringLiteral("--cached"), QStringLiteral("--name-only"), QStringLiteral("HEAD") });
    if (!ids || ids->size() != present.size() || !staged)
        return;
    QStringList restore;
    for (qsizetype i = 0; i < present.size(); ++i) {
        const Incoming& file = present[i];
        if (ids->at(i) != file.newId || staged->contains(file.path))
            continue;
        if (allZeros(file.oldId))
            QFile::remove(joinPath(work, file.path));
        else
            restore.append(file.path);
    }
    if (!restore.isEmpty())
        host.run(host.settings().programs.git,
                      gitIn(work, QStringList { QStringLiteral("checkout-index"), QStringLiteral("--force"),
                                                QStringLiteral("--quiet"), QStringLiteral("--") }
                                  + restore));
}

}

void repairInterruptedUpdate(RunHost& host, const QString& work)
{
    const QString git = host.settings().programs.git;
    const QString gitDir = joinPath(work, QStringLiteral(".git"));
    if (QFileInfo(gitDir).isDir()) {
        // A git that was killed leaves its lock behind, and no git of an earlier run is still
        // running when a run starts.
        QFile::remove(joinPath(gitDir, QStringLiteral("index.lock")));
        // A checkout killed before it wrote its first index leaves none; it starts from HEAD's.
        if (!exists(joinPath(gitDir, QStringLiteral("index"))))
            host.run(git, gitIn(work, { QStringLiteral("read-tree"), QStringLiteral("HEAD") }));
    }
    putBackIncomingVersions(host, work);
    // Tracked files missing from the working tree come back; files that are there stay as they are.
    host.run(git, gitIn(work, { QStringLiteral("checkout-index"), QStringLiteral("--all"), QStringLiteral("--quiet") }));
}
