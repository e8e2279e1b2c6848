// Turns a failed run into a plain next step for the user: the installer's own messages known by
// their id, and other programs' texts known by their signs in the failure's message and the
// run's last lines. A pure function, callable from any thread.
#pragma once

#include "Failed.h"

#include <QString>
#include <QStringList>
#include <optional>

// The next step, in the interface language, for the failure's id, else for the first sign met
// when reading the message and then the lines from the newest to the oldest; nothing when
// neither is known.
std::optional<QString> explainFailure(const Failed& failure, const QStringList& linesNewestFirst);

// How the headless mode prints the next step, as one line just before the "FAILED: " line.
QString nextStepLine(const QString& nextStep);
