#include "engine/FileSystem.h"
#include "engine/Installer.h"
#include "engine/Language.h"
#include "engine/Paths.h"
#include "CloneStaging.h"
#include "FailRow.h"
#include "Listing.h"
#include "SourceGit.h"
#include "UpdateRepair.h"

namespace {

constexpr int row = 4;

// File systems the build cannot work on.
const QStringList refusedTypes = { QStringLiteral("exfat"), QStringLiteral("msdos"), QStringLiteral("ntfs") };

[[noreturn]] void failNotEmpty(Installer& installer)
{
    failRow(installer, row,
            L("โฟลเดอร์ที่เลือกมีไฟล์อื่นอยู่แล้ว เลือกโฟลเดอร์ว่าง", "The chosen folder is not empty: choose an empty one"));
}

[[noreturn]] void failWriting(Installer& installer, const QString& work, const QString& reason)
{
    failRow(installer, row,
            L("เขียนไฟล์ลงโฟลเดอร์ที่เก็บซอร์ส %1 ไม่ได้: %2", "Could not write to the work folder %1: %2")
                .arg(tildePath(work), reason));
}

void update(Installer& installer, const QString& work)
{
    installer.set(row, Step::State::running, L("อัปเดต", "Updating"));
    repairInterruptedUpdate(installer, work);
    QStringList output;
    const QStringList pull = { QStringLiteral("-C"), work, QStringLiteral("pull"), QStringLiteral("--ff-only"),
                               QStringLiteral("-q") };
    if (installer.run(installer.settings.programs.git, stallLimit(installer.settings) + pull, std::nullopt,
                      [&output](const QString& line) { output.append(line); })
        == 0)
        return;
    const QString reason = reasonIn(output);
    installer.say(QStringLiteral("(could not update; building what is there)")
                  + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
}

// Refuses a work folder the build cannot use.
void checkFreshFolder(Installer& installer, const QString& work)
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
    for (const QString& name : exists(work) ? entriesOf(work) : QStringList()) {
        if (!name.startsWith(QLatin1Char('.')))
            failNotEmpty(installer);
    }
}

void stopOnFailure(Installer& installer, const QString& work, const Staging& staging)
{
    if (staging.result == Staging::Result::nameTaken)
        failNotEmpty(installer);
    if (staging.result == Staging::Result::failed)
        failWriting(installer, work, staging.reason);
}

// git clones only into an empty folder, the user's hidden files must stay where they are, and a
// ".git" must mean a whole checkout: the clone is made in a staging folder and moved up.
void clone(Installer& installer, const QString& work)
{
    installer.set(row, Step::State::running, L("ดาวน์โหลด", "Downloading"));
    if (const std::optional<QString> reason = makeFolders(work))
        failRow(installer, row,
                L("สร้างโฟลเดอร์ที่เก็บซอร์ส %1 ไม่ได้: %2", "Could not create the work folder %1: %2")
                    .arg(tildePath(work), *reason));
    const Staging staging = makeStaging(work);
    stopOnFailure(installer, work, staging);
    // "--" keeps a repository address that begins with "-" from being read as an option.
    const QStringList arguments = { QStringLiteral("clone"), QStringLiteral("--depth"), QStringLiteral("1"),
                                    QStringLiteral("-q"), QStringLiteral("--"), installer.settings.repo, staging.path };
    if (installer.run(installer.settings.programs.git, stallLimit(installer.settings) + arguments) != 0) {
        removeEntry(staging.path);
        failRow(installer, row,
                L("ดาวน์โหลดซอร์สไม่สำเร็จ (เช็คอินเทอร์เน็ต)", "Could not download the source (check the internet connection)"));
    }
    const Staging finished = markFinished(staging.path);
    stopOnFailure(installer, work, finished);
    const Staging moved = moveUp(finished.path, work);
    // The work folder stays as it was when a name is taken.
    if (moved.result == Staging::Result::nameTaken)
        removeEntry(finished.path);
    stopOnFailure(installer, work, moved);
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
    // A clone that a run cut short finished is moved into place; unfinished ones go.
    stopOnFailure(*this, work, recoverStaging(work));
    if (exists(joinPath(work, QStringLiteral(".git")))) {
        update(*this, work);
    } else {
        checkFreshFolder(*this, work);
        clone(*this, work);
    }
    set(row, Step::State::done, tildePath(work));
}
