#pragma once
// CFBitMap: a whole BMP file (24 or 32 bits per pixel, 40-byte information
// header) held in one owned buffer, with pointers to its headers and pixel
// rows, so the pixels can be changed in place and the file written back as it
// is. Plain bytes only: decoding other formats is the enhanced bitmap's job.

#include "platform/core/ByteBlock.h"

#include <cstdint>
#include <memory>

class CFBitMap {
public:
    CFBitMap() = default;
    // Copies are deep (the other file's bytes loaded again).
    CFBitMap(const CFBitMap& o);
    CFBitMap& operator=(const CFBitMap& o);
    ~CFBitMap() = default;

    // 1 when the bytes are a BMP file this class holds, else 0 and the bitmap
    // stays as it was. Besides the signature, bfSize == length, biSize 40 and
    // a bit count of 24 or 32, the pixel rows must lie inside the bytes
    // (bfOffBits past the headers, |height| x stride after it) and the width
    // must not be negative. A biSizeImage of 0 is filled in on the copy.
    int LoadFromBmpBytes(const uint8_t* bytes, int length);
    int LoadFromBmpBytes(const ByteBlock& bytes) { return LoadFromBmpBytes(bytes.Data(), bytes.Size()); }
    // out = the held file (empty for an empty bitmap).
    void SaveToMemory(ByteBlock& out) const;
    // Adds delta (held to -255..255) to the blue, green and red byte of every
    // pixel, each held to 0..255; alpha bytes stay.
    void AddBrightness(int delta);
    // Frees the buffer.
    void Clear();

    bool IsEmpty() const { return !bmpBuffer; }
    int Width() const;
    // Signed: positive rows run bottom-up, negative top-down.
    int Height() const;
    int BitCount() const;

    std::unique_ptr<uint8_t[]> bmpBuffer;
    int32_t fileSize = 0;
    uint8_t* pixels = nullptr;
    uint8_t* fileHeader = nullptr;
    uint8_t* infoHeader = nullptr;
    int32_t stride = 0;
};
