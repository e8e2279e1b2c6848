// Walking a tree that may go, as a careful rm does: never through a symbolic link (a link is
// an entry of its own, and only the link goes), never into another file system (a folder on
// another device is left as it is), and at the top ".git" last, only once everything else has
// gone, so that a folder cut short is still known for what it is. Plain file-system calls on the
// calling thread.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct TreeSurvey {
    qint64 bytes = 0;         // what the entries take on their volume
    QStringList games;        // game folders inside, the top included
    QStringList repositories; // folders below the top holding a ".git" of their own
    QStringList otherVolumes; // folders on another file system, not entered
};

// What removing the file, link or folder would meet.
TreeSurvey surveyTree(const QString& top);

struct TreeRemoval {
    qint64 freed = 0;   // what the entries that went took
    QStringList left;   // entries that could not go (or another file system's), deepest first
    bool stopped = false;
    bool gone() const { return left.isEmpty() && !stopped; }
};

// Removes the file, link or folder from the bottom up, asking `stop` before each entry.
TreeRemoval removeTree(const QString& top, const std::function<bool()>& stop);
