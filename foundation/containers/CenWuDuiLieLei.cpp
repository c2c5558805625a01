#include "foundation/containers/CenWuDuiLieLei.h"

#include "foundation/containers/ObjectArrayStream.h"
#include "platform/core/Streams.h"

CENWU_IMPLEMENT_CLASS(CenWuDuiLieLei, u"CenWu_MingLingJi.CenWuDuiLieLei")

void CenWuDuiLieLei::CopyFrom(const CenWuDuiLieLei& o) {
    ObjectBase::CopyFrom(o);
    Items = o.Items;
    Counter = o.Counter;
    Lock = o.Lock;
}

void CenWuDuiLieLei::Load(InputStream& in) {
    if (!in.Good()) return;
    LoadObjectArray(in, Items, ObjectBase());
    int32_t counter = in.ReadInt32();
    if (in.Good()) Counter = counter;
}

void CenWuDuiLieLei::Save(OutputStream& out) const {
    SaveObjectArray(out, Items, ObjectBase());
    out.WriteInt32(Counter);
}
