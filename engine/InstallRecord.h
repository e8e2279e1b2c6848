// What this installer made on the computer: the work folder (whether it cloned it, the address
// it came from and the commit last fetched into it), the game folder it built with, the tools,
// the app in Applications with the commit it was built from, the build that app replaced (kept in
// the support folder as the way back) and, after going back, the commit the player left. Kept in
// the support folder, changed at each step that makes something and replaced whole each time, so
// that the window and every action start from what was made and a removal removes only that.
// Keys it does not know are kept as they were. Plain file calls, any thread.
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

// One build of the app: where it is, the commit it was built from and when it was installed.
struct KeptBuild {
    QString app;
    std::optional<QString> commit; // nothing when the checkout's commit could not be read
    QDateTime time;                // UTC
};

struct InstallRecord {
    QString app;                   // empty until an app was installed
    std::optional<QString> commit; // the app's commit; nothing when it could not be read
    QDateTime time;                // when the app was installed, UTC
    bool madeApplications = false; // the installer made the user's own Applications folder

    struct Work {
        QString path;   // empty until a checkout was used
        bool cloned = false;
        QString origin;  // the address the checkout's source comes from
        QString fetched; // the commit the installer last brought the checkout to
    } work;

    QString game;  // the game folder the last build read
    QString tools; // the private tools folder

    // The build this one replaced, kept so that the player can go back to it.
    std::optional<KeptBuild> previous = {};
    // The commit the player went back from: the update check offers nothing until the port
    // moves past it.
    std::optional<QString> wentBackFrom = {};

    QJsonObject unknown; // keys of other versions of the installer, written back unchanged
};

QString installRecordFile(const QString& support);

// How reading the record went: there is none yet, it is there but cannot be used (damaged,
// unreadable), or it was read.
struct InstallRecordReading {
    enum class State { absent, unusable, read };
    State state = State::absent;
    InstallRecord record;
};
InstallRecordReading loadInstallRecord(const QString& support);

// The record when it was read; nothing when it is missing or unusable.
std::optional<InstallRecord> readInstallRecord(const QString& support);
// Written whole or not at all; the system's reason when it could not be.
std::optional<QString> writeInstallRecord(const QString& support, const InstallRecord& record);
// The record read (a fresh one when there is none or it cannot be used), changed and written.
std::optional<QString> amendInstallRecord(const QString& support, const std::function<void(InstallRecord&)>& change);
