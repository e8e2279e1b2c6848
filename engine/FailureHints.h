// Turns a failed run into a plain next step for the user: known signs of trouble, looked for
// in the failure's message and the run's last lines. A pure function, callable from any thread.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The next step, in the interface language, for the first sign met when reading the message
// and then the lines from the newest to the oldest; nothing when no sign is met.
std::optional<QString> explainFailure(const QString& message, const QStringList& linesNewestFirst);

// How the headless mode prints the next step, as one line just before the "FAILED: " line.
QString nextStepLine(const QString& nextStep);
