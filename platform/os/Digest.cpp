/*
 * Computes message digests through libcrypto functions looked up by name. The first call to
 * Crypto() opens the library named by g_cryptoName, looks up each function once and caches the
 * result with its error text. ComputeDigest maps the Windows algorithm number to an EVP digest and
 * runs it in one call; Sha1HexOf and DigestUnavailableReason build on it.
 */
#include "platform/os/Digest.h"

#include "platform/os/SystemLibrary.h"

#include <openssl/evp.h>
#include <openssl/opensslv.h>

namespace {

// Two levels are needed so that OPENSSL_VERSION_MAJOR is expanded before it is turned into a
// string; one level would give the macro's name.
#define CENWU_TEXT_OF(x) #x
#define CENWU_VALUE_TEXT(x) CENWU_TEXT_OF(x)
// The soname of the libcrypto whose headers this is built against.
const char* g_cryptoName = "libcrypto.so." CENWU_VALUE_TEXT(OPENSSL_VERSION_MAJOR);

// libcrypto's digest functions. Every pointer is set when usable.
struct CryptoApi {
    decltype(&EVP_md5) md5 = nullptr;
    decltype(&EVP_sha1) sha1 = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&EVP_sha384) sha384 = nullptr;
    decltype(&EVP_sha512) sha512 = nullptr;
    decltype(&EVP_Digest) digest = nullptr;
    bool usable = false;
    std::string error;
};

// Opened on the first call, once per process; thread-safe.
const CryptoApi& Crypto() {
    // A function-local static is built once even with concurrent first calls; later calls return
    // the same lookups and error text.
    static const CryptoApi api = [] {
        CryptoApi f;
        SystemLibrary library(g_cryptoName);
        library.Find("EVP_md5", f.md5);
        library.Find("EVP_sha1", f.sha1);
        library.Find("EVP_sha256", f.sha256);
        library.Find("EVP_sha384", f.sha384);
        library.Find("EVP_sha512", f.sha512);
        library.Find("EVP_Digest", f.digest);
        f.usable = library.Usable();
        f.error = library.Error();
        return f;
    }();
    return api;
}

}  // namespace

bool ComputeDigest(unsigned algorithm, const void* data, size_t size, ByteBlock& out) {
    out.Clear();
    const CryptoApi& crypto = Crypto();
    if (!crypto.usable) return false;
    const EVP_MD* md = nullptr;
    switch (algorithm) {
        case kCalgMd5: md = crypto.md5(); break;
        case kCalgSha1: md = crypto.sha1(); break;
        case kCalgSha256: md = crypto.sha256(); break;
        case kCalgSha384: md = crypto.sha384(); break;
        case kCalgSha512: md = crypto.sha512(); break;
        default: return false;
    }
    // EVP_MAX_MD_SIZE holds the longest digest; EVP_Digest sets length to the actual size, e.g. 20
    // for SHA-1.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    static const unsigned char empty = 0;
    // A null data pointer becomes a one-byte static with size 0, so it hashes as empty input
    // whatever size was passed.
    if (crypto.digest(data ? data : &empty, data ? size : 0, digest, &length, md, nullptr) != 1) return false;
    out.Append(digest, length);
    return true;
}

Text Sha1HexOf(const void* data, size_t size) {
    ByteBlock digest;
    if (!ComputeDigest(kCalgSha1, data, size, digest)) return Text();
    return digest.ToHex();
}

const std::string& DigestUnavailableReason() { return Crypto().error; }

// Only takes effect if set before the first Crypto() call, which fixes the name for the process.
void UseDigestLibraryForTests(const char* soname) { g_cryptoName = soname; }
