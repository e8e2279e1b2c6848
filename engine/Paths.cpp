#include "Paths.h"

#include <QDir>
#include <QFileInfo>

QString joinPath(const QString& parent, const QString& name)
{
    if (parent.endsWith(QLatin1Char('/')))
        return parent + name;
    return parent + QLatin1Char('/') + name;
}

namespace {

// The home folder, or nothing when it is unknown or the root folder (below which everything
// is).
QString homeToShorten()
{
    const QString home = QDir::homePath();
    return home.isEmpty() || home == QStringLiteral("/") ? QString() : home;
}

// A leading "~" as a whole path component, as a shell would have expanded it had it not been
// quoted; "~user" is not.
QString expandTilde(const QString& value)
{
    if (value == QStringLiteral("~"))
        return QDir::homePath();
    if (value.startsWith(QStringLiteral("~/")))
        return joinPath(QDir::homePath(), value.mid(2));
    return value;
}

}

QString absolutePath(const QString& given)
{
    const QString value = expandTilde(given);
    QString path = QDir::isAbsolutePath(value) ? value : joinPath(QDir::currentPath(), value);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString tildePath(const QString& path)
{
    const QString home = homeToShorten();
    if (home.isEmpty() || !path.startsWith(home))
        return path;
    if (path.size() == home.size() || path[home.size()] == QLatin1Char('/'))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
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
