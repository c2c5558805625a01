/*
 * Holds a text as an array of UTF-16 code units plus a separate length, copied, compared and
 * streamed field by field through the field table.
 */
#include "foundation/text/CenWuWenBenQuChanZiLei.h"

#include "platform/core/Streams.h"

CENWU_IMPLEMENT_CLASS(CenWuWenBenQuChanZiLei, u"CenWu_MingLingJi.CenWuWenBenQuChanZiLei")

void CenWuWenBenQuChanZiLei::SetText(const Text& text) {
    // Replaces the characters outright, so a shorter text leaves no old code units behind.
    Characters.Items().assign(text.Str().begin(), text.Str().end());
    Length = text.Length();
}

void CenWuWenBenQuChanZiLei::CopyFrom(const CenWuWenBenQuChanZiLei& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool CenWuWenBenQuChanZiLei::SameAs(const CenWuWenBenQuChanZiLei& o) const {
    return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o);
}

void CenWuWenBenQuChanZiLei::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }

void CenWuWenBenQuChanZiLei::Load(InputStream& in) { LoadFields(Fields(), in, *this); }
