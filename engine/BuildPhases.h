// The build script reports its progress in eight phases, from its tools to the finished app;
// the steps read them from its output and the phase times measure them.
#pragma once

constexpr int phaseCount = 8;
