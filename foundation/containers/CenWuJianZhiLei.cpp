/*
 * The pair's copy, comparison and streaming all run from its two-row field table. Loading reads
 * into a scratch pair and takes its values only when the stream is still good afterwards.
 */
#include "foundation/containers/CenWuJianZhiLei.h"

#include "platform/core/Streams.h"

CENWU_IMPLEMENT_CLASS(CenWuJianZhiLei, u"CenWu_MingLingJi.CenWuJianZhiLei")

void CenWuJianZhiLei::CopyFrom(const CenWuJianZhiLei& o) {
    // The base part first, then Key and Value.
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

// Only the texts count: two pairs of equal key and value are equal.
bool CenWuJianZhiLei::SameAs(const CenWuJianZhiLei& o) const { return SameFields(Fields(), *this, o); }

void CenWuJianZhiLei::Load(InputStream& in) {
    // A stream that has already failed reads nothing and leaves the pair unchanged.
    if (!in.Good()) return;
    CenWuJianZhiLei read;
    LoadFields(Fields(), in, read);
    if (in.Good()) TakeLoadedFields(Fields(), *this, read);
}

void CenWuJianZhiLei::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }

CenWuJianZhiLei* MakeKeyValuePair(const Text& key, const Text& value) {
    return new CenWuJianZhiLei(key.Trimmed(), value.Trimmed());
}
