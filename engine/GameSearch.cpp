/*
 * Finds the game by listing likely folders, keeping entries whose name starts with the title, and
 * returning the first that holds the two paths missingGamePath checks. The order of searchRoots
 * therefore decides which of several copies is found.
 */
#include "GameSearch.h"

#include "Paths.h"

#include <QDir>

namespace {

const QString gameTitle = QStringLiteral("VORNHOLM");

// Every folder whose entries may be a copy of the game, in the order they are tried.
QStringList searchRoots(const Settings& settings)
{
    const QString home = QDir::homePath();
    QStringList roots = {
        home + QStringLiteral("/Library/Application Support/Steam/steamapps/common"),
        home,
        home + QStringLiteral("/Downloads"),
        home + QStringLiteral("/Desktop"),
        home + QStringLiteral("/Documents"),
        home + QStringLiteral("/Games"),
    };
    // Windows games bought through Steam inside CrossOver or Whisky live in wine bottles.
    const QStringList bottleFolders = {
        home + QStringLiteral("/Library/Application Support/CrossOver/Bottles"),
        home + QStringLiteral("/Library/Containers/") + settings.whiskyID + QStringLiteral("/Bottles"),
    };
    // Each bottle adds two roots, one for each Program Files folder, whether or not Steam is
    // there.
    for (const QString& bottles : bottleFolders) {
        for (const QString& bottle : settings.machine.entries(bottles)) {
            for (const char* programFiles : { "Program Files (x86)", "Program Files" }) {
                roots.append(bottles + QLatin1Char('/') + bottle + QStringLiteral("/drive_c/")
                             + QLatin1String(programFiles) + QStringLiteral("/Steam/steamapps/common"));
            }
        }
    }
    // A copy on an external drive sits at its root or one folder down.
    for (const QString& volumeName : settings.machine.entries(settings.volumes)) {
        const QString volume = joinPath(settings.volumes, volumeName);
        roots.append(volume);
        // Makes each entry a root too, so "Games/VORNHOLM" on a drive is found, but nothing
        // deeper.
        for (const QString& entry : settings.machine.entries(volume))
            roots.append(volume + QLatin1Char('/') + entry);
    }
    return roots;
}

}

std::optional<QString> missingGamePath(const QString& folder)
{
    // The first missing path is returned, so a folder lacking both reports only the resources
    // path.
    for (const char* path : { "vornholm/resources/vornholm_1.02/vornholm_en", "vornholm/workingdir/data" }) {
        if (!exists(joinPath(folder, QLatin1String(path))))
            return QLatin1String(path);
    }
    return std::nullopt;
}

bool isGame(const QString& folder)
{
    return !missingGamePath(folder);
}

std::optional<QString> findGame(const Settings& settings)
{
    const QStringList roots = searchRoots(settings);
    const QString direct = QDir::homePath() + QLatin1Char('/') + gameTitle;
    // Tried before the roots, so a copy with the exact title in the home folder wins over Steam's.
    if (exists(direct) && isGame(direct))
        return direct;
    for (const QString& root : roots) {
        for (const QString& name : settings.machine.entries(root)) {
            // "VORNHOLM 1.02" passes and "Vornholm" does not; the name only narrows the search,
            // and isGame decides.
            if (!name.startsWith(gameTitle, Qt::CaseSensitive))
                continue;
            const QString candidate = joinPath(root, name);
            if (isGame(candidate))
                return candidate;
        }
    }
    return std::nullopt;
}

