#pragma once
// A growable byte buffer.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class Text;

// The 32-bit little-endian number in the four bytes at p.
inline int32_t ReadLe32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

class ByteBlock {
public:
    ByteBlock() = default;
    ByteBlock(const void* data, size_t size) { Append(data, size); }
    explicit ByteBlock(std::string_view bytes) { Append(bytes.data(), bytes.size()); }

    int Size() const { return static_cast<int>(bytes_.size()); }
    bool IsEmpty() const { return bytes_.empty(); }
    const uint8_t* Data() const { return bytes_.data(); }
    uint8_t* Data() { return bytes_.data(); }
    // The byte at i, or 0 outside the block.
    uint8_t At(int i) const { return (i >= 0 && i < Size()) ? bytes_[i] : 0; }

    void Clear() { bytes_.clear(); }
    void Resize(int n) { bytes_.resize(n > 0 ? static_cast<size_t>(n) : 0); }
    void Append(const void* data, size_t size);
    void Append(const ByteBlock& b) { Append(b.Data(), b.bytes_.size()); }
    void AppendByte(uint8_t b) { bytes_.push_back(b); }
    // Four bytes, least significant first (the byte order of our stored formats).
    void AppendLe32(uint32_t v) {
        const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        Append(b, 4);
    }
    // Bytes [start, start+count) clamped to the block.
    ByteBlock Mid(int start, int count = -1) const;
    // Removes count bytes from the front.
    void RemoveFront(int count);
    std::string_view View() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }

    // UTF-16LE bytes of the text, no terminator.
    static ByteBlock FromText(const Text& t);
    static ByteBlock FromTextUtf8(const Text& t);
    // The system code page (GBK); unmappable characters become "?".
    static ByteBlock FromTextAnsi(const Text& t);
    Text ToHex() const;  // lower-case hex digits

    // Whole-file access. LoadFile: a missing or unreadable file gives false and an
    // empty block, and so does a file longer than maxBytes (checked before reading).
    // SaveFile: atomic replace (temporary file, then rename); false on
    // an empty path or any failure, and then the old file is left whole.
    bool LoadFile(const Text& path, int64_t maxBytes = INT32_MAX);
    bool SaveFile(const Text& path) const;

    friend bool operator==(const ByteBlock& a, const ByteBlock& b) { return a.bytes_ == b.bytes_; }

    std::vector<uint8_t>& Bytes() { return bytes_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// 31-bit block hash: h = length; h = h*5 + w per little-endian 32-bit word,
// then h = h*5 + b per remaining byte; wraps at 32 bits; bit 31 cleared.
// The empty block gives 0.
int BlockHash(const void* data, size_t size);
inline int BlockHash(const ByteBlock& b) { return BlockHash(b.Data(), static_cast<size_t>(b.Size())); }
