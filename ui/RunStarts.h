// Where each run that follows another begins in the model's log, so that the log panel can draw
// a line between runs. It follows the log's trimming. Lives as long as the window, beside the
// Installer, which outlives it; main thread only.
#pragma once

#include <QList>
#include <QObject>

class Installer;

class RunStarts : public QObject {
    Q_OBJECT

public:
    explicit RunStarts(const Installer& inst, QObject* parent = nullptr);

    // Whether the log's line at this index is the first line of a run that followed another.
    bool startsRun(int line) const;

private:
    void follow();
    void dropped(int count);

    const Installer& inst_;
    bool running_ = false;
    qint64 dropped_ = 0;   // lines trimmed from the front of the log so far
    QList<qint64> starts_; // counted from the first line the log ever held
};
