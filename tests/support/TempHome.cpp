#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempHome::TempHome()
    : oldHome_(qgetenv("HOME"))
    , oldDataHome_(qgetenv("XDG_DATA_HOME"))
{
    qputenv("HOME", dir_.path().toUtf8());
    qunsetenv("XDG_DATA_HOME");
}

TempHome::~TempHome()
{
    qputenv("HOME", oldHome_);
    qputenv("XDG_DATA_HOME", oldDataHome_);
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
