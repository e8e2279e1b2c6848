#include "Processes.h"

#include "FileContents.h"

#include <QRegularExpression>

bool alive(qint64 pid)
{
    const QByteArray fields = contentsOf(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype nameEnd = fields.lastIndexOf(')');
    return nameEnd >= 0 && fields.mid(nameEnd + 2, 1) != "Z";
}

QList<qint64> pidsIn(const QString& file)
{
    QList<qint64> pids;
    const QString text = QString::fromLatin1(contentsOf(file));
    for (const QString& pid : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        pids.append(pid.toLongLong());
    return pids;
}
