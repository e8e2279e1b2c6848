// Cuts a child's output into lines as it arrives. Owned by one process-runner call and used
// by one thread at a time; it keeps only the unfinished last line between reads, and of a line
// longer than maxLineBytes only its beginning, so memory stays bounded whatever a child prints.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

class LineSplitter {
public:
    static constexpr qsizetype maxLineBytes = 1024 * 1024;

    // Appends the bytes and hands every line they complete, without its end, to onLine. A line
    // feed ends a line, and so does a carriage return, which a progress display prints to write
    // over its last line: each state it shows becomes a line of its own. A carriage return and
    // a line feed together end one line; a carriage return that starts a line ends nothing. A
    // line cut at the limit ends with cutMarker.
    void feed(const char* data, qsizetype size, const std::function<void(const QByteArray&)>& onLine);

    // The bytes after the last line feed, cut like a line; empty when there are none.
    QByteArray rest() const;

    static const QByteArray cutMarker;

private:
    // Appends to the unfinished line, up to the limit.
    void keep(const char* data, qsizetype size);
    QByteArray finished() const;

    QByteArray pending_;
    bool cut_ = false;
    // The last byte read was a carriage return that ended a line: a line feed now ends nothing.
    bool afterReturn_ = false;
};

// Valid UTF-8 holding no escape byte and not starting with a byte order mark: such a line is
// shown as its own bytes, since decoding it and removing colour codes would give the same back.
bool isPlainText(QByteArrayView bytes);

// UTF-8 with every malformed sequence shown as U+FFFD, so decoding never fails.
QString decodeLine(const QByteArray& bytes);

// Removes the bold, reset and red colour codes that build tools print; nothing else.
QString withoutColours(QString line);
