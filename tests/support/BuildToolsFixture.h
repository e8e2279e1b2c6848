// What the build-tools tests share: the pinned downloads served from 127.0.0.1 (a CMake-shaped
// tarball and a Ninja zip with their real digests) and a local capstone wheel that pip finds
// through its own PIP_NO_INDEX / PIP_FIND_LINKS variables, set in this process for its life.
#pragma once

#include "HttpServer.h"
#include "StepThread.h"

#include "engine/Settings.h"

#include <QTemporaryDir>

#include <memory>

class Installer;

class ToolDownloads {
public:
    ToolDownloads();

    // False when an archive, the wheel or the server could not be made.
    bool ready() const { return ready_; }
    // The settings' download addresses and digests, pointed at the served archives.
    void serveInto(Settings& settings) const;
    QString cmakeSHA() const { return cmakeSHA_; }
    QString ninjaSHA() const { return ninjaSHA_; }

private:
    QTemporaryDir served_;
    QTemporaryDir wheels_;
    std::unique_ptr<HttpServer> server_;
    QString cmakeSHA_;
    QString ninjaSHA_;
    bool ready_ = false;
};

// The headless progress line of the build-tools row.
QString toolsRow(const QString& state, const QString& detail = {});

// What a program prints, trimmed; empty when it could not run or failed.
QString outputOf(const QString& program, const QStringList& arguments = {});

// Stand-ins for an unpacked CMake and Ninja in the tools folder.
void placeCMake(const QString& tools);
void placeNinja(const QString& tools);

// Runs the step in headless mode and collects its progress and log lines.
Ending buildToolsHeadless(Installer& installer, QStringList* printed = nullptr);
