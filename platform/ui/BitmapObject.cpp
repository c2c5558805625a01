/*
 * Keeps a heap QImage as the counted resource of RefObjectBase and answers size, alpha, pixel and
 * encoding queries from it. An empty bitmap gives 0 x 0, no alpha, empty bytes or 0xFFFFFFFF.
 */
#include "platform/ui/BitmapObject.h"

#include "platform/ui/ImageCodec.h"

#include <QImage>

CENWU_IMPLEMENT_CLASS(BitmapObject, u"Platform.BitmapObject")

BitmapObject BitmapObject::FromImage(const QImage& image) {
    BitmapObject b;
    // The image is copied onto the heap. The deleter given here frees it when the last holder lets
    // go.
    if (!image.isNull()) b.Attach(new QImage(image), [](void* p) { delete static_cast<QImage*>(p); });
    return b;
}

SizeInfo BitmapObject::GetSize() const {
    const QImage* img = Image();
    return img ? SizeInfo{img->width(), img->height()} : SizeInfo{};
}

bool BitmapObject::HasAlpha() const { return Image() && Image()->hasAlphaChannel(); }

BitmapObject BitmapObject::FromBytes(const ByteBlock& bytes) { return FromImage(DecodeImage(bytes)); }

ByteBlock BitmapObject::ToBmpBytes(int bitsPerPixel) const {
    return Image() ? EncodeBmp(*Image(), bitsPerPixel) : ByteBlock();
}

ByteBlock BitmapObject::ToPngBytes() const { return Image() ? EncodePng(*Image()) : ByteBlock(); }

uint32_t BitmapObject::GetPixel(int x, int y) const {
    const QImage* img = Image();
    if (!img || x < 0 || y < 0 || x >= img->width() || y >= img->height()) return 0xFFFFFFFFu;
    QRgb c = img->pixel(x, y);
    // Alpha is dropped, and only the three colour channels are packed.
    return MakeRgb(qRed(c), qGreen(c), qBlue(c));
}
