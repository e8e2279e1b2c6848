// The open and save panels off the Mac: Qt's own, starting in the home folder. The process's
// current folder is no place to start: for a program started from a desktop it is often "/",
// where a save cannot succeed.
#include "SystemDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace {

std::optional<QString> chosen(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

}

std::optional<QString> SystemDialogs::chooseFolder(const QString& message, bool canCreateFolders)
{
    // Without ReadOnly the panel offers a button that makes a new folder.
    QFileDialog::Options options = QFileDialog::ShowDirsOnly;
    if (!canCreateFolders)
        options |= QFileDialog::ReadOnly;
    return chosen(QFileDialog::getExistingDirectory(QApplication::activeWindow(), message, QDir::homePath(),
                                                    options));
}

std::optional<QString> SystemDialogs::chooseSaveFile(const QString& proposedName)
{
    return chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(),
                                               QDir(QDir::homePath()).filePath(proposedName)));
}
