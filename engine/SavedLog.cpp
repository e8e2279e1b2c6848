/*
 * Joins header and log, and adds an ending only when the run failed: the failed step, the next
 * step, then the failure itself.
 */
#include "SavedLog.h"

#include "FailureHints.h"
#include "Paths.h"

#include <algorithm>

namespace {

// "Failed step: 3/7 Build tools (cmake, ninja, Python): cmake"
std::optional<QString> failedStepLine(const QList<Step>& steps)
{
    const auto failed = std::find_if(steps.begin(), steps.end(),
                                     [](const Step& step) { return step.state == Step::State::failed; });
    if (failed == steps.end())
        return std::nullopt;
    // The number comes from the step's id, not its place in the list: buildTools has index 2 and
    // prints as 3/7. One arg() call fills all three places, so a "%1" inside a title stays as it
    // is.
    const QString line = QStringLiteral("Failed step: %1/%2 %3")
                             .arg(QString::number(indexOf(failed->id) + 1), QString::number(stepCount), failed->title);
    return failed->detail.isEmpty() ? line : line + QStringLiteral(": ") + failed->detail;
}

}

QStringList savedLogLines(const LogHeader& header, const QStringList& log, const RunEnding& ending)
{
    QStringList lines = headerLines(header) + log;
    if (ending.failure) {
        if (const std::optional<QString> step = failedStepLine(ending.steps))
            lines.append(*step);
        if (ending.nextStep)
            lines.append(nextStepLine(*ending.nextStep));
        lines.append(QStringLiteral("FAILED: ") + *ending.failure);
    }
    // Comes last, so that header, log and ending all pass through it.
    for (QString& line : lines)
        line = tildeText(line);
    return lines;
}
