#include "foundation/text/CenWuKuaiSuXinZhaoWenBenLei.h"

#include "foundation/containers/ValueArrayStream.h"
#include "platform/core/Streams.h"

#include <algorithm>

CENWU_IMPLEMENT_CLASS(CenWuKuaiSuXinZhaoWenBenLei, u"CenWu_MingLingJi.CenWuKuaiSuXinZhaoWenBenLei")

namespace {

// Smallest entry at or after from, or -1.
int FirstAtOrAfter(const IntArray& list, int from) {
    auto it = std::lower_bound(list.begin(), list.end(), from);
    return it == list.end() ? -1 : *it;
}

}  // namespace

void CenWuKuaiSuXinZhaoWenBenLei::Build(const Text& text) {
    SlotTable.assign(kSlotCount, 0);
    PositionLists.clear();
    FoldCase = 1;
    TextLength = text.Length();

    std::vector<int32_t> counts(kSlotCount, 0);
    int distinct = 0;
    for (char16_t c : text.Str())
        if (counts[FoldAscii(c)]++ == 0) ++distinct;

    PositionLists.reserve(static_cast<size_t>(distinct) + 1);
    PositionLists.emplace_back();
    for (int p = 0; p < TextLength; ++p) {
        char16_t c = FoldAscii(text.Str()[static_cast<size_t>(p)]);
        int32_t& slot = SlotTable[c];
        if (slot == 0) {
            slot = static_cast<int32_t>(PositionLists.size());
            PositionLists.emplace_back();
            PositionLists.back().Reserve(counts[c]);
        }
        PositionLists[static_cast<size_t>(slot)].Add(p);
    }
}

const IntArray* CenWuKuaiSuXinZhaoWenBenLei::ListOf(char16_t c) const {
    if (FoldCase) c = FoldAscii(c);
    int32_t slot = Slot(c);
    // A loaded table may name lists that are not there; such a slot finds nothing.
    if (slot <= 0 || slot >= static_cast<int32_t>(PositionLists.size())) return nullptr;
    return &PositionLists[static_cast<size_t>(slot)];
}

int CenWuKuaiSuXinZhaoWenBenLei::Find(const Text& pattern, int start) const {
    if (pattern.IsEmpty()) return -1;
    int m = pattern.Length();
    std::vector<const IntArray*> lists(static_cast<size_t>(m));
    for (int k = 0; k < m; ++k) {
        lists[static_cast<size_t>(k)] = ListOf(pattern[k]);
        if (!lists[static_cast<size_t>(k)]) return -1;
    }
    int from = start < 0 ? 0 : start;
    for (;;) {
        int p = FirstAtOrAfter(*lists[0], from);
        // No room left for the pattern (this also keeps p + k inside int).
        if (p < 0 || p > TextLength - m) return -1;
        bool matched = true;
        for (int k = 1; k < m; ++k) {
            int q = FirstAtOrAfter(*lists[static_cast<size_t>(k)], p + k);
            if (q < 0) return -1;  // no later candidate can have this character either
            if (q != p + k) {
                matched = false;
                break;
            }
        }
        if (matched) return p;
        from = p + 1;
    }
}

void CenWuKuaiSuXinZhaoWenBenLei::CopyFrom(const CenWuKuaiSuXinZhaoWenBenLei& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool CenWuKuaiSuXinZhaoWenBenLei::SameAs(const CenWuKuaiSuXinZhaoWenBenLei& o) const {
    return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o);
}

void CenWuKuaiSuXinZhaoWenBenLei::SlotTableForm::Save(OutputStream& out, const std::vector<int32_t>& slots) {
    if (slots.empty()) {
        std::vector<int32_t> zero(kSlotCount, 0);
        out.WriteBytes(zero.data(), kSlotCount * 4);
    } else {
        // Little-endian host: the table goes out as its raw bytes.
        out.WriteBytes(slots.data(), kSlotCount * 4);
    }
}

void CenWuKuaiSuXinZhaoWenBenLei::SlotTableForm::Load(InputStream& in, std::vector<int32_t>& slots) {
    slots.assign(kSlotCount, 0);
    in.ReadBytes(slots.data(), kSlotCount * 4);
}

// An empty table counts as all zeros.
bool CenWuKuaiSuXinZhaoWenBenLei::SlotTableForm::Same(const std::vector<int32_t>& a,
                                                      const std::vector<int32_t>& b) {
    for (int c = 0; c < kSlotCount; ++c)
        if ((a.empty() ? 0 : a[c]) != (b.empty() ? 0 : b[c])) return false;
    return true;
}

void CenWuKuaiSuXinZhaoWenBenLei::PositionListsForm::Save(OutputStream& out, const std::vector<IntArray>& lists) {
    out.WriteInt32(static_cast<int32_t>(lists.size()));
    for (const IntArray& list : lists) SaveIntArray(out, list);
}

void CenWuKuaiSuXinZhaoWenBenLei::PositionListsForm::Load(InputStream& in, std::vector<IntArray>& lists) {
    lists.clear();
    int32_t count = in.ReadInt32();
    if (in.Good() && (count < 0 || count > kSlotCount + 1)) in.SetStatus(StreamShortRead);
    for (int32_t i = 0; i < count && in.Good(); ++i) {
        IntArray list;
        LoadIntArray(in, list);
        if (in.Good()) lists.push_back(std::move(list));
    }
}

void CenWuKuaiSuXinZhaoWenBenLei::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }

void CenWuKuaiSuXinZhaoWenBenLei::Load(InputStream& in) {
    if (!in.Good()) return;
    LoadFields(Fields(), in, *this);
    // Checked after a short read too: what was read must still fit.
    if (!FitsItsText()) {
        in.SetStatus(StreamShortRead);
        Reset();
    }
}

bool CenWuKuaiSuXinZhaoWenBenLei::FitsItsText() const {
    // Find takes every list as ascending positions inside the text and every
    // slot as an index into the lists; anything else makes its steps overflow
    // or go backwards.
    if (TextLength < 0 || PositionLists.size() > static_cast<size_t>(kSlotCount) + 1) return false;
    const auto lists = static_cast<int32_t>(PositionLists.size());
    for (int32_t slot : SlotTable)
        if (slot < 0 || (slot > 0 && slot >= lists)) return false;
    for (const IntArray& list : PositionLists) {
        int32_t previous = -1;
        for (int32_t p : list) {
            if (p <= previous || p >= TextLength) return false;
            previous = p;
        }
    }
    return true;
}

void ReplaceAllIndexed(Text& text, const Text& search, const Text& replacement) {
    if (search.IsEmpty()) return;
    CenWuKuaiSuXinZhaoWenBenLei index;
    index.Build(text);
    IntArray hits;
    for (int p = index.Find(search, 0); p >= 0; p = index.Find(search, p + search.Length())) hits.Add(p);
    if (hits.IsEmpty()) return;

    Text out;
    out.Reserve(text.Length() + hits.Count() * (replacement.Length() - search.Length()));
    int copied = 0;
    for (int p : hits) {
        out.Append(text.Data() + copied, p - copied);
        out.Append(replacement);
        copied = p + search.Length();
    }
    out.Append(text.Data() + copied, text.Length() - copied);
    text = std::move(out);
}

Text DoubleQuotes(const Text& text) {
    // Called once per exported cell: a plain scan gives the same result as the
    // indexed replace without building its table each time.
    if (text.FindChar(u'"') < 0) return text;
    Text out;
    out.Reserve(text.Length() + 8);
    for (char16_t c : text.Str()) {
        out.Append(c);
        if (c == u'"') out.Append(c);
    }
    return out;
}

Text DoubleQuotes(Text& text) {
    text = DoubleQuotes(static_cast<const Text&>(text));
    return text;
}
