/*
 * Runs a bash script that fills a temporary folder, and reads the KEY=value lines it prints into
 * the table behind the path getters. The constructor builds the world once; publishNewVersion runs
 * the same script again on the same folder. Both go through runBuilder, which leaves the reason
 * for a failure in error_.
 */
#include "SandboxWorld.h"

#include <QProcess>

namespace {

QString builder()
{
    // SOURCE_DIR has to be a macro that holds a string literal, because it is joined to the path
    // at compile time.
    return QStringLiteral(SOURCE_DIR "/scripts/sandbox-world");
}

QString buildOption(SandboxWorld::Build build)
{
    switch (build) {
    case SandboxWorld::Build::works: return {};
    case SandboxWorld::Build::fails: return QStringLiteral("--failing-build");
    case SandboxWorld::Build::sleeps: return QStringLiteral("--sleeping-build");
    }
    return {};
}

}

SandboxWorld::SandboxWorld(Build build)
{
    QStringList arguments;
    // Build::works has no option. It is left out rather than passed on, since an empty string
    // would still reach the script as an argument.
    if (const QString option = buildOption(build); !option.isEmpty())
        arguments.append(option);
    arguments.append(dir_.path());
    QByteArray output;
    if (!runBuilder(arguments, &output))
        return;
    for (const QString& line : QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Splits at the first equals sign, so a value may contain others: "WORK_DIR=/tmp/a=b"
        // gives the key WORK_DIR and the value "/tmp/a=b". A line without a key is skipped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            values_.insert(line.left(equals), line.mid(equals + 1));
    }
    valid_ = !home().isEmpty() && !dataHome().isEmpty() && !support().isEmpty();
    if (!valid_)
        error_ = QStringLiteral("the builder printed no HOME_DIR, DATA_HOME or SUPPORT_DIR: ") + QString::fromUtf8(output);
}

QProcessEnvironment SandboxWorld::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // insert replaces the value inherited from the test's own environment.
    environment.insert(QStringLiteral("HOME"), home());
    environment.insert(QStringLiteral("CFFIXED_USER_HOME"), home());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    return environment;
}

bool SandboxWorld::publishNewVersion()
{
    QByteArray output;
    return runBuilder({ QStringLiteral("--new-version"), dir_.path() }, &output);
}

bool SandboxWorld::runBuilder(const QStringList& arguments, QByteArray* output)
{
    QProcess process;
    process.setProgram(QStringLiteral("/bin/bash"));
    process.setArguments(QStringList { builder() } + arguments);
    process.start();
    // A generous bound so that a hung builder fails the test instead of stalling it.
    const bool ended = process.waitForFinished(120'000);
    *output = process.readAllStandardOutput();
    // After a timeout the builder is still running here; the QProcess destructor kills it on
    // return.
    if (ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    error_ = QStringLiteral("sandbox-world %1 failed: %2")
                 .arg(arguments.join(QLatin1Char(' ')), QString::fromUtf8(process.readAllStandardError()));
    return false;
}
