#pragma once
// Digests of byte blocks as hexadecimal text.

#include "platform/core/ByteBlock.h"
#include "platform/core/Text.h"
#include "platform/os/Digest.h"

#include <cstdint>

// Digest algorithm identifiers (the Windows CryptoAPI numbering).
constexpr uint32_t DigestAlgorithmSha1 = kCalgSha1;

// The digest as upper-case hex digits over length bytes (a length above the
// digest's size gives trailing "00"s); empty for an unknown algorithm, a length
// below the digest's size, or any failure.
Text ComputeDigestHex(const ByteBlock& bytes, uint32_t algorithm, int32_t length);
// SHA-1 as 40 lower-case hex digits; empty on failure.
Text Sha1Hex(const ByteBlock& bytes);
