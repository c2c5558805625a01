#include "platform/ui/ImageCodec.h"

// Static functions only: another part of the program may embed stb as well.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <cstring>

namespace {

void Put16(ByteBlock& b, uint16_t v) {
    b.AppendByte(v & 0xFF);
    b.AppendByte(v >> 8);
}

void AppendToBlock(void* context, void* data, int size) {
    static_cast<ByteBlock*>(context)->Append(data, static_cast<size_t>(size));
}

uint32_t Get32(const uint8_t* p) { return static_cast<uint32_t>(ReadLe32(p)); }

// Qt reads an uncompressed 32-bit BMP as opaque. Files we write (and Windows'
// own 32-bit bitmaps) carry alpha in the fourth byte: it is taken back unless
// every alpha byte is 0, which means an opaque picture.
QImage WithBmpAlpha(const QImage& img, const ByteBlock& bytes) {
    const uint8_t* b = bytes.Data();
    if (bytes.Size() < 54 || b[0] != 'B' || b[1] != 'M' || Get32(b + 14) != 40) return img;
    if ((b[28] | (b[29] << 8)) != 32 || Get32(b + 30) != 0) return img;
    int64_t w = static_cast<int32_t>(Get32(b + 18));
    int64_t h = static_cast<int32_t>(Get32(b + 22));
    int64_t rows = h < 0 ? -h : h;
    int64_t offset = Get32(b + 10);
    if (w != img.width() || rows != img.height() || offset + rows * w * 4 > bytes.Size()) return img;
    bool anyAlpha = false;
    for (int64_t i = 0; i < rows * w && !anyAlpha; ++i) anyAlpha = b[offset + i * 4 + 3] != 0;
    if (!anyAlpha) return img;
    QImage out = img.convertToFormat(QImage::Format_ARGB32);
    for (int64_t r = 0; r < rows; ++r) {
        const uint8_t* src = b + offset + r * w * 4;
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(static_cast<int>(h > 0 ? rows - 1 - r : r)));
        for (int64_t x = 0; x < w; ++x) {
            line[x] = qRgba(src[x * 4 + 2], src[x * 4 + 1], src[x * 4], src[x * 4 + 3]);
        }
    }
    return out;
}

// PNG and BMP, the formats of the icon cache and the program's bitmaps, by
// their signature: Qt reads them itself. Told only the format, Qt would still
// load every image plugin to ask whether one reads it; without that question
// it loads none.
const char* BuiltInFormatOf(const ByteBlock& bytes) {
    const uint8_t* b = bytes.Data();
    if (bytes.Size() >= 8 && std::memcmp(b, "\x89PNG\r\n\x1A\n", 8) == 0) return "png";
    if (bytes.Size() >= 2 && b[0] == 'B' && b[1] == 'M') return "bmp";
    return nullptr;
}

QImage ReadBuiltIn(const ByteBlock& bytes, const char* format) {
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.Data()), bytes.Size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

QImage DecodeImage(const ByteBlock& bytes) {
    if (bytes.IsEmpty()) return QImage();
    QImage img;
    // Bytes the built-in reader refuses go the general way, as before.
    if (const char* format = BuiltInFormatOf(bytes)) img = ReadBuiltIn(bytes, format);
    if (img.isNull()) img.loadFromData(bytes.Data(), bytes.Size());
    if (!img.isNull() && !img.hasAlphaChannel()) img = WithBmpAlpha(img, bytes);
    return img;
}

ByteBlock EncodeBmp(const QImage& image, int bitsPerPixel) {
    if (image.isNull()) return {};
    int bits = bitsPerPixel == 32 ? 32 : 24;
    QImage img = image.convertToFormat(QImage::Format_ARGB32);
    int w = img.width(), h = img.height();
    uint32_t stride = static_cast<uint32_t>((bits * w + 31) / 32 * 4);
    uint32_t pixelBytes = stride * static_cast<uint32_t>(h);
    ByteBlock b;
    b.Append("BM", 2);
    b.AppendLe32(14 + 40 + pixelBytes);
    b.AppendLe32(0);
    b.AppendLe32(14 + 40);
    b.AppendLe32(40);
    b.AppendLe32(static_cast<uint32_t>(w));
    b.AppendLe32(static_cast<uint32_t>(h));  // positive: bottom-up
    Put16(b, 1);
    Put16(b, static_cast<uint16_t>(bits));
    b.AppendLe32(0);  // BI_RGB
    b.AppendLe32(pixelBytes);
    b.AppendLe32(2835);
    b.AppendLe32(2835);
    b.AppendLe32(0);
    b.AppendLe32(0);
    std::vector<uint8_t> row(stride, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        std::memset(row.data(), 0, row.size());
        for (int x = 0; x < w; ++x) {
            uint8_t* px = row.data() + x * (bits / 8);
            px[0] = static_cast<uint8_t>(qBlue(line[x]));
            px[1] = static_cast<uint8_t>(qGreen(line[x]));
            px[2] = static_cast<uint8_t>(qRed(line[x]));
            if (bits == 32) px[3] = static_cast<uint8_t>(qAlpha(line[x]));
        }
        b.Append(row.data(), row.size());
    }
    return b;
}

ByteBlock EncodePng(const QImage& image) {
    if (image.isNull()) return {};
    QImage img = image.convertToFormat(QImage::Format_RGBA8888);
    ByteBlock out;
    stbi_write_png_to_func(AppendToBlock, &out, img.width(), img.height(), 4, img.constBits(),
                           static_cast<int>(img.bytesPerLine()));
    return out;
}
