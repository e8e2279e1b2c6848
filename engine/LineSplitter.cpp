#include "LineSplitter.h"

void LineSplitter::feed(const char* data, qsizetype size, const std::function<void(const QByteArray&)>& onLine)
{
    qsizetype start = 0;
    const char* end = data + size;
    const char* newline = nullptr;
    if (!pending_.isEmpty()) {
        newline = static_cast<const char*>(memchr(data, '\n', size_t(size)));
        if (!newline) {
            pending_.append(data, size);
            return;
        }
        pending_.append(data, newline - data);
        onLine(pending_);
        pending_.clear();
        start = newline - data + 1;
    }
    while (start < size) {
        const char* from = data + start;
        newline = static_cast<const char*>(memchr(from, '\n', size_t(end - from)));
        if (!newline)
            break;
        onLine(QByteArray::fromRawData(from, newline - from));
        start = newline - data + 1;
    }
    pending_.append(data + start, size - start);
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
