#include "Sha256.h"

#include <QFile>

#include <memory>

#ifdef __APPLE__
#include <CommonCrypto/CommonDigest.h>
#else
#include <openssl/evp.h>
#endif

namespace {

constexpr qint64 sliceSize = 1024 * 1024;

// The system's SHA-256, which uses the processor's own instructions where it has them.
class Digest {
public:
#ifdef __APPLE__
    Digest() { CC_SHA256_Init(&context_); }
    void add(const char* data, qint64 size) { CC_SHA256_Update(&context_, data, CC_LONG(size)); }
    QByteArray result()
    {
        QByteArray digest(CC_SHA256_DIGEST_LENGTH, Qt::Uninitialized);
        CC_SHA256_Final(reinterpret_cast<unsigned char*>(digest.data()), &context_);
        return digest;
    }

private:
    CC_SHA256_CTX context_;
#else
    Digest() { EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr); }
    void add(const char* data, qint64 size) { EVP_DigestUpdate(context_.get(), data, size_t(size)); }
    QByteArray result()
    {
        QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
        unsigned int length = 0;
        EVP_DigestFinal_ex(context_.get(), reinterpret_cast<unsigned char*>(digest.data()), &length);
        digest.truncate(length);
        return digest;
    }

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context_ { EVP_MD_CTX_new(), &EVP_MD_CTX_free };
#endif
};

}

std::optional<QString> fileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    Digest digest;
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
