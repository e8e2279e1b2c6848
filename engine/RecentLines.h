// The last lines of the part of a run going on now, kept in both modes so that a failure can be
// explained from them; the run host clears them as each part begins. Lines are added and read
// on the run's thread, and may be added from another thread a test runs work on; owned by the
// run host.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <deque>
#include <mutex>

class RecentLines {
public:
    void add(const QString& line);
    void addAll(const QStringList& lines);
    // Lines as printed: UTF-8, each ended by a line feed. Kept as one piece, so that a flood of
    // output costs one copy per read, not one per line.
    void addPrinted(const QByteArray& lines);
    // A part of the run begins: what came before no longer explains a failure.
    void clear();
    // The kept lines, the newest first.
    QStringList newestFirst() const;

private:
    void keep(QByteArray lines); // with mutex_ held

    mutable std::mutex mutex_;
    std::deque<QByteArray> pieces_;
    qsizetype size_ = 0;
};
