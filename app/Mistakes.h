// What the command line says about a mistake in it, in the interface language.
#pragma once

#include "CommandLine.h"

// One line naming the mistake and pointing at --help, for standard error.
QString mistakeLine(const Mistake& mistake);

// The exit status of a command line with a mistake, as usage errors have by custom.
constexpr int mistakeStatus = 2;
