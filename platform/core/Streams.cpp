/*
 * Every typed read and write ends in ReadBytes or WriteBytes. These keep the sticky status and
 * call the subclass's ReadRaw or WriteRaw. Values are little-endian, and doubles travel as their
 * 64-bit pattern. Blocks and texts carry a 32-bit byte length first. The memory streams supply raw
 * access over a byte buffer.
 */
#include "platform/core/Streams.h"

#include "platform/core/Limits.h"

#include <cstring>
#include <utility>

bool InputStream::ReadBytes(void* dst, int n) {
    // A non-positive count reads nothing and only reports whether the stream is still good.
    if (n <= 0) return status_ == StreamOk;
    if (status_ != StreamOk) {
        std::memset(dst, 0, static_cast<size_t>(n));
        return false;
    }
    int got = ReadRaw(dst, n);
    if (got < n) {
        // Zero-fills from the first byte not read. For n = 8 and got = 3, bytes 3 to 7 are
        // cleared, and a negative got clears all eight.
        std::memset(static_cast<uint8_t*>(dst) + (got > 0 ? got : 0), 0, static_cast<size_t>(n - (got > 0 ? got : 0)));
        status_ = StreamShortRead;
        return false;
    }
    return true;
}

namespace {
template <class T>
T ReadLe(InputStream& in) {
    uint8_t b[sizeof(T)];
    // The result is ignored: a failed read leaves b zeroed, so the value comes out as 0. Bytes FF
    // FF for an int16_t assemble to 0xFFFF and convert to -1.
    in.ReadBytes(b, sizeof(T));
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= uint64_t(b[i]) << (8 * i);
    return static_cast<T>(v);
}
template <class T>
void WriteLe(OutputStream& out, T value) {
    uint8_t b[sizeof(T)];
    auto v = static_cast<uint64_t>(value);
    for (size_t i = 0; i < sizeof(T); ++i) b[i] = uint8_t(v >> (8 * i));
    out.WriteBytes(b, sizeof(T));
}
}  // namespace

int8_t InputStream::ReadInt8() { return ReadLe<int8_t>(*this); }
int16_t InputStream::ReadInt16() { return ReadLe<int16_t>(*this); }
int32_t InputStream::ReadInt32() { return ReadLe<int32_t>(*this); }
int64_t InputStream::ReadInt64() { return ReadLe<int64_t>(*this); }

double InputStream::ReadDouble() {
    uint64_t bits = static_cast<uint64_t>(ReadInt64());
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

ByteBlock InputStream::ReadBlock() {
    int32_t len = ReadInt32();
    ByteBlock b;
    if (status_ != StreamOk || len <= 0) return b;
    // Read in pieces so a damaged length cannot make us allocate gigabytes up front.
    constexpr int kPiece = 1 << 16;
    uint8_t buf[kPiece];
    while (len > 0) {
        int n = len < kPiece ? len : kPiece;
        // A short read anywhere discards the pieces already taken. A length of 150000 reads pieces
        // of 65536, 65536 and 18928.
        if (!ReadBytes(buf, n)) return ByteBlock();
        b.Append(buf, static_cast<size_t>(n));
        len -= n;
    }
    return b;
}

Text InputStream::ReadText() { return Text::FromBytes(ReadBlock()); }

void InputStream::ReadInto(int32_t& field) {
    const int32_t v = ReadInt32();
    if (Good()) field = v;
}

void InputStream::ReadInto(double& field) {
    const double v = ReadDouble();
    if (Good()) field = v;
}

void InputStream::ReadInto(Text& field) {
    Text v = ReadText();
    if (Good()) field = std::move(v);
}

int32_t InputStream::ReadCount() {
    const int32_t n = ReadInt32();
    if (!Good()) return 0;
    if (n < 0 || n > kMaxStreamedArrayItems) {
        status_ = StreamShortRead;
        return 0;
    }
    return n;
}

bool OutputStream::WriteBytes(const void* src, int n) {
    if (status_ != StreamOk) return false;
    if (n <= 0) return true;
    if (!WriteRaw(src, n)) {
        status_ = StreamWriteFailed;
        return false;
    }
    return true;
}

void OutputStream::WriteInt8(int8_t v) { WriteLe(*this, v); }
void OutputStream::WriteInt16(int16_t v) { WriteLe(*this, v); }
void OutputStream::WriteInt32(int32_t v) { WriteLe(*this, v); }
void OutputStream::WriteInt64(int64_t v) { WriteLe(*this, v); }

void OutputStream::WriteDouble(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    WriteInt64(static_cast<int64_t>(bits));
}

void OutputStream::WriteBlock(const ByteBlock& b) {
    // The 4-byte length is written even for an empty block, whose bytes then add nothing.
    WriteInt32(b.Size());
    WriteBytes(b.Data(), b.Size());
}

void OutputStream::WriteText(const Text& t) { WriteBlock(ByteBlock::FromText(t)); }

int MemoryInputStream::ReadRaw(void* dst, int n) {
    int avail = size_ - pos_;
    int k = n < avail ? n : avail;
    if (k > 0) {
        std::memcpy(dst, data_ + pos_, static_cast<size_t>(k));
        pos_ += k;
    }
    return k;
}

bool MemoryOutputStream::WriteRaw(const void* src, int n) {
    // A negative limit means no limit. A write that would pass it appends nothing: with 8 bytes
    // held, limit 10 and n = 4 it fails, and WriteBytes then marks the stream failed.
    if (limit_ >= 0 && block_.Size() + n > limit_) return false;
    block_.Append(src, static_cast<size_t>(n));
    return true;
}
