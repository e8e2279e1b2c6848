#include "engine/Installer.h"
#include "engine/Language.h"
#include "engine/Paths.h"
#include "FailRow.h"
#include "Listing.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr int row = 4;

// File systems the build cannot work on.
const QStringList refusedTypes = { QStringLiteral("exfat"), QStringLiteral("msdos"), QStringLiteral("ntfs") };

QString notEmptyMessage()
{
    return L("โฟลเดอร์ที่เลือกมีไฟล์อื่นอยู่แล้ว เลือกโฟลเดอร์ว่าง", "The chosen folder is not empty: choose an empty one");
}

void update(Installer& installer, const QString& work)
{
    installer.set(row, Step::State::running, L("อัปเดต", "Updating"));
    const QStringList pull = { QStringLiteral("-C"), work, QStringLiteral("pull"), QStringLiteral("--ff-only"),
                               QStringLiteral("-q") };
    if (installer.run(installer.settings.programs.git, pull) != 0)
        installer.say(QStringLiteral("(could not update; building what is there)"));
}

// Refuses a work folder the build cannot use. Returns the names already in it.
QStringList checkFreshFolder(Installer& installer, const QString& work)
{
    const std::optional<QString> type = installer.settings.machine.volumeType(nearestExisting(work));
    if (type && refusedTypes.contains(*type)) {
        failRow(installer, row,
                L("ไดรฟ์นี้เป็นแบบ ", "This drive is ") + *type
                    + L(" ซึ่ง build ไม่ได้ เลือกไดรฟ์ในเครื่อง หรือไดรฟ์ที่ฟอร์แมตเป็น APFS / Mac OS Extended",
                        ", which the build can't use: choose the Mac's own drive, or a drive formatted APFS or Mac OS Extended"));
    }
    const double need = installer.settings.needGB;
    const double free = installer.freeGB(work);
    if (free < need) {
        const QString format = L("พื้นที่ว่างไม่พอ: ต้องการ %.0f GB แต่มี %.0f GB (เลือกที่เก็บอื่นได้ เช่นไดรฟ์ภายนอก)",
                                 "Not enough space: %.0f GB needed, %.0f GB free (choose another place, such as an external drive)");
        failRow(installer, row, QString::asprintf(format.toUtf8().constData(), need, free));
    }
    // Hidden names, such as the settings file the desktop leaves in every folder it shows, may stay.
    const QStringList names = exists(work) ? entriesOf(work) : QStringList();
    for (const QString& name : names) {
        if (!name.startsWith(QLatin1Char('.')))
            failRow(installer, row, notEmptyMessage());
    }
    return names;
}

bool taken(const QString& path)
{
    return exists(path) || QFileInfo(path).isSymLink();
}

// Moves every entry of one folder into another, or nothing at all when a name is taken there.
bool moveEntries(const QString& from, const QString& to)
{
    const QStringList names = entriesOf(from);
    for (const QString& name : names) {
        if (taken(joinPath(to, name)))
            return false;
    }
    for (const QString& name : names) {
        if (!QDir().rename(joinPath(from, name), joinPath(to, name)))
            return false;
    }
    return true;
}

void clone(Installer& installer, const QString& work, bool folderHasHiddenFiles)
{
    installer.set(row, Step::State::running, L("ดาวน์โหลด", "Downloading"));
    const QString failed = L("ดาวน์โหลดซอร์สไม่สำเร็จ (เช็คอินเทอร์เน็ต)",
                             "Could not download the source (check the internet connection)");
    // "--" keeps a repository address that begins with "-" from being read as an option.
    const auto cloneInto = [&installer](const QString& folder) {
        return installer.run(installer.settings.programs.git,
                             { QStringLiteral("clone"), QStringLiteral("--depth"), QStringLiteral("1"),
                               QStringLiteral("-q"), QStringLiteral("--"), installer.settings.repo, folder });
    };
    if (!folderHasHiddenFiles) {
        if (cloneInto(work) != 0)
            failRow(installer, row, failed);
        return;
    }
    // git clones only into an empty folder, and the user's hidden files must stay where they
    // are: clone into a hidden folder beside them, then move the checkout up.
    QTemporaryDir staging(joinPath(work, QStringLiteral(".quorvale-clone-XXXXXX")));
    if (!staging.isValid() || cloneInto(staging.path()) != 0)
        failRow(installer, row, failed);
    if (!moveEntries(staging.path(), work))
        failRow(installer, row, notEmptyMessage());
}

}

double Installer::freeGB(const QString& path) const
{
    return settings.machine.availableBytes(nearestExisting(path)).value_or(0) / 1e9;
}

void Installer::source()
{
    set(row, Step::State::running);
    const QString work = workDir();
    if (exists(joinPath(work, QStringLiteral(".git"))))
        update(*this, work);
    else
        clone(*this, work, !checkFreshFolder(*this, work).isEmpty());
    set(row, Step::State::done, tildePath(work));
}
