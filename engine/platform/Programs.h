// The programs the steps call, by absolute path: the ones every system shares, then each
// system's own (SystemPrograms.h).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A program by absolute path with the arguments that always come first.
struct Command {
    QString program;
    QStringList arguments;
};

// The system programs the steps call. On the Mac these are the Mac's own; elsewhere a few
// stand-ins take their place so that every step runs on a development machine.
struct Programs {
    QList<Command> toolsCheck;          // all must succeed: the compiler is installed
    std::optional<Command> toolsInstall; // opens the system's installer for the compiler tools
    Command rosettaCheck;               // succeeds when Intel code can run
    QString osascript;
    QString curl;
    QString tar;
    QString unzip;
    QString python3;
    QString git;
    // git's proxy for git:// servers: this installer's own program, which ends a stalled one.
    QString gitRelay;
    QString bash;
    Command copyApp;                    // followed by the source and the destination
    // Keeps the computer awake while a run goes on; followed by the installer's process id, it
    // ends by itself when that process ends. Nothing where the system offers no such program,
    // and on the Mac, whose runs hold the system's own power assertion instead.
    std::optional<Command> keepAwake;

    static Programs forThisSystem();
};
