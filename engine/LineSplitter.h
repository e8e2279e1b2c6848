// Cuts a child's output into lines as it arrives. Owned by one process-runner call and used
// by one thread at a time; it keeps only the unfinished last line between reads.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class LineSplitter {
public:
    // Appends the bytes and hands every line they complete, without its line feed, to onLine.
    // Only a line feed ends a line; a carriage return stays where it is.
    void feed(const char* data, qsizetype size, const std::function<void(const QByteArray&)>& onLine);

    // The bytes after the last line feed.
    const QByteArray& pending() const { return pending_; }

private:
    QByteArray pending_;
};

// UTF-8 with every malformed sequence shown as U+FFFD, so decoding never fails.
QString decodeLine(const QByteArray& bytes);

// Removes the bold, reset and red colour codes that build tools print; nothing else.
QString withoutColours(QString line);
