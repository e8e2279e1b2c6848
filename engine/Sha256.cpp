/*
 * Feeds the file to the digest slice by slice until a read returns 0; a failed open or read gives
 * nothing, never the digest of a part.
 */
#include "Sha256.h"

#include "platform/Sha256Digest.h"

#include <QFile>

#include <memory>

namespace {

constexpr qint64 sliceSize = 1024 * 1024;

}

std::optional<QString> fileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    Sha256Digest digest;
    // On the heap, because 1 MiB can be too much for a thread's stack.
    const std::unique_ptr<char[]> slice(new char[sliceSize]);
    for (;;) {
        const qint64 got = file.read(slice.get(), sliceSize);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        digest.add(slice.get(), got);
    }
    return QString::fromLatin1(digest.result().toHex());
}
