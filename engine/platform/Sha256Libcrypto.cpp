/*
 * Computes SHA-256 through libcrypto's EVP interface: the constructor starts the digest, add feeds
 * it and result finishes it.
 */
#include "Sha256Digest.h"

#include <openssl/evp.h>

struct Sha256Digest::Context {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> state { EVP_MD_CTX_new(), &EVP_MD_CTX_free };
};

Sha256Digest::Sha256Digest()
    : context_(std::make_unique<Context>())
{
    EVP_DigestInit_ex(context_->state.get(), EVP_sha256(), nullptr);
}

Sha256Digest::~Sha256Digest() = default;

void Sha256Digest::add(const char* data, qint64 size)
{
    EVP_DigestUpdate(context_->state.get(), data, size_t(size));
}

QByteArray Sha256Digest::result()
{
    // The buffer has room for the largest digest EVP knows; the length written back, 32 for
    // SHA-256, trims it.
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    EVP_DigestFinal_ex(context_->state.get(), reinterpret_cast<unsigned char*>(digest.data()), &length);
    digest.truncate(length);
    return digest;
}
