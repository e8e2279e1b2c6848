// The window's output: log lines go to the model's log, in order with the run's other changes.
// Rows and the ending reach the model as the run's changes, so there is nothing more to show.
#pragma once

#include "OutputSink.h"

#include <memory>

class ModelLink;

class ModelOutput : public OutputSink {
public:
    explicit ModelOutput(std::shared_ptr<ModelLink> link);

    void lines(const QStringList& lines) override;
    void line(const QString& line) override;
    void step(const Step&) override { }
    void ended(const std::optional<QString>&, const std::optional<QString>&) override { }

private:
    std::shared_ptr<ModelLink> link_;
};
