/*
 * Answers questions about processes from the system's process list, and ends a whole tree of them.
 * Each answer is a snapshot: processes may start or end right after it.
 */
#include "Processes.h"

#include "FileContents.h"

#include "engine/platform/Platform.h"

#include <QProcess>
#include <QRegularExpression>

#include <csignal>

bool alive(qint64 pid)
{
    return platform::processStartTime(pid_t(pid)).has_value();
}

QList<qint64> pidsIn(const QString& file)
{
    QList<qint64> pids;
    const QString text = QString::fromLatin1(contentsOf(file));
    for (const QString& pid : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        pids.append(pid.toLongLong());
    return pids;
}

namespace {

// What the system's process list prints with these arguments.
QString psOutput(const QStringList& arguments)
{
    QProcess ps;
    ps.start(QStringLiteral("/bin/ps"), arguments);
    ps.waitForFinished();
    return QString::fromLatin1(ps.readAllStandardOutput());
}

}

bool catchesSignal(qint64 pid, int signal)
{
    const QString mask = psOutput({ QStringLiteral("-o"), QStringLiteral("sigcatch="), QStringLiteral("-p"),
                                    QString::number(pid) }).trimmed();
    bool ok = false;
    const qulonglong bits = mask.toULongLong(&ok, 16);
    // Signal n is bit n - 1 of the mask: for SIGTERM, 15, a mask of 4000 shifted right by 14
    // leaves 1. When the process is gone, the empty text fails to parse and the answer is false.
    return ok && (bits >> (signal - 1) & 1) != 0;
}

QList<qint64> processTree(qint64 root)
{
    // 0 is no process here: the system's own processes are its children.
    if (root <= 0)
        return {};
    // Maps each parent to its children, the reverse of what ps prints.
    QMultiHash<qint64, qint64> children;
    const QString table = psOutput({ QStringLiteral("-A"), QStringLiteral("-o"), QStringLiteral("pid="),
                                     QStringLiteral("-o"), QStringLiteral("ppid=") });
    for (const QString& line : table.split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() == 2)
            children.insert(fields[1].toLongLong(), fields[0].toLongLong());
    }
    QList<qint64> tree { root };
    // The list grows while it is walked, so the children of each added process are looked up in
    // turn. An index stays valid through this, where an iterator might not.
    for (qsizetype i = 0; i < tree.size(); ++i)
        tree += children.values(tree[i]);
    return tree;
}

void killTree(qint64 root)
{
    // The tree is complete before the first kill; children of a killed parent get a new parent and
    // could no longer be found from the root.
    for (qint64 pid : processTree(root))
        ::kill(pid_t(pid), SIGKILL);
}
