// The values every run reads and never changes: pinned downloads, the programs the steps call,
// the waiting times and the machine queries. The program uses the defaults; tests build their own.
#pragma once

#include "platform/Programs.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <system_error>

// Questions to the operating system; a failed query answers empty. Also the one-step swap
// that puts a finished copy in place (swapInto in Staging.h), so that tests can make it refuse.
struct Machine {
    std::function<QString()> name;
    std::function<std::optional<int>()> arm64;
    std::function<std::optional<QString>(const QString&)> volumeType;
    std::function<std::optional<double>(const QString&)> availableBytes;
    std::function<std::error_code(const QString& from, const QString& to)> swapInto;
    // The names in a folder, for the game search (Listing.h's entriesOf), so that a test can
    // tell which folders the search went through.
    std::function<QStringList(const QString&)> entries;
    // Clones the app folder at `from` to the new name `to` whole, sharing its blocks (no copy);
    // not_supported or cross_device_link when the volume or the system cannot.
    std::function<std::error_code(const QString& from, const QString& to)> cloneApp;

    static Machine thisMachine();
};

// The system's application-support folder + "Quorvale Installer".
QString defaultSupportFolder();

// The port's own repository, which --repo replaces.
QString portRepository();

// Whether the environment asks for an Intel build on Apple silicon (VORNHOLM_ARCH=x86_64).
bool intelBuildAsked();

struct Settings {
    QString repo = portRepository();
    QString cmakeURL = QStringLiteral(
        "https://github.com/Kitware/CMake/releases/download/v3.31.6/cmake-3.31.6-macos-universal.tar.gz");
    QString cmakeSHA = QStringLiteral("330b9514f5112e5ed4fb08b8b05803b776fd9b539a6ae12927d14dcc0ee2ba8d");
    QString ninjaURL = QStringLiteral(
        "https://github.com/ninja-build/ninja/releases/download/v1.12.1/ninja-mac.zip");
    QString ninjaSHA = QStringLiteral("89a287444b5b3e98f88a945afa50ce937b8ffd1dcc59c555ad9b1baf855298c9");
    double needGB = 15;
    QString helpURL = QStringLiteral("https://github.com/brackenfold/quorvale#first-your-game-files");
    // Where a problem that is no player's to solve is reported.
    QString issuesURL = QStringLiteral("https://github.com/brackenfold/quorvale/issues");
    QString whiskyID = QStringLiteral("com.isaacmarovitz.Whisky");
    // The bundle identifier of the app the port builds, by which a removal knows it.
    QString appID = QStringLiteral("com.brackenfold.quorvale");

    // The installer's own folder in the user's application-support folder: the private tools and
    // the run lock live there.
    QString support = defaultSupportFolder();
    // The private tools inside the support folder, and the Python environment among them.
    QString tools() const;
    QString venv() const;
    QString applications = QStringLiteral("/Applications");
    QString volumes = QStringLiteral("/Volumes");
    // An Intel build on Apple silicon: read from the environment once, as the settings are made,
    // so that runs, the log's header and the window all take it from here.
    bool intelBuild = intelBuildAsked();

    std::chrono::milliseconds toolsDeadline { 5400 * 1000 };
    std::chrono::milliseconds toolsPoll { 5000 };
    std::chrono::milliseconds gamePoll { 500 };
    // A download or a git transfer that makes no progress for this long gives up.
    std::chrono::seconds stallTime { 60 };

    Programs programs = Programs::forThisSystem();
    Machine machine = Machine::thisMachine();
};
