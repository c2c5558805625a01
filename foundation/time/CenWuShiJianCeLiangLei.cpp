/*
 * Construction stores the current tick count in StartTick, so elapsed time is a later
 * GetTickCount64 minus it; copying, comparing and streaming go through the field table, with
 * ObjectBase's part handled first when copying and comparing.
 */
#include "foundation/time/CenWuShiJianCeLiangLei.h"

#include "platform/core/Streams.h"
#include "platform/os/Clock.h"

CENWU_IMPLEMENT_CLASS(CenWuShiJianCeLiangLei, u"CenWu_MingLingJi.CenWuShiJianCeLiangLei")

CenWuShiJianCeLiangLei::CenWuShiJianCeLiangLei() : StartTick(GetTickCount64()) {}

void CenWuShiJianCeLiangLei::CopyFrom(const CenWuShiJianCeLiangLei& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool CenWuShiJianCeLiangLei::SameAs(const CenWuShiJianCeLiangLei& o) const {
    return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o);
}

void CenWuShiJianCeLiangLei::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }

void CenWuShiJianCeLiangLei::Load(InputStream& in) { LoadFields(Fields(), in, *this); }
