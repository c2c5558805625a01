#pragma once
// ZengJiangWeiTuLei: the enhanced bitmap, a BMP file in memory (CFBitMap)
// whose pixels can be changed in place. The button makes its hover image with
// it: normal icon -> BMP bytes -> brighter -> BMP bytes.

#include "controls/CFBitMap.h"
#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"

class ZengJiangWeiTuLei : public ObjectBase {
    CENWU_DECLARE_CLASS(ZengJiangWeiTuLei, ObjectBase)
public:
    ZengJiangWeiTuLei() = default;

    // BMP bytes CFBitMap takes are held as they are; anything else the image
    // decoder reads becomes a 24-bit bottom-up BMP of the same size. 1 or 0
    // (then the bitmap stays as it was).
    int LoadFromImageBytes(const uint8_t* bytes, int length);
    int LoadFromImageBytes(const ByteBlock& bytes) { return LoadFromImageBytes(bytes.Data(), bytes.Size()); }

    CFBitMap bitmap;

protected:
    // Flags and tag, then the other's image when it has one (a source without
    // an image leaves this one's in place, so Reset keeps the image).
    void CopyFrom(const ZengJiangWeiTuLei& o);
    // The images are not compared.
    bool SameAs(const ZengJiangWeiTuLei& o) const;

private:
    struct ImageForm {
        static void Copy(CFBitMap& dst, const CFBitMap& src) {
            if (!src.IsEmpty()) dst.LoadFromBmpBytes(src.bmpBuffer.get(), src.fileSize);
        }
    };
    static constexpr auto Fields() { return FieldList(FieldWithForm<ImageForm, kFieldCopied>(&ThisClass::bitmap)); }
};
