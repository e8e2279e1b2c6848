#include "OutputBatch.h"

#include "OutputSink.h"
#include "RecentLines.h"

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
    encoded_.append(bytes);
    encoded_.append('\n');
}

void OutputBatch::add(const QString& line)
{
    if (!bytes_) {
        lines_.append(line);
        return;
    }
    encoded_.append(line.toUtf8());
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
