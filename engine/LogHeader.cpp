/*
 * Gathers what a saved log should say about the computer and turns it into fixed English lines.
 * headerNow() reads only the version and the system's name itself and takes the rest from its
 * caller; headerLines() then formats without looking anything up, and a missing fact gets a word
 * in its place instead of dropping its line.
 */
#include "LogHeader.h"

#include "Paths.h"

#include <QSysInfo>

namespace {

QString orUnknown(const std::optional<QString>& value)
{
    return value.value_or(QStringLiteral("unknown"));
}

QString installedText(const std::optional<InstallRecord>& installed)
{
    // A record without an app path counts as no installation.
    if (!installed || installed->app.isEmpty())
        return QStringLiteral("none recorded");
    return QStringLiteral("%1 at %2 (%3)")
        .arg(orUnknown(installed->commit), installed->time.toUTC().toString(Qt::ISODate), tildePath(installed->app));
}

}

LogHeader headerNow(const QString& workDir, const std::optional<QString>& gameDir, const QString& machine,
                    bool intelAsked, const LogFacts& facts)
{
    // Filled by position, so the order must match LogHeader's members: several are strings, and a
    // swap would still compile.
    return { installerVersion(), QSysInfo::prettyProductName(), machine, intelAsked, workDir, gameDir, facts };
}

QStringList headerLines(const LogHeader& header)
{
    // One decimal: 12.34 is shown as "12.3 GB".
    const QString free = header.facts.freeGB ? QString::number(*header.facts.freeGB, 'f', 1) + QStringLiteral(" GB")
                                             : QStringLiteral("unknown");
    return {
        QStringLiteral("Quorvale Installer ") + header.version,
        QStringLiteral("System: %1, %2").arg(header.system, header.machine),
        QStringLiteral("Intel build asked for: ") + (header.intelAsked ? QStringLiteral("yes") : QStringLiteral("no")),
        QStringLiteral("Command Line Tools: ") + orUnknown(header.facts.tools),
        QStringLiteral("Free space: %1 on the volume of %2").arg(free, tildePath(header.workDir)),
        QStringLiteral("Source commit: ") + orUnknown(header.facts.commit),
        QStringLiteral("Installed: ") + installedText(header.facts.installed),
        QStringLiteral("Game folder: ") + (header.gameDir ? tildePath(*header.gameDir) : QStringLiteral("not found")),
        QStringLiteral("----"),
    };
}

QString installerVersion()
{
    return QStringLiteral(QUORVALE_VERSION);
}
