// The build script announces its phases with lines such as "== 3/8 your game files".
// A pure function of the line, callable from the output reader's thread.
#pragma once

#include "engine/BuildPhases.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

// Whether a line's UTF-8 bytes announce a phase; most lines are turned away at the first byte.
bool isPhaseLine(QByteArrayView bytes);

// The phase (1 to 8) that the line announces, or nothing for every other line.
std::optional<int> phaseOf(const QString& line);
