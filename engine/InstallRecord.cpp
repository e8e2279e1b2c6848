#include "InstallRecord.h"

#include "FileSystem.h"
#include "Paths.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

std::optional<QString> textAt(const QJsonObject& object, const QString& key)
{
    const QString text = object.value(key).toString();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

QDateTime timeAt(const QJsonObject& object, const QString& key)
{
    return QDateTime::fromString(object.value(key).toString(), Qt::ISODate);
}

void insertText(QJsonObject& object, const QString& key, const std::optional<QString>& text)
{
    if (text)
        object.insert(key, *text);
}

}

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
    InstallRecord record { app, textAt(object, QStringLiteral("commit")), timeAt(object, QStringLiteral("time")) };
    if (const std::optional<QString> previous = textAt(object, QStringLiteral("previousApp"))) {
        record.previous = KeptBuild { *previous, textAt(object, QStringLiteral("previousCommit")),
                                      timeAt(object, QStringLiteral("previousTime")) };
    }
    record.wentBackFrom = textAt(object, QStringLiteral("wentBackFrom"));
    return record;
}

std::optional<QString> writeInstallRecord(const QString& support, const InstallRecord& record)
{
    if (const std::optional<QString> reason = makeFolders(support))
        return reason;
    QJsonObject object { { QStringLiteral("app"), record.app },
                         { QStringLiteral("time"), record.time.toUTC().toString(Qt::ISODate) } };
    insertText(object, QStringLiteral("commit"), record.commit);
    if (record.previous) {
        object.insert(QStringLiteral("previousApp"), record.previous->app);
        object.insert(QStringLiteral("previousTime"), record.previous->time.toUTC().toString(Qt::ISODate));
        insertText(object, QStringLiteral("previousCommit"), record.previous->commit);
    }
    insertText(object, QStringLiteral("wentBackFrom"), record.wentBackFrom);
    QSaveFile file(installRecordFile(support));
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write(QJsonDocument(object).toJson());
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
