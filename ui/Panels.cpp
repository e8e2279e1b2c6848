/*
 * Carries out the folder and log commands: each asks through Dialogs, and without an answer leaves
 * everything as it was. A game folder must pass Installer::isGame() before it is set, while a work
 * folder is first put through workFolderFor().
 */
#include "Panels.h"

#include "Dialogs.h"
#include "engine/Installer.h"
#include "engine/Language.h"
#include "engine/SavedLog.h"
#include "engine/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

void pickGame(Installer& inst, Dialogs& dialogs)
{
    const std::optional<QString> folder = dialogs.chooseFolder(
        L("เลือกโฟลเดอร์ “VORNHOLM Steam Edition” (ที่มีโฟลเดอร์ vornholm อยู่ข้างใน)",
          "Choose the “VORNHOLM Steam Edition” folder (the one with the vornholm folder inside)"),
        false);
    if (!folder)
        return;
    if (Installer::isGame(*folder)) {
        inst.setGameDir(*folder);
        return;
    }
    dialogs.inform(L("ไม่พบไฟล์เกมในโฟลเดอร์นี้", "No game files in this folder"),
                   L("ต้องมี vornholm/resources/vornholm_1.02/vornholm_en และ vornholm/workingdir/data",
                     "It needs vornholm/resources/vornholm_1.02/vornholm_en and vornholm/workingdir/data"));
}

void pickWork(Installer& inst, Dialogs& dialogs)
{
    const std::optional<QString> folder = dialogs.chooseFolder(
        L("เลือกที่เก็บซอร์สและไฟล์ build (ต้องการพื้นที่ ~15 GB และเก็บไว้ใช้ตอนทำให้ม็อดเร็วขึ้น)",
          "Where to keep the source and build files (~15 GB; kept for “Make mods faster”)"),
        true);
    if (folder)
        inst.setWorkDir(workFolderFor(*folder));
}

void saveLog(const Installer& inst, Dialogs& dialogs)
{
    const std::optional<QString> file = dialogs.chooseSaveFile(QStringLiteral("Quorvale-install-log.txt"));
    if (file) {
        // Header, lines and ending are read after the dialog has closed, so they show the log as
        // it is then.
        const LogHeader header = headerNow(inst.workDir(), inst.gameDir(), inst.settings.machine.name(),
                                           inst.settings.intelBuild, inst.logFacts());
        writeLog(*file, savedLogLines(header, inst.log(), RunEnding { inst.steps(), inst.failure(), inst.failureHint() }));
    }
}

// Choosing /data gives the Quorvale folder inside it, while /data/Quorvale/ is returned as
// /data/Quorvale, not nested again. cleanPath() drops the trailing slash, which would otherwise
// leave fileName() empty.
QString workFolderFor(const QString& chosen)
{
    const QString name = QStringLiteral("Quorvale");
    const QString folder = QDir::cleanPath(chosen);
    if (QFileInfo(folder).fileName() == name)
        return folder;
    return joinPath(folder, name);
}

// QSaveFile writes to a temporary file that replaces the target only in commit(), so a failure
// leaves an existing file untouched. A failed write() is remembered and makes commit() return
// false.
bool writeLog(const QString& path, const QStringList& lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
    return file.commit();
}
