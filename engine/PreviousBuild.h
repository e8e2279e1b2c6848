// The build before: when an install, or going back, replaces the installed app, the app it
// replaced is kept in the support folder as the previous build (one only), so that the player
// can go back in one step. Run thread.
#pragma once

#include <QString>

#include <optional>

class RunHost;

// Where the previous build is kept: "Previous build/Quorvale.app" in the support folder.
QString previousBuildPlace(const QString& support);

// What freeing the build's room leaves, said when a previous build is kept: "The previous build
// stays in …: it is your way back", in the interface language.
std::optional<QString> wayBackLine(const QString& support);

// Moves the app a swap replaced (left in the swap's staging folder) into the previous build's
// place, where it replaces the one kept before. On one volume it is moved; across volumes it is
// copied into a staging folder there first, and swapped in only when whole. A build that cannot
// be kept costs no install: false, after one log line that says why.
bool keepPreviousBuild(RunHost& host, const QString& replaced);
