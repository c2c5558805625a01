/*
 * Wraps a shared regex engine. Compile creates it once under the lock and sets its pattern.
 * Replace builds a new text from one FindAll, and Execute stores a fresh match list that GetMatch
 * and GetSubMatch read. Both read FindAll's spans as one flat array in which each match takes
 * GroupCount() + 1 spans in a row, the whole match first, so a match's spans start at its number
 * times that count.
 */
#include "foundation/text/CenWuZhengZeBiaoDaShiLei.h"

#include "platform/os/RegexEngine.h"

#include <new>
#include <vector>

CENWU_IMPLEMENT_CLASS(CenWuZhengZeBiaoDaShiLei, u"CenWu_MingLingJi.CenWuZhengZeBiaoDaShiLei")

// The matches of one Execute, as spans into the text they were found in.
struct CenWuZhengZeBiaoDaShiLei::MatchList {
    // Held in the list so that Piece reads from the text that was executed.
    Text subject;
    std::vector<RegexSpan> spans;
    int slots = 1;  // spans per match: the match and its groups

    int Count() const { return static_cast<int>(spans.size()) / slots; }
    Text Piece(const RegexSpan& s) const {
        // A negative start marks a group that took no part in the match; it reads as empty.
        return s.Start < 0 ? Text() : subject.Mid(s.Start, s.End - s.Start);
    }
};

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Expands the replacement for one match: spans points at the match's spans
// (the whole match, then groups 1..groups).
void AppendExpansion(Text& out, const Text& replacement, const Text& subject, const RegexSpan* spans,
                     int groups) {
    auto appendSpan = [&](const RegexSpan& s) {
        if (s.Start >= 0 && s.End > s.Start) out.Append(subject.Data() + s.Start, s.End - s.Start);
    };
    const int length = replacement.Length();
    const char16_t* r = replacement.Data();
    for (int i = 0; i < length; ++i) {
        // A "$" that ends the replacement is written as itself.
        if (r[i] != u'$' || i + 1 >= length) {
            out += r[i];
            continue;
        }
        const char16_t next = r[i + 1];
        if (next == u'$') {
            out += u'$';
            ++i;
        } else if (next == u'&') {
            appendSpan(spans[0]);
            ++i;
        } else if (next == u'`') {
            // "$`" copies the subject up to the match start, and "$'" copies it from the match end
            // on.
            out.Append(subject.Data(), spans[0].Start);
            ++i;
        } else if (next == u'\'') {
            out.Append(subject.Data() + spans[0].End, subject.Length() - spans[0].End);
            ++i;
        } else if (IsDigit(next)) {
            int one = next - u'0';
            // With 3 groups, "$12" gives two = 12, which is too large, so group 1 is appended and
            // the "2" is copied on the next pass; "$0" matches neither branch and writes only the
            // "$", with the "0" following as plain text.
            int two = (i + 2 < length && IsDigit(r[i + 2])) ? one * 10 + (r[i + 2] - u'0') : -1;
            if (two >= 1 && two <= groups) {
                appendSpan(spans[two]);
                i += 2;
            } else if (one >= 1 && one <= groups) {
                appendSpan(spans[one]);
                i += 1;
            } else {
                out += u'$';
            }
        } else {
            out += u'$';
        }
    }
}

}  // namespace

void CenWuZhengZeBiaoDaShiLei::CopyFrom(const CenWuZhengZeBiaoDaShiLei& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool CenWuZhengZeBiaoDaShiLei::SameAs(const CenWuZhengZeBiaoDaShiLei& o) const {
    return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o);
}

int32_t CenWuZhengZeBiaoDaShiLei::Compile(const Text& pattern) {
    {
        MutexLocker locker(lock_);
        // Only creation is under the lock; a failed allocation leaves created_ at 0, so the next
        // Compile tries again.
        if (created_ == 0) {
            regexp_ = std::shared_ptr<RegexEngine>(new (std::nothrow) RegexEngine());
            created_ = regexp_ ? 1 : 0;
        }
    }
    if (regexp_) regexp_->Compile(pattern);
    return created_;
}

Text CenWuZhengZeBiaoDaShiLei::Replace(const Text& text, const Text& replacement) const {
    if (!regexp_) return Text();
    std::vector<RegexSpan> spans;
    if (!regexp_->FindAll(text, spans)) return Text();
    const int groups = regexp_->GroupCount();
    const size_t slots = static_cast<size_t>(groups) + 1;
    // Only the match and the text around it when the replacement refers to nothing.
    const bool literal = replacement.FindChar(u'$') < 0;

    Text out;
    out.Reserve(text.Length());
    int copied = 0;
    // m is the index of each match's first span.
    for (size_t m = 0; m < spans.size(); m += slots) {
        const RegexSpan& match = spans[m];
        out.Append(text.Data() + copied, match.Start - copied);
        if (literal)
            out += replacement;
        else
            AppendExpansion(out, replacement, text, &spans[m], groups);
        // The text between this match's end and the next match's start is copied on the next pass,
        // and the rest after the loop.
        copied = match.End;
    }
    out.Append(text.Data() + copied, text.Length() - copied);
    return out;
}

int32_t CenWuZhengZeBiaoDaShiLei::Execute(const Text& text) {
    // A new list each time, so holders of the previous one keep it unchanged; on failure it stays
    // empty with one slot per match, so Count gives 0.
    auto list = std::make_shared<MatchList>();
    if (regexp_ && regexp_->FindAll(text, list->spans)) {
        list->subject = text;
        list->slots = regexp_->GroupCount() + 1;
    } else {
        list->spans.clear();
    }
    matches_ = std::move(list);
    return matches_->Count();
}

Text CenWuZhengZeBiaoDaShiLei::GetMatch(int32_t index, int32_t* position) const {
    // Set first so that an index out of range leaves 0.
    if (position) *position = 0;
    if (!matches_ || index < 0 || index >= matches_->Count()) return Text();
    const RegexSpan& span = matches_->spans[static_cast<size_t>(index) * matches_->slots];
    if (position) *position = span.Start;
    return matches_->Piece(span);
}

Text CenWuZhengZeBiaoDaShiLei::GetSubMatch(int32_t index) const {
    // slots below 2 means the pattern has no group.
    if (!matches_ || index < 0 || index >= matches_->Count() || matches_->slots < 2) return Text();
    return matches_->Piece(matches_->spans[static_cast<size_t>(index) * matches_->slots + 1]);
}
