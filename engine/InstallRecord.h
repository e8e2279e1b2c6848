// Which build of Quorvale this installer put into Applications: the app's path, the commit it was
// built from and when; the build it replaced, kept in the support folder as the way back; and,
// after going back, the commit the player left. Kept in the support folder, replaced whole at
// each change, and read by the update check, the removal, going back and the saved log. Plain
// file calls, any thread.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One build of the app: where it is, the commit it was built from and when it was installed.
struct KeptBuild {
    QString app;
    std::optional<QString> commit; // nothing when the checkout's commit could not be read
    QDateTime time;                // UTC
};

struct InstallRecord {
    QString app;
    std::optional<QString> commit; // nothing when the checkout's commit could not be read
    QDateTime time;                // UTC
    // The build this one replaced, kept so that the player can go back to it.
    std::optional<KeptBuild> previous = {};
    // The commit the player went back from: the update check offers nothing until the port
    // moves past it.
    std::optional<QString> wentBackFrom = {};
};

QString installRecordFile(const QString& support);

// Nothing when the file is missing, unreadable or names no app.
std::optional<InstallRecord> readInstallRecord(const QString& support);
// Written whole or not at all; the system's reason when it could not be.
std::optional<QString> writeInstallRecord(const QString& support, const InstallRecord& record);
