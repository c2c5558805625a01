#include "foundation/text/CenWuDouRuYiHangLei.h"

#include "foundation/containers/ValueArrayStream.h"
#include "platform/core/Streams.h"

#include <algorithm>

CENWU_IMPLEMENT_CLASS(CenWuDouRuYiHangLei, u"CenWu_MingLingJi.CenWuDouRuYiHangLei")

void CenWuDouRuYiHangLei::Begin(const Text& separator) {
    ListMode = 0;
    if (!separator.IsEmpty() && separator != u"\r\n")
        Separator = separator;
    else if (SourceText.Contains(u"\r\n"))
        Separator = u"\r\n";
    else if (SourceText.Contains(u"\r"))
        Separator = u"\r";
    else
        Separator = u"\n";
    SeparatorLength = Separator.Length();
    Position = 0;
    LastIndex = SourceText.Length() - 1;
}

void CenWuDouRuYiHangLei::ReadLine(Text& line, Text* found) {
    if (LastIndex < Position) {
        line.Clear();
        return;
    }
    int hit = -1;
    if (ListMode == 0) {
        hit = Separator.IsEmpty() ? -1 : SourceText.Find(Separator, Position);
        if (hit >= 0) {
            SeparatorLength = Separator.Length();
            if (found) *found = Separator;
        }
    } else {
        int best = -1;
        for (int i = 0; i < SeparatorList.Count(); ++i) {
            const Text& s = SeparatorList[i];
            // An empty separator would match without moving on; it never ends a line.
            if (s.IsEmpty()) continue;
            int at = SourceText.Find(s, Position);
            LastMatch = at;
            if (at >= 0 && (hit < 0 || at < hit)) {
                hit = at;
                best = i;
            }
        }
        if (hit >= 0) {
            SeparatorLength = SeparatorList[best].Length();
            if (found) *found = SeparatorList[best];
        }
    }
    if (hit < 0) {
        hit = SourceText.Length();
        if (found) found->Clear();
    }
    line = SourceText.Mid(Position, hit - Position);
    LineEnd = hit;
    Position = hit + SeparatorLength;
}

void CenWuDouRuYiHangLei::CopyFrom(const CenWuDouRuYiHangLei& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool CenWuDouRuYiHangLei::SameAs(const CenWuDouRuYiHangLei& o) const {
    return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o);
}

void CenWuDouRuYiHangLei::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }

void CenWuDouRuYiHangLei::Load(InputStream& in) {
    if (!in.Good()) return;
    LoadFields(Fields(), in, *this);
    // Checked after a short read too: what was read must still fit.
    if (!FitsItsText()) {
        in.SetStatus(StreamShortRead);
        Reset();
    }
}

bool CenWuDouRuYiHangLei::FitsItsText() const {
    const int64_t length = SourceText.Length();
    int64_t longest = Separator.Length();
    for (const Text& s : SeparatorList) longest = std::max<int64_t>(longest, s.Length());
    // Each read line moves the position past the line and its separator, so the
    // reading loop ends only when the last index lies inside the text and the
    // separator length is one a separator can have.
    if (LastIndex < -1 || LastIndex > length - 1) return false;
    if (SeparatorLength < 0 || SeparatorLength > longest) return false;
    if (SeparatorLength == 0 && !Separator.IsEmpty()) return false;
    return Position >= 0 && Position <= length + SeparatorLength;
}
