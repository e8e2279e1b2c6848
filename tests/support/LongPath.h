// Paths near the system's length limit, for making a step meet "File name too long" where the
// tests run as root and permissions stop nothing.
#pragma once

#include "TempHome.h"

#include <QString>

// Makes a folder below the home whose path is this long, of names the system allows.
QString folderOfLength(const TempHome& home, qsizetype length);
