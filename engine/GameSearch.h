// Where the game's files are: the test of a folder, and the search through the places a copy
// usually is. Plain functions of the file system, callable from any thread; a folder that cannot
// be listed counts as empty.
#pragma once

#include "Settings.h"

#include <QString>
#include <optional>

// Whether the folder holds the two paths the build reads.
bool isGame(const QString& folder);
// The first of those two paths (relative) that the folder lacks; nothing in a game folder.
std::optional<QString> missingGamePath(const QString& folder);

// The first copy found: ~/VORNHOLM, then the Steam library, the home folder and the usual
// folders below it, the CrossOver and Whisky bottles, and the mounted volumes.
std::optional<QString> findGame(const Settings& settings);
