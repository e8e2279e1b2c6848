#include "UpdateRepair.h"

#include "engine/WorkGit.h"
#include "UpdateRecord.h"
#include "engine/Paths.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// A file that the target commit changes: its object id in HEAD (all zeros when HEAD lacks
// it) and in the target.
struct Incoming {
    QString path;
    QString oldId;
    QString newId;
};

bool allZeros(const QString& id)
{
    return !id.isEmpty() && id.count(QLatin1Char('0')) == id.size();
}

// Regular files that differ between HEAD and the target. Lines read
// ":oldmode newmode oldid newid status<TAB>path"; a path that git still quotes (it holds
// control characters) is left alone.
QList<Incoming> incomingFiles(const WorkGit& git, const QString& target)
{
    QList<Incoming> files;
    const std::optional<QStringList> lines
        = git.read({ QStringLiteral("diff-tree"), QStringLiteral("-r"), QStringLiteral("HEAD"), target });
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

// The locks a killed git leaves: the index's, HEAD's and ORIG_HEAD's, the packed refs' and
// the shallow list's beside them, and every branch's under refs.
void removeStaleLocks(const QString& gitDir)
{
    const QStringList lockNames { QStringLiteral("*.lock") };
    for (const QString& name : QDir(gitDir).entryList(lockNames, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(joinPath(gitDir, name));
    QDirIterator refs(joinPath(gitDir, QStringLiteral("refs")), lockNames, QDir::Files | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (refs.hasNext())
        QFile::remove(refs.next());
}

// Brings the working tree, the index and the branch to the recorded commit. The update began
// only when none of the files it changes held a change of the user's, so whatever the cut-short
// checkout wrote there, truncated files included, is replaced. A target whose objects are gone
// is given up, back to where the update began.
void finishRecordedUpdate(RunHost& host, const WorkGit& git, const UpdateRecord& record)
{
    const bool targetThere = git.ok({ QStringLiteral("cat-file"), QStringLiteral("-e"), record.to + QStringLiteral("^{tree}") });
    const QString end = targetThere ? record.to : record.from;
    const QStringList trees = targetThere ? QStringList { record.from, record.to } : QStringList { record.from };
    QStringList output;
    if (!git.run(QStringList { QStringLiteral("read-tree"), QStringLiteral("--reset"), QStringLiteral("-u") } + trees, &output)
             .succeeded()
        || !git.run({ QStringLiteral("update-ref"), QStringLiteral("HEAD"), end }, &output).succeeded())
        failNotWritten(host, git.work(), output);
    removeUpdateRecord(git.gitDir());
}

}

void repairInterruptedUpdate(RunHost& host, const WorkGit& git)
{
    const QString gitDir = git.gitDir();
    if (QFileInfo(gitDir).isDir()) {
        removeStaleLocks(gitDir);
        // A checkout killed before it wrote its first index leaves none; it starts from HEAD's.
        if (!exists(joinPath(gitDir, QStringLiteral("index"))))
            git.run({ QStringLiteral("read-tree"), QStringLiteral("HEAD") });
        if (const std::optional<UpdateRecord> record = readUpdateRecord(gitDir))
            finishRecordedUpdate(host, git, *record);
    }
    // Tracked files missing from the working tree come back; files that are there stay as they are.
    git.run({ QStringLiteral("checkout-index"), QStringLiteral("--all"), QStringLiteral("--quiet") });
}

void putBackIncomingVersions(const WorkGit& git, const QString& target)
{
    QList<Incoming> present;
    for (const Incoming& file : incomingFiles(git, target)) {
        const QFileInfo info(joinPath(git.work(), file.path));
        if (info.isFile() && !info.isSymLink())
            present.append(file);
    }
    if (present.isEmpty())
        return;
    QStringList paths;
    for (const Incoming& file : present)
        paths.append(file.path);
    const std::optional<QStringList> ids = git.read(QStringList { QStringLiteral("hash-object"), QStringLiteral("--") } + paths);
    const std::optional<QStringList> staged = git.read(
        { QStringLiteral("diff-index"), QStringLiteral("--cached"), QStringLiteral("--name-only"), QStringLiteral("HEAD") });
    if (!ids || ids->size() != present.size() || !staged)
        return;
    QStringList restore;
    for (qsizetype i = 0; i < present.size(); ++i) {
        const Incoming& file = present[i];
        if (ids->at(i) != file.newId || staged->contains(file.path))
            continue;
        if (allZeros(file.oldId))
            QFile::remove(joinPath(git.work(), file.path));
        else
            restore.append(file.path);
    }
    if (!restore.isEmpty())
        git.run(QStringList { QStringLiteral("checkout-index"), QStringLiteral("--force"), QStringLiteral("--quiet"),
                              QStringLiteral("--") }
                + restore);
}
