/*
 * The record maps its numbered values onto fields through Slot, which both Get and Set use. Copy,
 * comparison and the 44-byte stream form run from the field table, so the stream order comes from
 * that table and not from the numbering.
 */
#include "foundation/containers/CenWuWeiZhiLei.h"

#include "platform/core/Streams.h"

CENWU_IMPLEMENT_CLASS(CenWuWeiZhiLei, u"CenWu_MingLingJi.CenWuWeiZhiLei")

int32_t* CenWuWeiZhiLei::Slot(int n) {
    // Each case ties one number to one field; any other number gives null, which Get and Set treat
    // as "no slot".
    switch (n) {
    case 1: return &Value1;
    case 2: return &Value2;
    case 3: return &Value3;
    case 4: return &Value4;
    case 5: return &Value5;
    case 6: return &Value6;
    case 7: return &Value7;
    case 8: return &Value8;
    case 9: return &Value9;
    case 10: return &Value10;
    case 11: return &Value11;
    default: return nullptr;
    }
}

int32_t CenWuWeiZhiLei::Get(int n) const {
    // Get reuses the non-const Slot but only reads through the pointer it returns.
    const int32_t* p = const_cast<CenWuWeiZhiLei*>(this)->Slot(n);
    return p ? *p : 0;
}

void CenWuWeiZhiLei::Set(int n, int32_t v) {
    if (int32_t* p = Slot(n)) *p = v;
}

void CenWuWeiZhiLei::CopyFrom(const CenWuWeiZhiLei& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool CenWuWeiZhiLei::SameAs(const CenWuWeiZhiLei& o) const {
    return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o);
}

// Streaming writes fields in table order, so changing that table changes the stream layout.
void CenWuWeiZhiLei::Load(InputStream& in) { LoadFields(Fields(), in, *this); }

void CenWuWeiZhiLei::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }
