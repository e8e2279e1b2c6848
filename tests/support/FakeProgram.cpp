/*
 * Writes bash scripts that stand in for real programs and reads back how they were called. A
 * recording script and recordedCalls share one format: a line "call", then one line per argument.
 */
#include "FakeProgram.h"

#include "FileContents.h"

#include <QDir>
#include <QFile>

QString writeProgram(const QString& folder, const QString& name, const QString& body)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).absoluteFilePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("#!/bin/bash\n" + body.toUtf8() + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    return path;
}

QString recordingProgram(const QString& folder, const QString& name, int status, const QString& extra)
{
    // Recording comes before the extra lines, so a call is noted even if those exit early. Running
    // "git clone x" appends call, clone and x, which recordedCalls returns as one list of two.
    const QString record = QStringLiteral(
        "{ printf 'call\\n'; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } >> \"$0.args\"\n");
    return writeProgram(folder, name, record + extra + QStringLiteral("\nexit %1").arg(status));
}

QList<QStringList> recordedCalls(const QString& program)
{
    QList<QStringList> calls;
    const QStringList lines = QString::fromUtf8(contentsOf(program + QStringLiteral(".args"))).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line == QStringLiteral("call"))
            calls.append(QStringList());
        else if (!calls.isEmpty() && !line.isEmpty())
            calls.last().append(line);
    }
    return calls;
}
