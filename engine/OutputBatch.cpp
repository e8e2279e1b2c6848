#include "OutputBatch.h"

#include "OutputSink.h"
#include "RecentLines.h"

namespace {

// A child's line that reads like the headless run's own last line ("FAILED: src/x.o", "DONE") is
// set off by two spaces, so that a script that looks for that line at a line's start finds it
// once.
bool readsLikeTheLastLine(QByteArrayView line)
{
    return line.startsWith("FAILED:") || line == "DONE";
}

const QByteArray setOff = "  ";

}

OutputBatch::OutputBatch(OutputSink& sink, RecentLines& recent)
    : sink_(sink)
    , bytes_(sink.takesBytes())
    , recent_(recent)
{
}

void OutputBatch::addPlain(QByteArrayView bytes)
{
    if (!bytes_) {
        lines_.append(QString::fromUtf8(bytes));
        return;
    }
    if (readsLikeTheLastLine(bytes))
        encoded_.append(setOff);
    encoded_.append(bytes);
    encoded_.append('\n');
}

void OutputBatch::add(const QString& line)
{
    if (!bytes_) {
        lines_.append(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    if (readsLikeTheLastLine(bytes))
        encoded_.append(setOff);
    encoded_.append(bytes);
    encoded_.append('\n');
}

void OutputBatch::flush()
{
    if (!encoded_.isEmpty()) {
        sink_.printed(encoded_);
        recent_.addPrinted(encoded_);
        encoded_.resize(0); // keeps the room for the next read's lines
    }
    if (!lines_.isEmpty()) {
        recent_.addAll(lines_);
        sink_.lines(lines_);
        lines_.clear();
    }
}
