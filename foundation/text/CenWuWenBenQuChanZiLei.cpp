#include "foundation/text/CenWuWenBenQuChanZiLei.h"

#include "foundation/containers/ValueArrayStream.h"
#include "platform/core/Streams.h"

CENWU_IMPLEMENT_CLASS(CenWuWenBenQuChanZiLei, u"CenWu_MingLingJi.CenWuWenBenQuChanZiLei")

void CenWuWenBenQuChanZiLei::SetText(const Text& text) {
    Characters.Items().assign(text.Str().begin(), text.Str().end());
    Length = text.Length();
}

void CenWuWenBenQuChanZiLei::CopyFrom(const CenWuWenBenQuChanZiLei& o) {
    ObjectBase::CopyFrom(o);
    Length = o.Length;
    Characters = o.Characters;
}

bool CenWuWenBenQuChanZiLei::SameAs(const CenWuWenBenQuChanZiLei& o) const {
    return ObjectBase::SameAs(o) && Length == o.Length && &Characters == &o.Characters;
}

void CenWuWenBenQuChanZiLei::Save(OutputStream& out) const {
    SaveCharArray(out, Characters);
    out.WriteInt32(Length);
}

void CenWuWenBenQuChanZiLei::Load(InputStream& in) {
    if (!in.Good()) return;
    LoadCharArray(in, Characters);
    Length = in.ReadInt32();
}
