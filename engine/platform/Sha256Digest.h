// The system's SHA-256, which uses the processor's own instructions where it has them:
// CommonCrypto on the Mac, OpenSSL's libcrypto elsewhere, each in a file of its own. Fed in
// slices, then asked once for the result; one object serves one thread.
#pragma once

#include <QByteArray>

#include <memory>

class Sha256Digest {
public:
    Sha256Digest();
    ~Sha256Digest();

    Sha256Digest(const Sha256Digest&) = delete;
    Sha256Digest& operator=(const Sha256Digest&) = delete;

    void add(const char* data, qint64 size);
    // The digest's 32 bytes; nothing may be added after.
    QByteArray result();

private:
    struct Context;
    std::unique_ptr<Context> context_;
};
