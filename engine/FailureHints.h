// Turns a failed run into a plain next step for the user: the installer's own messages known by
// their id, and other programs' texts known by their signs in the failure's message and in the
// failing part's own last lines. A pure function, callable from any thread.
#pragma once

#include "Failed.h"
#include "NextSteps.h"
#include "RemoteCause.h"

#include <QString>
#include <QStringList>
#include <optional>

struct Explanation {
    // What the user can do; nothing for a failure whose message already says it.
    std::optional<QString> nextStep;
    // The line that showed the cause, counted from the newest (0); nothing when the failure's
    // own id or message did, or nothing did.
    std::optional<qsizetype> line;
};

// The failing part's lines (a step, a part of one, or a phase of the build), the newest first;
// only the newest of them are read, since a failing program names its trouble last. A failure
// whose id always means one thing gets its next step at once (none when its message says what
// to do); else the first sign met in the message, then in the lines; else the next step its id
// has when nothing says more, or a plain one.
Explanation explainFailure(const Failed& failure, const QStringList& linesNewestFirst, const Addresses& addresses);

// Why a clone failed on the network's side, by the same signs: git's lines, the newest first.
// Nothing when the first sign met names no such cause, or none is met.
std::optional<RemoteCause> remoteCauseIn(const QStringList& linesNewestFirst);

// How the headless mode prints the next step, as one line just before the "FAILED: " line.
QString nextStepLine(const QString& nextStep);
