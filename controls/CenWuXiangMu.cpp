/*
 * Streams, copies and compares a list item through one field table shared by all four operations.
 * Load reads into a scratch item first.
 */
#include "controls/CenWuXiangMu.h"

#include "platform/core/Streams.h"

CENWU_IMPLEMENT_CLASS(CenWuXiangMu, u"CenWuMingLingJi_ChuangKouZuJian.CenWuXiangMu")

void CenWuXiangMu::Load(InputStream& in) {
    if (!in.Good()) return;
    CenWuXiangMu read;
    LoadFields(Fields(), in, read);
    if (in.Good()) TakeLoadedFields(Fields(), *this, read);
}

void CenWuXiangMu::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }

void CenWuXiangMu::CopyFields(const CenWuXiangMu& o) {
    ObjectBase::CopyFrom(o);
    ::CopyFields(Fields(), *this, o);
}

bool CenWuXiangMu::SameAs(const CenWuXiangMu& o) const {
    // Equal only when the base comparison and all five fields match.
    return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o);
}
