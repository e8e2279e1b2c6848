// The lines of one read of a child's output, gathered so that they go out together: in one
// write to standard output in the headless mode, in one hand-over to the main thread in the
// window. Owned by one process-runner call, on its thread; flush() sends what it holds. Printed,
// a line that reads like the run's own last line is set off from it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

class OutputSink;
class RecentLines;

class OutputBatch {
public:
    // The lines go to the sink in the form it takes, and are kept among the run's recent lines.
    OutputBatch(OutputSink& sink, RecentLines& recent);

    // A line for which isPlainText() holds: printed as its own bytes, decoded only for the window.
    void addPlain(QByteArrayView bytes);
    void add(const QString& line);
    void flush();

private:
    OutputSink& sink_;
    const bool bytes_;
    RecentLines& recent_;
    QByteArray encoded_;
    QStringList lines_;
};
