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
    for (int32_t flag : {Bold, Italic, Underline, StrikeOut}) {
        t += u", ";
        t += BoolToDigit(flag != 0);
    }
    t += u", ";
    t += Text::FromInt(Angle);
    return t;
}

void CenWuZiTiLei1::Load(InputStream& in) {
    if (!in.Good()) return;
    Text face = in.ReadText();
    if (!in.Good()) return;
    FaceName = face;
    for (int32_t* f : {&PointSize, &Bold, &Italic, &Underline, &StrikeOut, &Angle, &ExtraValue}) {
        int32_t v = in.ReadInt32();
        if (!in.Good()) return;
        *f = v;
    }
}

void CenWuZiTiLei1::Save(OutputStream& out) const {
    out.WriteText(FaceName);
    for (int32_t v : {PointSize, Bold, Italic, Underline, StrikeOut, Angle, ExtraValue}) out.WriteInt32(v);
}

void CenWuZiTiLei1::CopyFrom(const CenWuZiTiLei1& o) {
    ObjectBase::CopyFrom(o);
    FaceName = o.FaceName;
    PointSize = o.PointSize;
    Bold = o.Bold;
    Italic = o.Italic;
    Underline = o.Underline;
    StrikeOut = o.StrikeOut;
    Angle = o.Angle;
    ExtraValue = o.ExtraValue;
}

bool CenWuZiTiLei1::SameAs(const CenWuZiTiLei1& o) const {
    return ObjectBase::SameAs(o) && FaceName == o.FaceName && PointSize == o.PointSize && Bold == o.Bold &&
           Italic == o.Italic && Underline == o.Underline && StrikeOut == o.StrikeOut && Angle == o.Angle &&
           ExtraValue == o.ExtraValue;
}
