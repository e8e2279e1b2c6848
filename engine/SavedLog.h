// What "Save the log…" writes: the header for support, the log's lines, and how the run ended
// (the step that failed, what to do next, and the failure as the headless output's last line),
// so that whoever helps need not ask for the window as well. The home folder is shown as "~"
// wherever a line names it: players post their logs publicly.
#pragma once

#include "LogHeader.h"
#include "Step.h"

#include <QList>
#include <QStringList>

#include <optional>

struct RunEnding {
    QList<Step> steps;
    std::optional<QString> failure;
    std::optional<QString> nextStep;
};

QStringList savedLogLines(const LogHeader& header, const QStringList& log, const RunEnding& ending);
