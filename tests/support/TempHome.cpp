/*
 * Creates folders and files below a temporary home folder.
 */
#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// dir_ is declared before environment_, so the folder exists before the guard gets its path and is
// deleted only after the guard is gone.
TempHome::TempHome()
    : environment_(dir_.path())
{
}

QString TempHome::make(const QString& relative) const
{
    const QString full = dir_.filePath(relative);
    QDir().mkpath(full);
    return full;
}

QString TempHome::write(const QString& relative, const QByteArray& contents) const
{
    const QString full = dir_.filePath(relative);
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    file.open(QIODevice::WriteOnly);
    file.write(contents);
    return full;
}
