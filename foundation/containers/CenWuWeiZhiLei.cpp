#include "foundation/containers/CenWuWeiZhiLei.h"

#include "platform/core/Streams.h"

CENWU_IMPLEMENT_CLASS(CenWuWeiZhiLei, u"CenWu_MingLingJi.CenWuWeiZhiLei")

namespace {

// The order in which the values are copied, compared and streamed.
constexpr int kFieldOrder[11] = {1, 6, 7, 8, 9, 10, 11, 2, 3, 4, 5};

}  // namespace

int32_t* CenWuWeiZhiLei::Slot(int n) {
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
    const int32_t* p = const_cast<CenWuWeiZhiLei*>(this)->Slot(n);
    return p ? *p : 0;
}

void CenWuWeiZhiLei::Set(int n, int32_t v) {
    if (int32_t* p = Slot(n)) *p = v;
}

void CenWuWeiZhiLei::CopyFrom(const CenWuWeiZhiLei& o) {
    ObjectBase::CopyFrom(o);
    for (int n : kFieldOrder) Set(n, o.Get(n));
}

bool CenWuWeiZhiLei::SameAs(const CenWuWeiZhiLei& o) const {
    if (!ObjectBase::SameAs(o)) return false;
    for (int n : kFieldOrder)
        if (Get(n) != o.Get(n)) return false;
    return true;
}

void CenWuWeiZhiLei::Load(InputStream& in) {
    if (!in.Good()) return;
    for (int n : kFieldOrder) {
        int32_t v = in.ReadInt32();
        if (!in.Good()) return;
        Set(n, v);
    }
}

void CenWuWeiZhiLei::Save(OutputStream& out) const {
    for (int n : kFieldOrder) out.WriteInt32(Get(n));
}
