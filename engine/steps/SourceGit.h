// How the source step talks to git: the arguments its calls share and the reading of git's
// output. Pure functions, any thread.
#pragma once

#include "engine/Settings.h"

#include <QString>
#include <QStringList>

// Options before the subcommand that end a transfer making no progress for the stall time,
// instead of letting it hang the run.
QStringList stallLimit(const Settings& settings);

// Arguments for a call in the checkout: paths come out unquoted and go in as plain names,
// never as patterns.
QStringList gitIn(const QString& work, const QStringList& arguments);

// The line of git's output that says why it failed: its first error, else its last line.
QString reasonIn(const QStringList& lines);
