#pragma once
// BitmapObject: a counted reference to a bitmap. Copies share the pixels;
// the last holder frees them.

#include "platform/core/ByteBlock.h"
#include "platform/core/RefObjectBase.h"
#include "platform/ui/UiTypes.h"

class QImage;

class BitmapObject : public RefObjectBase {
    CENWU_DECLARE_CLASS(BitmapObject, RefObjectBase)
public:
    BitmapObject() = default;

    bool IsEmpty() const { return Image() == nullptr; }
    // Width and height in pixels; 0 x 0 when empty.
    SizeInfo GetSize() const;
    bool HasAlpha() const;
    // Decodes any image format the platform reads (BMP, PNG, JPEG, GIF, ICO...);
    // empty when the bytes are not an image.
    static BitmapObject FromBytes(const ByteBlock& bytes);
    // An uncompressed bottom-up BMP file of 24 or 32 bits per pixel; empty for
    // an empty bitmap.
    ByteBlock ToBmpBytes(int bitsPerPixel = 24) const;
    // A PNG file with alpha channel; empty for an empty bitmap.
    ByteBlock ToPngBytes() const;
    // The colour (0x00BBGGRR) at x, y; 0xFFFFFFFF outside.
    uint32_t GetPixel(int x, int y) const;

    // Platform side: wraps a copy of an image (a null image gives an empty bitmap).
    static BitmapObject FromImage(const QImage& image);
    const QImage* Image() const { return static_cast<const QImage*>(Resource()); }
};
