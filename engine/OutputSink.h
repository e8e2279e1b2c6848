// Where a run's words go: printed on standard output in the headless mode, handed to the model's
// log in the window. Called on the run's thread, as the steps report and the runner reads a
// child's output; each call is whole.
#pragma once

#include "Step.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

class OutputSink {
public:
    virtual ~OutputSink() = default;

    // Whether lines are best given as printed bytes (UTF-8, each ended by a line feed), which
    // a printing sink writes as they are, without decoding them.
    virtual bool takesBytes() const { return false; }
    // Lines as printed bytes; by default decoded and given to lines().
    virtual void printed(const QByteArray& lines)
    {
        QStringList text = QString::fromUtf8(lines).split(QLatin1Char('\n'));
        text.removeLast(); // after the last line feed
        this->lines(text);
    }
    virtual void lines(const QStringList& lines) = 0;
    virtual void line(const QString& line) = 0;
    // Whether the rows are printed among the lines, so that a line whose news a row now shows
    // need not be printed as well.
    virtual bool printsSteps() const { return false; }

    // A checklist row changed.
    virtual void step(const Step& step) = 0;
    // The run is over: nothing failed, or what failed and what the user can do about it.
    virtual void ended(const std::optional<QString>& failure, const std::optional<QString>& nextStep) = 0;
};
