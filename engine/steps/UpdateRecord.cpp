/*
 * Keeps the two commits of an update as a two-line text file in the git folder. Reading yields a
 * record only when both lines carry their key and a well-formed id, so a missing or malformed file
 * counts as no record.
 */
#include "UpdateRecord.h"

#include "engine/Paths.h"

#include <QFile>
#include <QSaveFile>

namespace {

const QString recordName = QStringLiteral("quorvale-update");
const QByteArray fromKey = "from ";
const QByteArray toKey = "to ";

// An object id as git writes it: 40 or 64 lowercase hexadecimal digits.
bool isObjectId(const QByteArray& id)
{
    // SHA-1 ids have 40 digits, SHA-256 ids 64.
    if (id.size() != 40 && id.size() != 64)
        return false;
    for (const char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

}

std::optional<UpdateRecord> readUpdateRecord(const QString& gitDir)
{
    QFile file(joinPath(gitDir, recordName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The writer ends with a newline, so a whole record splits into three parts, the last one
    // empty.
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.size() < 2 || !lines[0].startsWith(fromKey) || !lines[1].startsWith(toKey))
        return std::nullopt;
    const QByteArray from = lines[0].mid(fromKey.size());
    const QByteArray to = lines[1].mid(toKey.size());
    if (!isObjectId(from) || !isObjectId(to))
        return std::nullopt;
    return UpdateRecord { QString::fromLatin1(from), QString::fromLatin1(to) };
}

std::optional<QString> writeUpdateRecord(const QString& gitDir, const UpdateRecord& record)
{
    // QSaveFile fills a temporary file that replaces the record only on commit.
    QSaveFile file(joinPath(gitDir, recordName));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write(fromKey + record.from.toLatin1() + '\n' + toKey + record.to.toLatin1() + '\n');
    // An error in the write above also makes commit fail, so checking here covers both.
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

void removeUpdateRecord(const QString& gitDir)
{
    QFile::remove(joinPath(gitDir, recordName));
}
