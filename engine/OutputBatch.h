// The lines of one read of a child's output, gathered so that they go out together: in one
// write to standard output in the headless mode, in one hand-over to the main thread in the
// window. Owned by one process-runner call, on its thread; flush() sends what it holds.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <functional>

class RecentLines;

class OutputBatch {
public:
    using HandOver = std::function<void(const QStringList& lines)>;

    // Without a hand-over the lines are printed, as the headless mode does. Either way they
    // are also kept among the run's recent lines.
    OutputBatch(HandOver toWindow, RecentLines& recent);

    // A line for which isPlainText() holds: printed as its own bytes, decoded only for the window.
    void addPlain(QByteArrayView bytes);
    void add(const QString& line);
    void flush();

private:
    HandOver toWindow_;
    RecentLines& recent_;
    QByteArray encoded_;
    QStringList lines_;
};
