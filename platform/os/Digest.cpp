#include "platform/os/Digest.h"

#include <openssl/evp.h>

bool ComputeDigest(unsigned algorithm, const void* data, size_t size, ByteBlock& out) {
    out.Clear();
    const EVP_MD* md = nullptr;
    switch (algorithm) {
        case kCalgMd5: md = EVP_md5(); break;
        case kCalgSha1: md = EVP_sha1(); break;
        case kCalgSha256: md = EVP_sha256(); break;
        case kCalgSha384: md = EVP_sha384(); break;
        case kCalgSha512: md = EVP_sha512(); break;
        default: return false;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    static const unsigned char empty = 0;
    if (EVP_Digest(data ? data : &empty, data ? size : 0, digest, &length, md, nullptr) != 1) return false;
    out.Append(digest, length);
    return true;
}

Text Sha1HexOf(const void* data, size_t size) {
    ByteBlock digest;
    if (!ComputeDigest(kCalgSha1, data, size, digest)) return Text();
    return digest.ToHex();
}
