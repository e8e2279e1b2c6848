// The last lines a run produced, kept in both modes so that a failure can be explained from
// them. Lines are added from the pipeline and reader threads and read by the pipeline thread
// at the run's end; owned by the Installer.
#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <mutex>

class RecentLines {
public:
    void add(const QString& line);
    void addAll(const QStringList& lines);
    void clear();
    // The kept lines, the newest first.
    QStringList newestFirst() const;

private:
    void keep(const QString& line); // with mutex_ held

    mutable std::mutex mutex_;
    std::deque<QString> lines_;
};
