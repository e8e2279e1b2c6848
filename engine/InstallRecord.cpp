/*
 * Converts the install record to and from a JSON file in the support folder. Reading goes from
 * loadInstallRecord() through recordOf(), which sorts the keys into fields and sets aside those it
 * does not know; writing goes back through objectOf(), which starts from the keys set aside. An
 * empty or invalid value is mostly expressed by leaving its key out, and reading a missing key
 * gives the empty value again. amendInstallRecord() joins both directions for a change to a few
 * fields.
 */
#include "InstallRecord.h"

#include "FileSystem.h"
#include "Paths.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace {

const QString appKey = QStringLiteral("app");
const QString commitKey = QStringLiteral("commit");
const QString timeKey = QStringLiteral("time");
const QString madeApplicationsKey = QStringLiteral("madeApplications");
const QString workKey = QStringLiteral("work");
const QString gameKey = QStringLiteral("game");
const QString toolsKey = QStringLiteral("tools");
const QString previousAppKey = QStringLiteral("previousApp");
const QString previousCommitKey = QStringLiteral("previousCommit");
const QString previousTimeKey = QStringLiteral("previousTime");
const QString wentBackFromKey = QStringLiteral("wentBackFrom");
// Has to list each top-level key that objectOf() writes. A key left out would also land in the
// unknown ones, and its old value would return to the file after the field was cleared. Defined
// after the keys, as it copies them during initialization.
const QStringList knownKeys { appKey, commitKey, timeKey, madeApplicationsKey, workKey, gameKey, toolsKey,
                              previousAppKey, previousCommitKey, previousTimeKey, wentBackFromKey };

QString text(const QJsonObject& object, const QString& key)
{
    return object.value(key).toString();
}

// A missing key, an empty text and a value that is not a string all come out as nothing, because
// toString() gives an empty string for each.
std::optional<QString> optionalText(const QJsonObject& object, const QString& key)
{
    const QString value = text(object, key);
    return value.isEmpty() ? std::nullopt : std::optional(value);
}

QDateTime timeAt(const QJsonObject& object, const QString& key)
{
    return QDateTime::fromString(text(object, key), Qt::ISODate);
}

// Stored in UTC to the second: 14:30 at two hours ahead of UTC becomes 12:30:00Z, which timeAt()
// reads back as UTC. An invalid time writes no key, and a missing key reads as an invalid time.
void putTime(QJsonObject& object, const QString& key, const QDateTime& time)
{
    if (time.isValid())
        object.insert(key, time.toUTC().toString(Qt::ISODate));
}

void putText(QJsonObject& object, const QString& key, const QString& value)
{
    if (!value.isEmpty())
        object.insert(key, value);
}

InstallRecord::Work workOf(const QJsonObject& object)
{
    return { text(object, QStringLiteral("path")), object.value(QStringLiteral("cloned")).toBool(),
             text(object, QStringLiteral("origin")), text(object, QStringLiteral("fetched")) };
}

QJsonObject objectOf(const InstallRecord::Work& work)
{
    QJsonObject object { { QStringLiteral("cloned"), work.cloned } };
    putText(object, QStringLiteral("path"), work.path);
    putText(object, QStringLiteral("origin"), work.origin);
    putText(object, QStringLiteral("fetched"), work.fetched);
    return object;
}

InstallRecord recordOf(const QJsonObject& object)
{
    InstallRecord record;
    record.app = text(object, appKey);
    record.commit = optionalText(object, commitKey);
    record.time = timeAt(object, timeKey);
    record.madeApplications = object.value(madeApplicationsKey).toBool();
    record.work = workOf(object.value(workKey).toObject());
    record.game = text(object, gameKey);
    record.tools = text(object, toolsKey);
    // The app's path decides whether there is a previous build at all; a commit or time without it
    // is dropped, not kept among the unknown keys.
    if (const std::optional<QString> previous = optionalText(object, previousAppKey))
        record.previous = KeptBuild { *previous, optionalText(object, previousCommitKey), timeAt(object, previousTimeKey) };
    record.wentBackFrom = optionalText(object, wentBackFromKey);
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        if (!knownKeys.contains(entry.key()))
            record.unknown.insert(entry.key(), entry.value());
    }
    return record;
}

QJsonObject objectOf(const InstallRecord& record)
{
    // The unknown keys go in first, so a known field inserted later would win over one of the same
    // name.
    QJsonObject object = record.unknown;
    putText(object, appKey, record.app);
    putText(object, commitKey, record.commit.value_or(QString()));
    putTime(object, timeKey, record.time);
    if (record.madeApplications)
        object.insert(madeApplicationsKey, true);
    // The path stands for the whole work entry: without one, neither the cloned flag nor the
    // origin is written.
    if (!record.work.path.isEmpty())
        object.insert(workKey, objectOf(record.work));
    putText(object, gameKey, record.game);
    putText(object, toolsKey, record.tools);
    if (record.previous) {
        putText(object, previousAppKey, record.previous->app);
        putText(object, previousCommitKey, record.previous->commit.value_or(QString()));
        putTime(object, previousTimeKey, record.previous->time);
    }
    putText(object, wentBackFromKey, record.wentBackFrom.value_or(QString()));
    return object;
}

}

QString installRecordFile(const QString& support)
{
    return joinPath(support, QStringLiteral("installed.json"));
}

InstallRecordReading loadInstallRecord(const QString& support)
{
    QFile file(installRecordFile(support));
    // No file is the ordinary state before the first write, so it is told apart from a file that
    // is there but fails to open or parse.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return { InstallRecordReading::State::unusable, {} };
    // A record longer than 64 KiB is cut off here, no longer parses and so counts as unusable.
    const QJsonDocument document = QJsonDocument::fromJson(file.read(64 * 1024));
    if (!document.isObject())
        return { InstallRecordReading::State::unusable, {} };
    return { InstallRecordReading::State::read, recordOf(document.object()) };
}

std::optional<InstallRecord> readInstallRecord(const QString& support)
{
    InstallRecordReading reading = loadInstallRecord(support);
    if (reading.state != InstallRecordReading::State::read)
        return std::nullopt;
    return std::move(reading.record);
}

std::optional<QString> writeInstallRecord(const QString& support, const InstallRecord& record)
{
    if (const std::optional<QString> reason = makeFolders(support))
        return reason;
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failure leaves
    // the earlier record as it was. An error during write() also makes commit() fail, which is why
    // its result alone is tested.
    QSaveFile file(installRecordFile(support));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write(QJsonDocument(objectOf(record)).toJson());
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> amendInstallRecord(const QString& support, const std::function<void(InstallRecord&)>& change)
{
    // The change receives the whole record, so the fields it does not touch, unknown keys
    // included, are written back with it.
    InstallRecord record = readInstallRecord(support).value_or(InstallRecord {});
    change(record);
    return writeInstallRecord(support, record);
}
