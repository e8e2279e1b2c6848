/*
 * Measures or removes a tree by calls relative to an open folder, so each step looks at a name
 * inside the folder it came from and not at a whole path again. Top opens the parent of the
 * starting entry; surveyTree and removeTree take the entry's device from it and hand both to
 * Survey or Remover, which recurse depth first. Both get a folder's names from namesIn, whose
 * order, ".git" last, is what the removal relies on. The path strings carried along serve the
 * reports and the game test.
 */
#include "TreeWalk.h"

#include "GameSearch.h"
#include "Paths.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray gitName = ".git";

// The folder's names, ".git" last; the descriptor stays the caller's.
QList<QByteArray> namesIn(int folder)
{
    QList<QByteArray> names;
    // closedir also closes the descriptor the listing was made from, so the listing gets a
    // duplicate and `folder` stays open for the calls on its children.
    const int copy = ::dup(folder);
    DIR* listing = copy < 0 ? nullptr : ::fdopendir(copy);
    if (!listing) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(listing);
    // A folder holding ".git", "a" and "src" gives "a", "src", ".git"; emptyOut needs this order
    // to keep ".git" until the rest has gone.
    if (names.removeOne(gitName))
        names.append(gitName);
    return names;
}

int openFolder(int parent, const QByteArray& name)
{
    // O_NOFOLLOW makes the open fail if the name has become a link since it was looked at, so the
    // walk cannot be led elsewhere.
    return ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The parent folder of the top, and the top's own name in it.
struct Top {
    int parent = -1;
    QByteArray name;
    // "/w/build" gives the parent "/w" and the name "build". The path must not end in a slash,
    // which would leave the name empty. Links above the top are followed; the top itself is not.
    explicit Top(const QString& path)
        : parent(::open(QFile::encodeName(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
        , name(QFile::encodeName(QFileInfo(path).fileName()))
    {
    }
    ~Top()
    {
        if (parent >= 0)
            ::close(parent);
    }
};

struct Survey {
    dev_t device;
    TreeSurvey found;

    void walk(int parent, const QByteArray& name, const QString& path, bool top)
    {
        struct stat entry {};
        if (::fstatat(parent, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
            return;
        // st_blocks counts units of 512 bytes, so 8 blocks add 4096; a file with holes counts for
        // less than its length.
        found.bytes += qint64(entry.st_blocks) * 512;
        if (!S_ISDIR(entry.st_mode))
            return;
        if (entry.st_dev != device) {
            found.otherVolumes.append(path);
            return;
        }
        if (isGame(path))
            found.games.append(path);
        const int folder = openFolder(parent, name);
        if (folder < 0)
            return;
        for (const QByteArray& child : namesIn(folder)) {
            // The top's own ".git" is not reported; whyKept in BuildFiles.cpp looks for that one
            // itself.
            if (child == gitName && !top)
                found.repositories.append(path);
            walk(folder, child, joinPath(path, QFile::decodeName(child)), false);
        }
        ::close(folder);
    }
};

struct Remover {
    dev_t device;
    const std::function<bool()>& stop;
    TreeRemoval done;

    // Whether the entry went, with all it held.
    bool remove(int parent, const QByteArray& name, const QString& path)
    {
        struct stat entry {};
        // An entry that has already disappeared counts as gone, but adds nothing to what was
        // freed.
        if (::fstatat(parent, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT;
        // Taken now, because the entry can no longer be asked once it is unlinked.
        const qint64 size = qint64(entry.st_blocks) * 512;
        if (S_ISDIR(entry.st_mode)) {
            // The device is compared first, so emptyOut never starts on a folder of another file
            // system.
            if (entry.st_dev != device || !emptyOut(parent, name, path))
                return leave(path, entry.st_dev == device);
        }
        if (::unlinkat(parent, name.constData(), S_ISDIR(entry.st_mode) ? AT_REMOVEDIR : 0) != 0)
            return leave(path, true);
        done.freed += size;
        return true;
    }

    // Removes what the folder holds; ".git" only once all else went.
    bool emptyOut(int parent, const QByteArray& name, const QString& path)
    {
        const int folder = openFolder(parent, name);
        if (folder < 0)
            return false;
        bool all = true;
        for (const QByteArray& child : namesIn(folder)) {
            // A stop takes effect between children; `all` turned false keeps this folder, and so
            // every folder above it.
            if (stop()) {
                done.stopped = true;
                all = false;
                break;
            }
            if (child == gitName && !all)
                break;
            // remove stands before `&& all` so that the remaining children are still tried after
            // one has failed.
            all = remove(folder, child, joinPath(path, QFile::decodeName(child))) && all;
        }
        ::close(folder);
        return all;
    }

    // A folder that is not empty because something in it stayed is not listed itself.
    bool leave(const QString& path, bool sameVolume)
    {
        // With "/w/a/x" last in the list, "/w/a" is not added, as its child already explains it;
        // the added slash keeps "/w/ab/x" from hiding "/w/a". The last item is enough because the
        // walk goes depth first. After a stop nothing more is listed.
        if (!done.stopped && (!sameVolume || done.left.isEmpty() || !done.left.last().startsWith(path + QLatin1Char('/'))))
            done.left.append(path);
        return false;
    }
};

}

TreeSurvey surveyTree(const QString& top)
{
    const Top at(top);
    struct stat entry {};
    if (at.parent < 0 || ::fstatat(at.parent, at.name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    // The device is the top's own and not its parent's, so a top that is itself a mount point is
    // still entered.
    Survey survey { entry.st_dev, {} };
    survey.walk(at.parent, at.name, top, true);
    return survey.found;
}

TreeRemoval removeTree(const QString& top, const std::function<bool()>& stop)
{
    const Top at(top);
    struct stat entry {};
    if (at.parent < 0 || ::fstatat(at.parent, at.name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    Remover removal { entry.st_dev, stop, {} };
    removal.remove(at.parent, at.name, top);
    return removal.done;
}
