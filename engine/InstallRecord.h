// Which build of Quorvale this installer put into Applications: the app's path, the commit it was
// built from and when. Kept in the support folder, replaced whole at each successful install, and
// read by the update check, the removal and the saved log. Plain file calls, any thread.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

struct InstallRecord {
    QString app;
    std::optional<QString> commit; // nothing when the checkout's commit could not be read
    QDateTime time;                // UTC
};

QString installRecordFile(const QString& support);

// Nothing when the file is missing, unreadable or names no app.
std::optional<InstallRecord> readInstallRecord(const QString& support);
// Written whole or not at all; the system's reason when it could not be.
std::optional<QString> writeInstallRecord(const QString& support, const InstallRecord& record);
