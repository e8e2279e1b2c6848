// An output that keeps nothing: for work whose words nobody reads (an update check in the
// background), or whose caller prints its result itself.
#pragma once

#include "OutputSink.h"

class QuietOutput : public OutputSink {
public:
    void lines(const QStringList&) override { }
    void line(const QString&) override { }
    void step(const Step&) override { }
    void ended(const std::optional<QString>&, const std::optional<QString>&) override { }
};
