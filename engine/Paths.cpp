#include "Paths.h"

#include <QDir>
#include <QFileInfo>

QString joinPath(const QString& parent, const QString& name)
{
    if (parent.endsWith(QLatin1Char('/')))
        return parent + name;
    return parent + QLatin1Char('/') + name;
}

QString absolutePath(const QString& value)
{
    QString path = QDir::isAbsolutePath(value) ? value : joinPath(QDir::currentPath(), value);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString tildePath(const QString& path)
{
    const QString home = QDir::homePath();
    if (home.isEmpty())
        return path;
    return QString(path).replace(home, QStringLiteral("~"));
}

bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}

QString nearestExisting(const QString& path)
{
    QString current = path;
    while (!exists(current)) {
        const qsizetype slash = current.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return QStringLiteral("/");
        current.truncate(slash);
    }
    return current;
}
