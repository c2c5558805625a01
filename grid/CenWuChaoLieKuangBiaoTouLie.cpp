/*
 * Registers the header-column class under its qualified name and implements loading, saving,
 * copying and comparing by passing the one field list from Fields() (Title, Width, HeaderImage) to
 * each generic helper. A field added to that list therefore takes part in all four; CopyFrom and
 * SameAs also run the ObjectBase part first.
 */
#include "grid/CenWuChaoLieKuangBiaoTouLie.h"

#include "platform/core/Streams.h"

CENWU_IMPLEMENT_CLASS(CenWuChaoLieKuangBiaoTouLie, u"CenWuMingLingJi_ChuangKouZuJian.CenWuChaoLieKuangBiaoTouLie")

void CenWuChaoLieKuangBiaoTouLie::Load(InputStream& in) { LoadFields(Fields(), in, *this); }

void CenWuChaoLieKuangBiaoTouLie::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }

void CenWuChaoLieKuangBiaoTouLie::CopyFrom(const CenWuChaoLieKuangBiaoTouLie& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool CenWuChaoLieKuangBiaoTouLie::SameAs(const CenWuChaoLieKuangBiaoTouLie& o) const {
    return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o);
}
