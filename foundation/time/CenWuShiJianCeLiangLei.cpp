#include "foundation/time/CenWuShiJianCeLiangLei.h"

#include "platform/core/Streams.h"
#include "platform/os/Clock.h"

CENWU_IMPLEMENT_CLASS(CenWuShiJianCeLiangLei, u"CenWu_MingLingJi.CenWuShiJianCeLiangLei")

CenWuShiJianCeLiangLei::CenWuShiJianCeLiangLei() : StartTick(GetTickCount64()) {}

void CenWuShiJianCeLiangLei::CopyFrom(const CenWuShiJianCeLiangLei& o) {
    ObjectBase::CopyFrom(o);
    EditControl = o.EditControl;
    StartTick = o.StartTick;
}

bool CenWuShiJianCeLiangLei::SameAs(const CenWuShiJianCeLiangLei& o) const {
    return ObjectBase::SameAs(o) && this == &o && StartTick == o.StartTick;
}

void CenWuShiJianCeLiangLei::Save(OutputStream& out) const {
    EditControl.Save(out);
    out.WriteInt64(static_cast<int64_t>(StartTick));
}

void CenWuShiJianCeLiangLei::Load(InputStream& in) {
    if (!in.Good()) return;
    EditControl.Load(in);
    StartTick = static_cast<uint64_t>(in.ReadInt64());
}
