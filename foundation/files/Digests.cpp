#include "foundation/files/Digests.h"

Text ComputeDigestHex(const ByteBlock& bytes, uint32_t algorithm, int32_t length) {
    ByteBlock digest;
    if (!ComputeDigest(algorithm, bytes.Data(), static_cast<size_t>(bytes.Size()), digest)) return Text();
    // The caller's buffer must hold the whole digest; a longer one keeps its zero tail.
    if (length < digest.Size()) return Text();
    digest.Resize(length);
    return digest.ToHex().ToUpperAscii();
}

Text Sha1Hex(const ByteBlock& bytes) { return Sha1HexOf(bytes); }
