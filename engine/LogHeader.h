// The short header a saved log begins with, so that whoever helps with a failure need not ask
// first: the installer's version, the system and machine, whether an Intel build was asked for,
// the Command Line Tools (elsewhere the compiler), the free space where the build goes, the
// source commit, the installed build and the game folder. Paths are shown with "~"; nothing
// secret is in it. In English, whatever the interface language: it is read by support.
#pragma once

#include "InstallRecord.h"

#include <QString>
#include <QStringList>

#include <optional>

class RunHost;

// What takes a child program or a look at a volume, so is gathered on a run's thread (by a run,
// an action, or the window's look around at launch) and published with the model; the first
// step of a run gives the tools' answer as it checks them.
struct LogFacts {
    std::optional<QString> tools;  // the first line of the tools' probe: the Mac's tools path
    std::optional<double> freeGB;  // on the work folder's volume
    std::optional<QString> commit; // the work folder's checkout
    std::optional<InstallRecord> installed;
};

// Gathers the facts again and publishes them; the tools' answer too when asked to, else the one
// published before stays.
void refreshLogFacts(RunHost& host, bool probeTools);
// Publishes the tools' answer that a probe printed (its first line).
void keepToolsFact(RunHost& host, const QStringList& answer);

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
