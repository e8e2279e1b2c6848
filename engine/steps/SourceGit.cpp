/*
 * Builds the options that go before the git subcommand, and picks one line of git's output to
 * explain a failure.
 */
#include "SourceGit.h"

QStringList stallLimit(const Settings& settings)
{
    // Git measures in bytes per second and seconds: a count of 60 ends a transfer that stays below
    // 1 byte per second for 60 seconds.
    return { QStringLiteral("-c"), QStringLiteral("http.lowSpeedLimit=1"), QStringLiteral("-c"),
             QStringLiteral("http.lowSpeedTime=%1").arg(settings.stallTime.count()) };
}

QStringList gitIn(const QString& work, const QStringList& arguments)
{
    return QStringList { QStringLiteral("-c"), QStringLiteral("core.quotePath=false"), QStringLiteral("--literal-pathspecs"),
                         QStringLiteral("-C"), work }
    + arguments;
}

QString reasonIn(const QStringList& lines)
{
    // The last line is often advice ("Aborting", "and the repository exists.").
    QString last;
    // "error: a", "fatal: b", "Aborting" gives "error: a"; output with only blank lines gives an
    // empty string.
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QStringLiteral("fatal: ")) || trimmed.startsWith(QStringLiteral("error: ")))
            return trimmed;
        if (!trimmed.isEmpty())
            last = trimmed;
    }
    return last;
}
