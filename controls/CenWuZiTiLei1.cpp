/*
 * Converts a font record between its comma-separated text form and its eight fields. It also
 * streams, copies and compares those fields through the single field list declared with the class,
 * so adding a member there covers all three.
 */
#include "controls/CenWuZiTiLei1.h"

#include "foundation/text/TextFunctions.h"
#include "platform/core/Arrays.h"
#include "platform/core/Streams.h"

CENWU_IMPLEMENT_CLASS(CenWuZiTiLei1, u"CenWu_MingLingJi.CenWuZiTiLei1")

CenWuZiTiLei1::CenWuZiTiLei1() : FaceName(ConstText(u"微软雅黑")) {}

void CenWuZiTiLei1::ParseText(const Text& text) {
    TextArray pieces = text.Split(u",", true, false);
    while (pieces.Count() < 7) pieces.Add(Text());
    FaceName = pieces[0];
    PointSize = LeadingInt32(pieces[1]);
    Bold = TextToBool(pieces[2]) ? 1 : 0;
    Italic = TextToBool(pieces[3]) ? 1 : 0;
    Underline = TextToBool(pieces[4]) ? 1 : 0;
    StrikeOut = TextToBool(pieces[5]) ? 1 : 0;
    Angle = LeadingInt32(pieces[6]);
}

Text CenWuZiTiLei1::ToText() const {
    Text t = FaceName;
    t += u", ";
    t += Text::FromInt(PointSize);
    // Any nonzero flag prints as the true digit, so the text form only carries 0 or 1 for each
    // flag.
    for (int32_t flag : {Bold, Italic, Underline, StrikeOut}) {
        t += u", ";
        t += BoolToDigit(flag != 0);
    }
    t += u", ";
    t += Text::FromInt(Angle);
    return t;
}

void CenWuZiTiLei1::Load(InputStream& in) { LoadFields(Fields(), in, *this); }

void CenWuZiTiLei1::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }

void CenWuZiTiLei1::CopyFrom(const CenWuZiTiLei1& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool CenWuZiTiLei1::SameAs(const CenWuZiTiLei1& o) const {
    return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o);
}
