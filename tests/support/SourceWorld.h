// A port repository made on disk for the source step's tests: two commits in a seed
// repository published as a bare one, a git that records its arguments before running the
// real one, and a machine that reports a roomy APFS volume. One test function owns it.
#pragma once

#include "engine/Installer.h"
#include "support/TempHome.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

class SourceWorld {
public:
    SourceWorld();
    SourceWorld(const SourceWorld&) = delete; // the machine queries point back at it
    SourceWorld& operator=(const SourceWorld&) = delete;

    // Commits these files (path, content) in the seed, removing the named ones, and pushes
    // the commit to the bare repository.
    bool publish(const QList<std::pair<QString, QByteArray>>& files, const QString& message,
                 const QStringList& removed = {});
    std::unique_ptr<Installer> installer() const;

    TempHome home;
    QString seed = home.path() + "/seed";
    QString bare = home.path() + "/port.git";
    QString work = home.path() + "/Quorvale";
    QString recordingGit;
    QString askedType;
    // The first folder whose free space was asked: the step's (the facts for the log's header,
    // gathered after every work on the model, ask again).
    QString askedSpace;
    Settings settings;
};

// Runs the real git with a fixed author; true when it succeeded.
bool git(const QStringList& arguments);
// What the real git printed on its standard output, trimmed; empty when it failed.
QString gitOutput(const QStringList& arguments);
// The names in a folder, hidden ones too.
QSet<QString> namesIn(const QString& folder);
// True when the checkout is the newest commit of the bare repository's default branch, with
// nothing changed or left over.
bool cleanAtUpstream(const SourceWorld& world);
