#include "engine/Installer.h"
#include "engine/Paths.h"
#include "BuiltApp.h"
#include "FailRow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int row = 6;

// The shared Applications folder when this user may write there, else the user's own.
QString destination(const Settings& settings)
{
    if (QFileInfo(settings.applications).isWritable())
        return joinPath(settings.applications, QStringLiteral("Quorvale.app"));
    const QString own = joinPath(QDir::homePath(), QStringLiteral("Applications"));
    QDir().mkpath(own); // a failure shows in the copy that follows
    return joinPath(own, QStringLiteral("Quorvale.app"));
}

// The old app goes first, so the new one is not merged into it.
void removeOld(const QString& path)
{
    const QFileInfo old(path);
    if (old.isDir() && !old.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

}

void Installer::install()
{
    const QString built = builtApp(workDir());
    if (!installToApplications) {
        set(row, Step::State::skipped);
        post([this, built] { installedApp_ = built; });
        return;
    }
    set(row, Step::State::running);
    const QString dest = destination(settings);
    removeOld(dest);
    const Command& copy = settings.programs.copyApp;
    if (run(copy.program, copy.arguments + QStringList { built, dest }) != 0)
        failRow(*this, row, QStringLiteral("could not copy the app"));
    post([this, dest] { installedApp_ = dest; });
    set(row, Step::State::done, tildePath(dest));
}
