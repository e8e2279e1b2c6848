// The short header a saved log begins with, so that whoever helps with a failure need not ask
// first: the installer's version, the system and machine, whether an Intel build was asked for,
// the Command Line Tools (elsewhere the compiler), the free space where the build goes, the
// source commit, the installed build and the game folder. Paths are shown with "~"; nothing
// secret is in it. In English, whatever the interface language: it is read by support.
#pragma once

#include "LogFacts.h"

#include <QString>
#include <QStringList>

#include <optional>

struct LogHeader {
    QString version;
    QString system;  // the system's name and version
    QString machine; // as uname names it
    bool intelAsked = false;
    QString workDir;
    std::optional<QString> gameDir;
    LogFacts facts;
};

// The facts that cost nothing to read, on any thread, with the ones gathered before.
LogHeader headerNow(const QString& workDir, const std::optional<QString>& gameDir, const QString& machine,
                    bool intelAsked, const LogFacts& facts);

// The header's lines, the last one a separator before the log.
QStringList headerLines(const LogHeader& header);

// The installer's version, as --version prints it.
QString installerVersion();
