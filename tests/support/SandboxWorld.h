// A world on disk in which the real installer runs from start to end: a home with the game
// and a filled tools folder, and a bare git repository of a tiny port. Made by
// scripts/sandbox-world in a temporary folder that lives as long as the object.
#pragma once

#include <QHash>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

class SandboxWorld {
public:
    // How the port's build script ends: with the app, with an error, or sleeping until ended.
    enum class Build { works, fails, sleeps };

    explicit SandboxWorld(Build build = Build::works);

    // False when the builder failed; error() then holds what it printed.
    bool isValid() const { return valid_; }
    QString error() const { return error_; }

    QString home() const { return value("HOME_DIR"); }
    // The installer's own folder under the world's environment.
    QString support() const { return value("SUPPORT_DIR"); }
    // The data folder that XDG_DATA_HOME names in a run (the Mac does not read it).
    QString dataHome() const { return value("DATA_HOME"); }
    QString game() const { return value("GAME_DIR"); }
    QString tools() const { return value("TOOLS_DIR"); }
    QString repoPath() const { return value("PORT_REPO"); }
    QString repoURL() const { return value("PORT_URL"); }
    QString work() const { return value("WORK_DIR"); }
    // With Build::sleeps: where the build script writes its process id and its child's.
    QString buildPids() const { return value("BUILD_PIDS"); }

    // The environment of a run in this world: HOME and CFFIXED_USER_HOME are the world's home,
    // XDG_DATA_HOME its data folder.
    QProcessEnvironment environment() const;

    // Commits the next VERSION to the port's repository; false when that failed.
    bool publishNewVersion();

private:
    QString value(const char* key) const { return values_.value(QString::fromLatin1(key)); }
    bool runBuilder(const QStringList& arguments, QByteArray* output);

    QTemporaryDir dir_;
    QHash<QString, QString> values_;
    bool valid_ = false;
    QString error_;
};
