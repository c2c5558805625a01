#pragma once
// Message digests over OpenSSL's libcrypto, opened at the first digest rather
// than linked: the start-up takes none.

#include "platform/core/ByteBlock.h"
#include "platform/core/Text.h"

#include <cstddef>
#include <string>

// Algorithm identifiers as the Windows crypto API numbers them.
constexpr unsigned kCalgMd5 = 0x8003;
constexpr unsigned kCalgSha1 = 0x8004;
constexpr unsigned kCalgSha256 = 0x800C;
constexpr unsigned kCalgSha384 = 0x800D;
constexpr unsigned kCalgSha512 = 0x800E;

// The raw digest of the bytes; false (out empty) for an unknown algorithm, a
// library that cannot be opened (DigestUnavailableReason says why) or a
// failure of the library.
bool ComputeDigest(unsigned algorithm, const void* data, size_t size, ByteBlock& out);
// SHA-1 of the bytes as 40 lower-case hex digits; empty on failure.
Text Sha1HexOf(const void* data, size_t size);
inline Text Sha1HexOf(const ByteBlock& bytes) { return Sha1HexOf(bytes.Data(), static_cast<size_t>(bytes.Size())); }
// Why no digest can be computed: the loader's reason, naming the library
// ("libcrypto.so.3: cannot open shared object file: ..."); empty while digests
// work. Opens the library when no digest has yet.
const std::string& DigestUnavailableReason();
// Opens this soname instead at the first digest (tests of a missing library;
// no effect once a digest was taken).
void UseDigestLibraryForTests(const char* soname);
