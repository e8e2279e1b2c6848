#include "OutputBatch.h"

#include "HeadlessOutput.h"
#include "LineSplitter.h"
#include "RecentLines.h"

OutputBatch::OutputBatch(HandOver toWindow, RecentLines& recent)
    : toWindow_(std::move(toWindow))
    , recent_(recent)
{
}

void OutputBatch::addPlain(QByteArrayView bytes)
{
    if (toWindow_) {
        lines_.append(QString::fromUtf8(bytes));
        return;
    }
    encoded_.append(bytes);
    encoded_.append('\n');
}

void OutputBatch::add(const QString& line)
{
    if (toWindow_) {
        lines_.append(line);
        return;
    }
    encoded_.append(line.toUtf8());
    encoded_.append('\n');
}

void OutputBatch::flush()
{
    if (!encoded_.isEmpty()) {
        printEncoded(encoded_);
        recent_.addPrinted(encoded_);
        encoded_.resize(0); // keeps the room for the next read's lines
    }
    if (!lines_.isEmpty()) {
        recent_.addAll(lines_);
        toWindow_(lines_);
        lines_.clear();
    }
}
