// The headless mode's output: progress lines, log lines and the final line on standard output.
// Its ending prints "DONE", or the next step and "FAILED: ", and ends the process.
#pragma once

#include "OutputSink.h"

class PrintedOutput : public OutputSink {
public:
    bool takesBytes() const override { return true; }
    void printed(const QByteArray& lines) override;
    void lines(const QStringList& lines) override;
    void line(const QString& line) override;
    bool printsSteps() const override { return true; }
    void step(const Step& step) override;
    void ended(const std::optional<QString>& failure, const std::optional<QString>& nextStep) override;
};
