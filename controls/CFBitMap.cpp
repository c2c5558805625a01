/*
 * Checks a BMP file's headers and pixel extent, then keeps a private copy with fileHeader,
 * infoHeader and pixels pointing into it. Width, Height and BitCount read the headers of that
 * copy, and AddBrightness edits its pixel rows in place. SaveToMemory writes the copy back byte
 * for byte, and copying another bitmap reloads its bytes through the same checks.
 */
#include "controls/CFBitMap.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

// Little-endian: the first byte is the low one.
int ReadLe16(const uint8_t* p) { return p[0] | (p[1] << 8); }
void WriteLe32(uint8_t* p, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

}  // namespace

CFBitMap::CFBitMap(const CFBitMap& o) { *this = o; }

CFBitMap& CFBitMap::operator=(const CFBitMap& o) {
    if (this == &o) return *this;
    if (o.IsEmpty()) Clear();
    else LoadFromBmpBytes(o.bmpBuffer.get(), o.fileSize);
    return *this;
}

int CFBitMap::LoadFromBmpBytes(const uint8_t* bytes, int length) {
    if (!bytes || length < kFileHeaderSize + kInfoHeaderSize) return 0;
    if (bytes[0] != 'B' || bytes[1] != 'M') return 0;
    if (ReadLe32(bytes + 2) != length) return 0;
    const uint8_t* info = bytes + kFileHeaderSize;
    if (ReadLe32(info) != kInfoHeaderSize) return 0;
    int bits = ReadLe16(info + 14);
    if (bits != 24 && bits != 32) return 0;
    // The header checks alone let a forged offset or height point the pixel
    // rows past the end of the bytes.
    int64_t width = ReadLe32(info + 4);
    int64_t height = ReadLe32(info + 8);
    // Rejecting INT_MIN keeps the later std::abs(Height()) in AddBrightness defined.
    if (width < 0 || height == INT_MIN) return 0;
    // Rows are padded to a multiple of 4 bytes: width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12
    // bytes.
    int64_t rowBytes = (bits * width + 31) / 32 * 4;
    // Read as unsigned, so every term in the bound below is non-negative in 64-bit arithmetic.
    int64_t offset = static_cast<uint32_t>(ReadLe32(bytes + 10));
    if (offset < kFileHeaderSize + kInfoHeaderSize) return 0;
    // Each factor is held to the length first, so the product cannot overflow.
    const int64_t rows = std::llabs(height);
    if (rows > length || (rows > 0 && rowBytes > length) || offset + rows * rowBytes > length) return 0;

    // On allocation failure the bitmap is cleared and 0 returned.
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[static_cast<size_t>(length)]);
    if (!copy) {
        Clear();
        return 0;
    }
    std::memcpy(copy.get(), bytes, static_cast<size_t>(length));
    bmpBuffer = std::move(copy);
    fileSize = length;
    fileHeader = bmpBuffer.get();
    infoHeader = fileHeader + kFileHeaderSize;
    pixels = fileHeader + offset;
    stride = static_cast<int32_t>(rowBytes);
    // A biSizeImage of 0 becomes |height| x stride on the copy: 10 rows of 12 bytes give 120.
    if (ReadLe32(infoHeader + 20) == 0) WriteLe32(infoHeader + 20, static_cast<int32_t>(std::llabs(height) * rowBytes));
    return 1;
}

void CFBitMap::SaveToMemory(ByteBlock& out) const {
    out.Clear();
    if (bmpBuffer) out.Append(bmpBuffer.get(), static_cast<size_t>(fileSize));
}

void CFBitMap::AddBrightness(int delta) {
    if (!bmpBuffer) return;
    // With delta held to 255 either way, px[k] + delta stays within -255..510 before the clamp
    // below.
    delta = std::clamp(delta, -255, 255);
    int rows = std::abs(Height());
    int cols = Width();
    int bytesPerPixel = BitCount() / 8;
    // Every row gets the same change, so the row order of the file does not matter.
    for (int r = 0; r < rows; ++r) {
        uint8_t* row = pixels + static_cast<int64_t>(stride) * r;
        for (int c = 0; c < cols; ++c) {
            uint8_t* px = row + bytesPerPixel * c;
            // Only the first three bytes of a pixel change; in 32-bit files the fourth is left
            // alone.
            for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(std::clamp(px[k] + delta, 0, 255));
        }
    }
}

void CFBitMap::Clear() {
    bmpBuffer.reset();
    fileSize = 0;
    pixels = fileHeader = infoHeader = nullptr;
    stride = 0;
}

// An empty bitmap has a null infoHeader, so all three report 0.
int CFBitMap::Width() const { return infoHeader ? ReadLe32(infoHeader + 4) : 0; }
int CFBitMap::Height() const { return infoHeader ? ReadLe32(infoHeader + 8) : 0; }
int CFBitMap::BitCount() const { return infoHeader ? ReadLe16(infoHeader + 14) : 0; }
