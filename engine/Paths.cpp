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

namespace {

// A character that continues a folder's name rather than ending it.
bool inName(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_');
}

}

QString tildeText(const QString& text)
{
    const QString home = homeToShorten();
    if (home.isEmpty())
        return text;
    QString shown;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(home); at >= 0; at = text.indexOf(home, at + 1)) {
        const qsizetype end = at + home.size();
        const bool starts = at == 0 || !(inName(text[at - 1]) || text[at - 1] == QLatin1Char('/'));
        const bool ends = end == text.size() || !inName(text[end]);
        if (at < from || !starts || !ends)
            continue;
        shown += text.mid(from, at - from);
        shown += QLatin1Char('~');
        from = end;
    }
    return shown + text.mid(from);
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
