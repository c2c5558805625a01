// The enhanced bitmap: BMP files held in memory, checked on load, brightened in place.
#include "controls/ZengJiangWeiTuLei.h"

#include "platform/ui/AppInstance.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

namespace {

// Writes v as four little-endian bytes starting at offset at; for example 54 becomes 36 00 00 00.
// Casting to uint32_t first keeps the shifts defined for negative values such as top-down heights.
void PutLe32(ByteBlock& b, int at, int32_t v) {
    for (int i = 0; i < 4; ++i) b.Data()[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
// Reads back four little-endian bytes. The final cast to int32_t turns a stored 0xFFFFFFFE back
// into -2.
int32_t GetLe32(const ByteBlock& b, int at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(b.At(at + i)) << (8 * i);
    return static_cast<int32_t>(v);
}

// A BMP file of width x height (negative: top-down) at bits per pixel, every
// pixel's bytes = fill, biSizeImage 0.
ByteBlock MakeBmp(int width, int height, int bits, uint8_t fill) {
    // Each row is padded to a multiple of 4 bytes. Three 24-bit pixels give (72 + 31) / 32 * 4 =
    // 12, and one 32-bit pixel gives 4.
    int stride = (bits * width + 31) / 32 * 4;
    int rows = height < 0 ? -height : height;
    ByteBlock b;
    // The 54 bytes are a 14-byte file header and a 40-byte info header. The memset leaves
    // compression (offset 30) and biSizeImage (offset 34) at zero.
    b.Resize(54 + stride * rows);
    std::memset(b.Data(), 0, static_cast<size_t>(b.Size()));
    b.Data()[0] = 'B';
    b.Data()[1] = 'M';
    // bfSize is set to the whole block length, so any case that resizes the block must rewrite it.
    PutLe32(b, 2, b.Size());
    PutLe32(b, 10, 54);
    PutLe32(b, 14, 40);
    PutLe32(b, 18, width);
    PutLe32(b, 22, height);
    b.Data()[26] = 1;
    b.Data()[28] = static_cast<uint8_t>(bits);
    std::memset(b.Data() + 54, fill, static_cast<size_t>(stride * rows));
    return b;
}

TEST(EnhancedBitmapTest, LoadFillsTheImageSizeAndKeepsTheFile) {
    ByteBlock bmp = MakeBmp(3, 2, 24, 0x40);
    CFBitMap bm;
    ASSERT_EQ(bm.LoadFromBmpBytes(bmp), 1);
    // Two rows of 12 bytes, so biSizeImage should come to 24.
    EXPECT_EQ(bm.stride, 12);  // three 24-bit pixels take 12 bytes
    EXPECT_EQ(bm.fileSize, bmp.Size());
    EXPECT_EQ(bm.pixels, bm.bmpBuffer.get() + 54);
    ByteBlock saved;
    bm.SaveToMemory(saved);
    // The saved copy differs from the input only in biSizeImage, which is filled as 12 * 2 = 24.
    EXPECT_EQ(GetLe32(saved, 34), 24);
    PutLe32(bmp, 34, 24);
    EXPECT_EQ(saved, bmp);
}

TEST(EnhancedBitmapTest, RowsTimesHeightPastSixtyFourBitsIsRefused) {
    // The widest rows times the tallest height once wrapped to a size that fit,
    // and brightening then ran past the bytes.
    for (int bits : {24, 32}) {
        // Each height times the row size of a 0x7FFFFFFF-wide row is above 9.2e18, the largest
        // signed 64-bit value. That row size is about 6.4e9 bytes at 24 bits and about 8.6e9 at 32
        // bits.
        for (int32_t height : {0x7FFFFFFF, 0x70000002, -0x7FFFFFFF}) {
            ByteBlock bmp = MakeBmp(1, 1, bits, 0);
            PutLe32(bmp, 18, 0x7FFFFFFF);
            PutLe32(bmp, 22, height);
            CFBitMap bm;
            EXPECT_EQ(bm.LoadFromBmpBytes(bmp), 0) << bits << " " << height;
        }
    }
}

// Each case damages one field of a good 3x2 24-bit file. A valid 1x1 32-bit image is loaded first,
// so width 1 and bit count 32 show that the refused load changed nothing.
TEST(EnhancedBitmapTest, RefusedFilesLeaveTheBitmapAsItWas) {
    struct Case {
        const char* what;
        int at;  // field offset to overwrite, -1 for none
        int32_t value;
        int cut;  // bytes taken off the end (bfSize follows)
    } cases[] = {
        {"signature", 0, 0x4D43, 0},
        {"header size", 14, 12, 0},
        {"bit count 8", 28, 8, 0},
        {"bit count 16", 28, 16, 0},
        {"pixel offset past the end", 10, 60, 0},
        {"pixel offset inside the headers", 10, 20, 0},
        {"rows past the end", 22, 3, 0},
        {"height INT_MIN", 22, INT_MIN, 0},
        {"negative width", 18, -3, 0},
        {"huge width", 18, 0x7FFFFFFF, 0},
        {"truncated rows", -1, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteBlock bad = MakeBmp(3, 2, 24, 0x10);
        if (c.at >= 0) {
            // The signature and bit count are 2-byte fields, so only two bytes are written; every
            // other field is 4 bytes.
            if (c.at == 0 || c.at == 28) {
                bad.Data()[c.at] = static_cast<uint8_t>(c.value);
                bad.Data()[c.at + 1] = static_cast<uint8_t>(c.value >> 8);
            } else {
                PutLe32(bad, c.at, c.value);
            }
        }
        if (c.cut) {
            // bfSize is rewritten to the shorter length, so only the missing row bytes can cause
            // the refusal.
            bad.Resize(bad.Size() - c.cut);
            PutLe32(bad, 2, bad.Size());
        }
        CFBitMap bm;
        ASSERT_EQ(bm.LoadFromBmpBytes(MakeBmp(1, 1, 32, 0x77)), 1);
        EXPECT_EQ(bm.LoadFromBmpBytes(bad), 0);
        EXPECT_EQ(bm.Width(), 1);
        EXPECT_EQ(bm.BitCount(), 32);
    }
    CFBitMap bm;
    // Neither a null pointer nor 10 bytes (fewer than the 54 header bytes) may load, and a fresh
    // bitmap stays empty.
    EXPECT_EQ(bm.LoadFromBmpBytes(nullptr, 54), 0);
    EXPECT_EQ(bm.LoadFromBmpBytes(MakeBmp(1, 1, 24, 0).Data(), 10), 0);
    EXPECT_TRUE(bm.IsEmpty());
}

// Worked values: 0x10 + 300 clamps to 0xFF, 0x90 - 300 clamps to 0x00, 0x90 + 20 = 0xA4, and 0x03
// - 5 clamps to 0. The fourth byte of a 32-bit pixel keeps its 0x90.
TEST(EnhancedBitmapTest, BrightnessIsClampedAndLeavesAlpha) {
    struct Case {
        int bits, height, delta;
        uint8_t fill, colour, alpha;
    } cases[] = {
        {24, 2, 300, 0x10, 0xFF, 0},
        {24, -2, 300, 0x10, 0xFF, 0},  // top-down alike
        {32, 2, -300, 0x90, 0x00, 0x90},
        {32, -2, 20, 0x90, 0xA4, 0x90},
        {24, 2, -5, 0x03, 0x00, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits * 1000 + c.delta);
        CFBitMap bm;
        ASSERT_EQ(bm.LoadFromBmpBytes(MakeBmp(3, c.height, c.bits, c.fill)), 1);
        bm.AddBrightness(c.delta);
        int bpp = c.bits / 8;
        for (int r = 0; r < 2; ++r) {
            for (int x = 0; x < 3; ++x) {
                // Rows are walked in memory order from pixels by stride, so bottom-up and top-down
                // files are checked the same way.
                const uint8_t* px = bm.pixels + bm.stride * r + bpp * x;
                EXPECT_EQ(px[0], c.colour);
                EXPECT_EQ(px[2], c.colour);
                if (bpp == 4) {
                    EXPECT_EQ(px[3], c.alpha);
                }
            }
        }
        // Row padding is not a pixel.
        if (bpp == 3) {
            // Byte 9 is the first padding byte after three 3-byte pixels in a 12-byte row.
            EXPECT_EQ(bm.pixels[9], c.fill);
        }
    }
    // An unloaded bitmap ignores brightening and saves an empty block.
    CFBitMap empty;
    empty.AddBrightness(10);
    ByteBlock out;
    empty.SaveToMemory(out);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(EnhancedBitmapTest, OtherFormatsGoThroughTheDecoder) {
    // bfSize disagrees with the length: refused directly, read by the decoder.
    ByteBlock odd = MakeBmp(2, 2, 32, 0x55);
    // Adding 7 to bfSize makes the length check fail, so the decoder reads the file; the result
    // comes back at 24 bits.
    PutLe32(odd, 2, odd.Size() + 7);
    ZengJiangWeiTuLei bm;
    ASSERT_EQ(bm.LoadFromImageBytes(odd), 1);
    EXPECT_EQ(bm.bitmap.BitCount(), 24);
    EXPECT_EQ(bm.bitmap.Width(), 2);
    EXPECT_EQ(bm.bitmap.Height(), 2);
    // The bitmap is 5 pixels wide at 24 bits, so (120 + 31) / 32 * 4 = 16 bytes per row; 4 rows
    // give 64 pixel bytes after the 54-byte headers.
    ByteBlock png = AppInstance::PictureFromBytes(MakeBmp(5, 4, 24, 0x20)).ToPngBytes();
    ASSERT_EQ(bm.LoadFromImageBytes(png), 1);
    EXPECT_EQ(bm.bitmap.Width(), 5);
    EXPECT_EQ(bm.bitmap.fileSize, 54 + 16 * 4);
    // Undecodable bytes return 0 and keep the previous 5-wide image.
    EXPECT_EQ(bm.LoadFromImageBytes(ByteBlock(std::string_view("not an image"))), 0);
    EXPECT_EQ(bm.bitmap.Width(), 5);
}

TEST(EnhancedBitmapTest, ClassSupportCopiesImagesButComparesNone) {
    ZengJiangWeiTuLei a, b;
    ASSERT_EQ(a.LoadFromImageBytes(MakeBmp(2, 2, 24, 1)), 1);
    ASSERT_EQ(b.LoadFromImageBytes(MakeBmp(3, 3, 24, 2)), 1);
    // Equals is true here even though the two images differ.
    EXPECT_TRUE(a.Equals(b));
    std::unique_ptr<ObjectBase> c(a.Clone());
    auto* copy = KindCast<ZengJiangWeiTuLei>(c.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->bitmap.Width(), 2);
    // The clone owns its own pixel buffer rather than sharing the source's.
    EXPECT_NE(copy->bitmap.bmpBuffer.get(), a.bitmap.bmpBuffer.get());
    ZengJiangWeiTuLei empty;
    empty.SetUserTag(7);
    EXPECT_TRUE(b.Assign(empty));
    EXPECT_EQ(b.bitmap.Width(), 3);  // a source without an image leaves this one
    EXPECT_EQ(b.UserTag(), 7);
    b.Reset();
    EXPECT_EQ(b.UserTag(), 0);
    EXPECT_EQ(b.bitmap.Width(), 3);
}

}  // namespace
