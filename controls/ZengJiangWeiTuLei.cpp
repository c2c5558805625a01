/*
 * Loads image bytes into the held CFBitMap, trying them as BMP first and otherwise decoding them
 * with the application's picture decoder and re-reading the result as a 24-bit BMP. Copy and
 * comparison run from the field table, where the image is copied but not compared.
 */
#include "controls/ZengJiangWeiTuLei.h"

#include "platform/ui/AppInstance.h"

CENWU_IMPLEMENT_CLASS(ZengJiangWeiTuLei, u"CenWuMingLingJi_ChuangKouZuJian.ZengJiangWeiTuLei")

int ZengJiangWeiTuLei::LoadFromImageBytes(const uint8_t* bytes, int length) {
    // A successful BMP load returns at once, so only bytes the BMP reader refuses reach the length
    // check and the decoder.
    if (bitmap.LoadFromBmpBytes(bytes, length)) return 1;
    if (!bytes || length <= 0) return 0;
    BitmapObject decoded = AppInstance::PictureFromBytes(ByteBlock(bytes, static_cast<size_t>(length)));
    SizeInfo size = decoded.GetSize();
    // A zero width or height marks a failed decode; returning here leaves the previous image in
    // place.
    if (size.Width <= 0 || size.Height <= 0) return 0;
    return bitmap.LoadFromBmpBytes(decoded.ToBmpBytes(24));
}

void ZengJiangWeiTuLei::CopyFrom(const ZengJiangWeiTuLei& o) {
    // The base part is copied first, then the image through ImageForm::Copy.
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool ZengJiangWeiTuLei::SameAs(const ZengJiangWeiTuLei& o) const {
    return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o);
}
