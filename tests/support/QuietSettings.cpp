/*
 * Fills in a Settings value whose programs all point at one failing script, whose folders lie
 * below the given one, and whose machine queries give fixed answers.
 */
#include "QuietSettings.h"

#include "FakeProgram.h"

#include <QDir>

Settings quietSettings(const QString& folder)
{
    // This one path is shared by each program set below. The script exits with status 1 and prints
    // nothing, so a run ends in the handling of a failed program, whichever it starts first.
    const QString fail = writeProgram(folder, QStringLiteral("fail"), QStringLiteral("exit 1"));
    Settings settings;
    settings.repo = QStringLiteral("http://127.0.0.1:9/none.git");
    settings.cmakeURL = QStringLiteral("http://127.0.0.1:9/cmake.tar.gz");
    settings.ninjaURL = QStringLiteral("http://127.0.0.1:9/ninja.zip");
    settings.support = QDir(folder).filePath(QStringLiteral("Quorvale Installer"));
    settings.applications = QDir(folder).filePath(QStringLiteral("Applications"));
    settings.volumes = QDir(folder).filePath(QStringLiteral("Volumes"));
    settings.toolsDeadline = std::chrono::milliseconds(0);
    settings.toolsPoll = std::chrono::milliseconds(10);
    settings.gamePoll = std::chrono::milliseconds(10);

    Programs& programs = settings.programs;
    programs.toolsCheck = { Command { fail, {} } };
    programs.toolsInstall = Command { fail, {} };
    programs.rosettaCheck = Command { fail, {} };
    programs.copyApp = Command { fail, {} };
    programs.keepAwake = Command { fail, {} };
    for (QString* program : { &programs.osascript, &programs.curl, &programs.tar, &programs.unzip,
                              &programs.python3, &programs.git, &programs.bash })
        *program = fail;

    settings.machine.name = [] { return QStringLiteral("x86_64"); };
    // Holds no value, which is different from an answer of 0.
    settings.machine.arm64 = [] { return std::optional<int>(); };
    settings.machine.volumeType = [](const QString&) { return std::optional<QString>(QStringLiteral("apfs")); };
    // 1e12 bytes is 1 TB, given for any path, so the result does not depend on how full the
    // testing machine's disk is.
    settings.machine.availableBytes = [](const QString&) { return std::optional<double>(1e12); };
    return settings;
}
