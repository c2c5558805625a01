#include "foundation/containers/CenWuJianZhiLei.h"

#include "platform/core/Streams.h"

CENWU_IMPLEMENT_CLASS(CenWuJianZhiLei, u"CenWu_MingLingJi.CenWuJianZhiLei")

void CenWuJianZhiLei::CopyFrom(const CenWuJianZhiLei& o) {
    ObjectBase::CopyFrom(o);
    Key = o.Key;
    Value = o.Value;
}

// Only the texts count: two pairs of equal key and value are equal.
bool CenWuJianZhiLei::SameAs(const CenWuJianZhiLei& o) const { return Key == o.Key && Value == o.Value; }

void CenWuJianZhiLei::Load(InputStream& in) {
    if (!in.Good()) return;
    Text key = in.ReadText();
    Text value = in.ReadText();
    if (!in.Good()) return;
    Key = std::move(key);
    Value = std::move(value);
}

void CenWuJianZhiLei::Save(OutputStream& out) const {
    out.WriteText(Key);
    out.WriteText(Value);
}

CenWuJianZhiLei* MakeKeyValuePair(const Text& key, const Text& value) {
    return new CenWuJianZhiLei(key.Trimmed(), value.Trimmed());
}
