#include "LineSplitter.h"

#include <cstring>

const QByteArray LineSplitter::cutMarker = QByteArrayLiteral(" [… the rest of this line, over 1 MiB, was left out]");

namespace {

// The first line feed or carriage return in [from, end), or nothing.
const char* lineEnd(const char* from, const char* end)
{
    const char* feed = static_cast<const char*>(std::memchr(from, '\n', size_t(end - from)));
    const char* scanned = feed ? feed : end;
    const char* ret = static_cast<const char*>(std::memchr(from, '\r', size_t(scanned - from)));
    return ret ? ret : feed;
}

}

void LineSplitter::feed(const char* data, qsizetype size, const std::function<void(const QByteArray&)>& onLine)
{
    const char* from = data;
    const char* const end = data + size;
    while (from < end) {
        const char* lineEnds = lineEnd(from, end);
        if (!lineEnds) {
            keep(from, end - from);
            afterReturn_ = false;
            return;
        }
        const bool empty = lineEnds == from && pending_.isEmpty() && !cut_;
        // A carriage return that starts a line ends nothing, nor does the line feed of a
        // carriage return and line feed.
        const bool endsNothing = empty && (*lineEnds == '\r' || afterReturn_);
        afterReturn_ = *lineEnds == '\r' && !endsNothing;
        if (endsNothing) {
            from = lineEnds + 1;
            continue;
        }
        if (pending_.isEmpty() && !cut_ && lineEnds - from <= maxLineBytes) {
            onLine(QByteArray::fromRawData(from, lineEnds - from));
        } else {
            keep(from, lineEnds - from);
            onLine(finished());
            pending_.clear();
            cut_ = false;
        }
        from = lineEnds + 1;
    }
}

QByteArray LineSplitter::rest() const
{
    return finished();
}

void LineSplitter::keep(const char* data, qsizetype size)
{
    if (cut_)
        return;
    const qsizetype room = maxLineBytes - pending_.size();
    if (size <= room) {
        pending_.append(data, size);
        return;
    }
    // Cut where a character begins, so the kept part stays valid UTF-8.
    qsizetype take = room;
    while (take > 0 && (static_cast<unsigned char>(data[take]) & 0xC0) == 0x80)
        --take;
    pending_.append(data, take);
    cut_ = true;
}

QByteArray LineSplitter::finished() const
{
    return cut_ ? pending_ + cutMarker : pending_;
}

bool isPlainText(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return true;
    // Decoding drops a byte order mark at the start, so such a line is not its own bytes.
    return !bytes.startsWith("\xef\xbb\xbf") && !std::memchr(bytes.data(), 0x1b, size_t(bytes.size()))
        && bytes.isValidUtf8();
}

QString decodeLine(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

QString withoutColours(QString line)
{
    if (!line.contains(QChar(0x1b)))
        return line;
    line.remove(QStringLiteral("\x1b[1m"));
    line.remove(QStringLiteral("\x1b[0m"));
    line.remove(QStringLiteral("\x1b[31m"));
    return line;
}
