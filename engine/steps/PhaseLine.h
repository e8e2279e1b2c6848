// The build script announces its phases with lines such as "== 3/8 your game files".
// A pure function of the line, callable from the output reader's thread.
#pragma once

#include <QString>
#include <optional>

constexpr int phaseCount = 8;

// The phase (1 to 8) that the line announces, or nothing for every other line.
std::optional<int> phaseOf(const QString& line);
