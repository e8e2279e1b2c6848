#include "InstallRecord.h"

#include "FileSystem.h"
#include "Paths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

QString installRecordFile(const QString& support)
{
    return joinPath(support, QStringLiteral("installed.json"));
}

std::optional<InstallRecord> readInstallRecord(const QString& support)
{
    QFile file(installRecordFile(support));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    const QString app = object.value(QStringLiteral("app")).toString();
    if (app.isEmpty())
        return std::nullopt;
    InstallRecord record { app, std::nullopt,
                           QDateTime::fromString(object.value(QStringLiteral("time")).toString(), Qt::ISODate) };
    if (const QString commit = object.value(QStringLiteral("commit")).toString(); !commit.isEmpty())
        record.commit = commit;
    return record;
}

std::optional<QString> writeInstallRecord(const QString& support, const InstallRecord& record)
{
    if (const std::optional<QString> reason = makeFolders(support))
        return reason;
    QJsonObject object { { QStringLiteral("app"), record.app },
                         { QStringLiteral("time"), record.time.toUTC().toString(Qt::ISODate) } };
    if (record.commit)
        object.insert(QStringLiteral("commit"), *record.commit);
    QSaveFile file(installRecordFile(support));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write(QJsonDocument(object).toJson());
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
