/*
 * Implements the buffer's out-of-line members: raw appends, clamped slicing and front removal,
 * text as UTF-16LE or UTF-8 bytes, lower-case hex, and the block hash.
 */
#include "platform/core/ByteBlock.h"

#include "platform/core/AsciiRuns.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <bit>
#include <cstring>

void ByteBlock::Append(const void* data, size_t size) {
    if (!data || size == 0) return;
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
}

// Clamps rather than fails: with 10 bytes, Mid(8, 5) gives 2 bytes, Mid(-3, 4) gives the first 4,
// and a negative count gives the rest.
ByteBlock ByteBlock::Mid(int start, int count) const {
    if (start < 0) start = 0;
    if (start >= Size() || count == 0) return ByteBlock();
    int n = (count < 0 || count > Size() - start) ? Size() - start : count;
    return ByteBlock(bytes_.data() + start, static_cast<size_t>(n));
}

void ByteBlock::RemoveFront(int count) {
    if (count <= 0) return;
    if (count >= Size()) { bytes_.clear(); return; }
    bytes_.erase(bytes_.begin(), bytes_.begin() + count);
}

ByteBlock ByteBlock::FromText(const Text& t) {
    ByteBlock b;
    b.bytes_.resize(static_cast<size_t>(t.Length()) * 2);
    // On a little-endian host the text's units are already UTF-16LE, so one memcpy does it, and an
    // empty text skips it.
    if constexpr (std::endian::native == std::endian::little) {
        if (!t.IsEmpty()) std::memcpy(b.bytes_.data(), t.Data(), b.bytes_.size());
    } else {
        for (int i = 0; i < t.Length(); ++i) {
            b.bytes_[2 * i] = uint8_t(t.At(i) & 0xFF);
            b.bytes_[2 * i + 1] = uint8_t(t.At(i) >> 8);
        }
    }
    return b;
}

ByteBlock ByteBlock::FromTextUtf8(const Text& t) {
    ByteBlock out;
    // Three bytes per unit is the room EncodeUtf8 states it needs; the second Resize trims to the
    // bytes written, so the one unit "é" goes from 3 to 2.
    out.Resize(t.Length() * 3);
    out.Resize(static_cast<int>(EncodeUtf8(t.Data(), static_cast<size_t>(t.Length()), out.Data())));
    return out;
}

Text ByteBlock::ToHex() const {
    static const char16_t digits[] = u"0123456789abcdef";
    Text out;
    out.Reserve(Size() * 2);
    for (uint8_t b : bytes_) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// With the 5 bytes 01 00 00 00 02: h = 5, then 5*5+1 = 26, then 26*5+2 = 132.
int BlockHash(const void* data, size_t size) {
    if (!data || size == 0) return 0;
    const auto* p = static_cast<const uint8_t*>(data);
    uint32_t h = static_cast<uint32_t>(size);
    size_t words = size / 4;
    for (size_t i = 0; i < words; ++i) {
        uint32_t w = uint32_t(p[4 * i]) | (uint32_t(p[4 * i + 1]) << 8) | (uint32_t(p[4 * i + 2]) << 16) |
                     (uint32_t(p[4 * i + 3]) << 24);
        h = h * 5 + w;
    }
    for (size_t i = words * 4; i < size; ++i) h = h * 5 + p[i];
    return static_cast<int>(h & 0x7FFFFFFFu);
}
