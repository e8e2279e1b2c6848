/*
 * Computes SHA-256 with CommonCrypto on a state held inside Context: the constructor prepares it,
 * add advances it and result closes it.
 */
#include "Sha256Digest.h"

// CC_SHA256_Init, CC_SHA256_Update, CC_SHA256_Final (CommonCrypto/CommonDigest.h, macOS 10.4).
#include <CommonCrypto/CommonDigest.h>

struct Sha256Digest::Context {
    CC_SHA256_CTX state;
};

Sha256Digest::Sha256Digest()
    : context_(std::make_unique<Context>())
{
    CC_SHA256_Init(&context_->state);
}

// Defaulted here, where Context is complete, since unique_ptr must be able to delete it.
Sha256Digest::~Sha256Digest() = default;

void Sha256Digest::add(const char* data, qint64 size)
{
    CC_SHA256_Update(&context_->state, data, CC_LONG(size));
}

QByteArray Sha256Digest::result()
{
    QByteArray digest(CC_SHA256_DIGEST_LENGTH, Qt::Uninitialized);
    CC_SHA256_Final(reinterpret_cast<unsigned char*>(digest.data()), &context_->state);
    return digest;
}
