#include "LineSplitter.h"

#include <cstring>

const QByteArray LineSplitter::cutMarker = QByteArrayLiteral(" [… the rest of this line, over 1 MiB, was left out]");

void LineSplitter::feed(const char* data, qsizetype size, const std::function<void(const QByteArray&)>& onLine)
{
    const char* from = data;
    const char* const end = data + size;
    while (from < end) {
        const char* newline = static_cast<const char*>(std::memchr(from, '\n', size_t(end - from)));
        if (!newline) {
            keep(from, end - from);
            return;
        }
        if (pending_.isEmpty() && !cut_ && newline - from <= maxLineBytes) {
            onLine(QByteArray::fromRawData(from, newline - from));
        } else {
            keep(from, newline - from);
            onLine(finished());
            pending_.clear();
            cut_ = false;
        }
        from = newline + 1;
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
