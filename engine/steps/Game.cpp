#include "engine/Installer.h"
#include "engine/Language.h"
#include "engine/Paths.h"
#include "Listing.h"

#include <QCoreApplication>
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
    for (const QString& bottles : bottleFolders) {
        for (const QString& bottle : entriesOf(bottles)) {
            for (const char* programFiles : { "Program Files (x86)", "Program Files" }) {
                roots.append(bottles + QLatin1Char('/') + bottle + QStringLiteral("/drive_c/")
                             + QLatin1String(programFiles) + QStringLiteral("/Steam/steamapps/common"));
            }
        }
    }
    // A copy on an external drive sits at its root or one folder down.
    for (const QString& volumeName : entriesOf(settings.volumes)) {
        const QString volume = joinPath(settings.volumes, volumeName);
        roots.append(volume);
        for (const QString& entry : entriesOf(volume))
            roots.append(volume + QLatin1Char('/') + entry);
    }
    return roots;
}

}

bool Installer::isGame(const QString& folder)
{
    return exists(joinPath(folder, QStringLiteral("vornholm/resources/vornholm_1.02/vornholm_en")))
        && exists(joinPath(folder, QStringLiteral("vornholm/workingdir/data")));
}

std::optional<QString> Installer::findGame(const Settings& settings)
{
    const QStringList roots = searchRoots(settings);
    const QString direct = QDir::homePath() + QLatin1Char('/') + gameTitle;
    if (exists(direct) && isGame(direct))
        return direct;
    for (const QString& root : roots) {
        for (const QString& name : entriesOf(root)) {
            if (!name.startsWith(gameTitle, Qt::CaseSensitive))
                continue;
            const QString candidate = joinPath(root, name);
            if (isGame(candidate))
                return candidate;
        }
    }
    return std::nullopt;
}

void Installer::searchGameLater()
{
    if (gameSearchAbandoned_)
        return;
    gameSearchAbandoned_ = std::make_shared<bool>(false);
    const int setsBefore = [this] {
        std::lock_guard lock(foldersMutex_);
        return gameDirSets_;
    }();
    std::thread([this, abandoned = gameSearchAbandoned_, setsBefore, settings = settings] {
        const std::optional<QString> found = findGame(settings);
        QCoreApplication* app = QCoreApplication::instance();
        if (!found || !app)
            return;
        // Taken on the main thread, where the model is made and goes.
        QMetaObject::invokeMethod(
            app,
            [this, abandoned, setsBefore, found] {
                if (*abandoned)
                    return;
                const bool setMeanwhile = [this, setsBefore] {
                    std::lock_guard lock(foldersMutex_);
                    return gameDirSets_ != setsBefore;
                }();
                if (!setMeanwhile)
                    setGameDir(found);
            },
            Qt::QueuedConnection);
    }).detach();
}

void Installer::game()
{
    set(3, Step::State::running);
    std::optional<QString> folder = gameDir();
    if (!folder || !isGame(*folder)) {
        folder = findGame(settings);
        setGameDir(folder);
    }
    if (!folder) {
        if (headless)
            throw Failed { QStringLiteral("VORNHOLM was not found; pass --game") };
        // The window's folder picker stores only folders that hold the game; wait for one.
        set(3, Step::State::running,
            L("ไม่พบในเครื่อง กด “เลือกโฟลเดอร์เกม…” ด้านบน",
              "Not found on this Mac: press “Choose the game folder…” above"));
        post([this] { needGame_ = true; });
        while (!(folder = gameDir()) || !isGame(*folder)) {
            if (!pause(settings.gamePoll)) {
                post([this] { needGame_ = false; });
                throw stopped();
            }
        }
        post([this] { needGame_ = false; });
    }
    set(3, Step::State::done, tildePath(*folder));
}
