/*
 * Turns a run's reports into text on standard output: rows, log lines and the ending are formatted
 * here and handed to the shared print functions.
 */
#include "PrintedOutput.h"

#include "FailureHints.h"
#include "HeadlessOutput.h"

void PrintedOutput::printed(const QByteArray& lines)
{
    // Already encoded bytes pass through as they are.
    printEncoded(lines);
}

void PrintedOutput::lines(const QStringList& lines)
{
    // One buffer for the whole list, so that it goes out in one print call.
    QByteArray encoded;
    for (const QString& line : lines)
        encoded += line.toUtf8() + '\n';
    printEncoded(encoded);
}

void PrintedOutput::line(const QString& line)
{
    printLine(line);
}

void PrintedOutput::step(const Step& step)
{
    const QString line = QStringLiteral("[%1/%2] %3: %4")
                             .arg(QString::number(indexOf(step.id) + 1), QString::number(stepCount), step.title,
                                  stateName(step.state));
    // A row with no detail ends with its state, not with a space.
    printLine(step.detail.isEmpty() ? line : line + QLatin1Char(' ') + step.detail);
}

void PrintedOutput::ended(const std::optional<QString>& failure, const std::optional<QString>& nextStep)
{
    // This call ends the process, so below it the failure is always set.
    if (!failure)
        printLastLineAndExit(QStringLiteral("DONE"), 0);
    if (nextStep)
        printLine(nextStepLine(*nextStep));
    printLastLineAndExit(QStringLiteral("FAILED: ") + *failure, 1);
}
