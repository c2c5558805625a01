#include "web/CenWuWangYeJieXiLei.h"

#include "foundation/containers/CenWuJianZhiLei.h"
#include "foundation/containers/CenWuWeiZhiLei.h"
#include "foundation/containers/ElementSorts.h"
#include "foundation/text/TaggedRangeFilter.h"
#include "foundation/text/TextFunctions.h"
#include "platform/core/Limits.h"
#include "platform/core/Streams.h"
#include "platform/os/MessagePump.h"
#include "web/TagAttributes.h"
#include "web/TagTokenizer.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

CENWU_IMPLEMENT_CLASS(CenWuWangYeJieXiLei, u"CenWu_MingLingJi.CenWuWangYeJieXiLei")

namespace {

// A results page has thousands of candidate tags; pumping the window's
// messages at every one of them costs more than the parsing. Pumping at most
// every few milliseconds keeps the window just as responsive.
constexpr auto kPumpInterval = std::chrono::milliseconds(5);

void PumpMessagesWhenDue() {
    thread_local auto lastPump = std::chrono::steady_clock::now();
    thread_local unsigned calls = 0;
    // Reading the clock is cheap, but not free: look at it every 16th call.
    if ((++calls & 15u) != 0) return;
    auto now = std::chrono::steady_clock::now();
    if (now - lastPump < kPumpInterval) return;
    ProcessPendingMessages();
    lastPump = std::chrono::steady_clock::now();
}

// dst[i] = src[i] with A-Z lowered, for n units. Every query lowers its whole
// page once, so this runs eight units at a time where it can.
void LowerAscii(const char16_t* src, char16_t* dst, int32_t n) {
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi16(u'A');
    const __m128i span = _mm_set1_epi16(25);
    const __m128i zero = _mm_setzero_si128();
    const __m128i bit = _mm_set1_epi16(32);
    for (; i + 8 <= n; i += 8) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // v - 'A' <= 25 (unsigned) exactly for A-Z.
        __m128i upper = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(v, a), span), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi16(v, _mm_and_si128(upper, bit)));
    }
#endif
    for (; i < n; ++i) dst[i] = FoldAscii(src[i]);
}

// First index at or after from of the unit c in s[0..n), or -1.
int32_t FindUnit(const char16_t* s, int32_t n, int32_t from, char16_t c) {
    int32_t i = from;
#if defined(__SSE2__)
    const __m128i needle = _mm_set1_epi16(static_cast<short>(c));
    for (; i + 8 <= n; i += 8) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(v, needle));
        if (mask) return i + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
    }
#endif
    for (; i < n; ++i)
        if (s[i] == c) return i;
    return -1;
}

// First start at or after from of the pattern (m >= 2 units) in s[0..n), or
// -1. Markup has a "<" every few units, so candidates are the places where
// the first two units of the pattern both agree.
int32_t FindPattern(const char16_t* s, int32_t n, int32_t from, const char16_t* pat, int32_t m) {
    const int32_t lastStart = n - m;
    auto matchesAt = [&](int32_t j) {
        int32_t k = 2;
        while (k < m && s[j + k] == pat[k]) ++k;
        return k == m;
    };
    int32_t i = from;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi16(static_cast<short>(pat[0]));
    const __m128i second = _mm_set1_epi16(static_cast<short>(pat[1]));
    // Starts i..i+7 are tested; the second load reads up to s[i + 8] < n.
    for (; i + 7 <= lastStart; i += 8) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 1));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, second))));
        while (mask) {
            const int bit = __builtin_ctz(mask);
            if (matchesAt(i + bit / 2)) return i + bit / 2;
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; i <= lastStart; ++i)
        if (s[i] == pat[0] && s[i + 1] == pat[1] && matchesAt(i)) return i;
    return -1;
}

inline bool IsDigitOrLowerLetter(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z'); }

struct Condition {
    std::u16string name;
    std::u16string value;
};

// The selector's conditions and tag name (lowered).
struct Selector {
    Text tagName;
    std::vector<Condition> conditions;
};

Selector ReadSelector(const Text& selector) {
    Selector s;
    ObjectArray pairs;
    if (selector.FindChar(u'<') >= 0) {
        ParseTagAttributes(selector, pairs, Text());
        Text name = selector;
        ExtractTagName(name);
        s.tagName = name.ToLowerAscii();
    } else {
        TextArray pieces = selector.ToLowerAscii().Split(u",", true, false);
        // A "," at the very end adds no piece.
        if (selector.Last() == u',' && !pieces.IsEmpty()) pieces.RemoveAt(pieces.Count() - 1);
        if (!pieces.IsEmpty()) s.tagName = pieces[0];
        for (int i = 1; i < pieces.Count(); ++i) {
            TextArray parts = pieces[i].Split(u"=", true, false);
            Text name = parts.Get(0);
            Text value = parts.Get(1);
            AddAttributePair(name, value, pairs);
        }
    }
    for (int i = 0; i < pairs.Count(); ++i) {
        if (const auto* p = pairs.GetAs<CenWuJianZhiLei>(i))
            s.conditions.push_back({p->Key.Str(), p->Value.Str()});
    }
    return s;
}

// The collector asks the same dozen selectors for every product of a page;
// reading a selector allocates, so the last few readings are kept.
// Shared, so that a reading stays alive while a query uses it.
std::shared_ptr<const Selector> CachedSelector(const Text& selector) {
    constexpr size_t kMaxCached = 64;
    thread_local std::unordered_map<Text, std::shared_ptr<const Selector>> cache;
    auto it = cache.find(selector);
    if (it != cache.end()) return it->second;
    if (cache.size() >= kMaxCached) cache.clear();
    auto reading = std::make_shared<const Selector>(ReadSelector(selector));
    cache.emplace(selector, reading);
    return reading;
}

// Whether one attribute pair of the element agrees with any condition.
bool PairAgrees(std::u16string_view name, std::u16string_view value, const std::vector<Condition>& conditions,
                int32_t mode) {
    for (const Condition& c : conditions) {
        if (!c.name.empty() && c.name != name) continue;
        if (c.value.empty()) return true;
        if (mode == 3 ? value.find(c.value) != std::u16string_view::npos : value == c.value) return true;
    }
    return false;
}

// Whether the lowered start tag has a pair that agrees with a condition. The
// pairs are those ParseTagAttributes would make, read without building them.
bool StartTagMatches(std::u16string_view loweredTag, const std::vector<Condition>& conditions, int32_t mode) {
    bool agrees = false;
    tag_tokenizer::Tokenize(loweredTag, [&](std::u16string_view name, std::u16string_view value) {
        name = tag_tokenizer::Trim(name);
        bool anyWord = false;
        size_t i = 0;
        while (i < value.size() && !agrees) {
            size_t j = i;
            while (j < value.size() && !tag_tokenizer::IsSpaceLike(value[j])) ++j;
            std::u16string_view word = tag_tokenizer::Trim(value.substr(i, j - i));
            if (!word.empty()) {
                anyWord = true;
                agrees = PairAgrees(name, word, conditions, mode);
            }
            i = j + 1;
        }
        if (!anyWord && !name.empty()) agrees = agrees || PairAgrees(name, std::u16string_view(), conditions, mode);
        return agrees;
    });
    return agrees;
}

}  // namespace

void CenWuWangYeJieXiLei::CopyFrom(const CenWuWangYeJieXiLei& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

void CenWuWangYeJieXiLei::Load(InputStream& in) { LoadFields(Fields(), in, *this); }

void CenWuWangYeJieXiLei::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }

int32_t CenWuWangYeJieXiLei::FindInLowered(const Text& pattern, int32_t from) const {
    if (from < 0) from = 0;
    // Outside a query the lowered text is empty whatever PageLength says.
    const int32_t n = std::min(PageLength, LoweredText.Length());
    const int32_t m = pattern.Length();
    if (m == 0 || from > n - m) return -1;
    const char16_t* hay = LoweredText.Data();
    const char16_t* pat = pattern.Data();
    if (m == 1) return FindUnit(hay, n, from, pat[0]);
    return FindPattern(hay, n, from, pat, m);
}

int32_t CenWuWangYeJieXiLei::FindTagToken(const Text& pattern, int32_t position) {
    const bool bare = pattern.Length() == 1;  // "<" alone always qualifies
    for (;;) {
        PumpMessagesWhenDue();
        int32_t p = FindInLowered(pattern, position + 1);
        if (p < 0) return -1;
        const int32_t after = p + pattern.Length();
        if (bare || after >= PageLength || !IsDigitOrLowerLetter(LoweredText[after])) return p;
        position = p;
    }
}

int32_t CenWuWangYeJieXiLei::CachedFind(SearchCache& cache, const Text& pattern, int32_t from, bool tagToken) {
    // The cached answer holds for every start between the cached one and the
    // occurrence it found (or the end of the text when there was none).
    if (cache.found != -2 && from >= cache.from && (cache.found == -1 || from < cache.found)) return cache.found;
    if (!tagToken) PumpMessagesWhenDue();
    int32_t found = tagToken ? FindTagToken(pattern, from) : FindInLowered(pattern, from + 1);
    cache.from = from;
    cache.found = found;
    return found;
}

int32_t CenWuWangYeJieXiLei::MatchNestedTag(int32_t elementStart) {
    // Counted incrementally: each open and close pattern between the element
    // and its end is found once.
    int32_t opens = 0;
    int32_t closes = 0;
    int32_t nextOpen = CachedFind(openCache_, ElementOpenPattern, elementStart, true);
    int32_t close = elementStart;
    for (;;) {
        close = CachedFind(closeCache_, ClosePattern, close, false);
        if (close < 0) return -1;
        while (nextOpen >= 0 && nextOpen < close) {
            ++opens;
            nextOpen = CachedFind(openCache_, ElementOpenPattern, nextOpen, true);
        }
        NestedOpenCount = opens;
        NestedCloseCount = closes;
        if (opens == closes) return close;
        ++closes;
    }
}

void CenWuWangYeJieXiLei::BuildPairings() {
    pairingsBuilt_ = true;
    pairings_.clear();
    // A close tag ends the most recent start tag still open, which is exactly
    // the first close tag after it with as many start as close tags between.
    std::vector<int32_t> open;  // indexes into pairings_
    int32_t nextOpen = FindTagToken(ElementOpenPattern, -1);
    int32_t nextClose = FindInLowered(ClosePattern, 0);
    while (nextOpen >= 0 || nextClose >= 0) {
        if (nextOpen >= 0 && (nextClose < 0 || nextOpen < nextClose)) {
            open.push_back(static_cast<int32_t>(pairings_.size()));
            pairings_.push_back({nextOpen, -1, 0});
            nextOpen = FindTagToken(ElementOpenPattern, nextOpen);
        } else {
            if (!open.empty()) {
                Pairing& p = pairings_[static_cast<size_t>(open.back())];
                p.close = nextClose;
                p.inside = static_cast<int32_t>(pairings_.size()) - open.back() - 1;
                open.pop_back();
            }
            PumpMessagesWhenDue();
            nextClose = FindInLowered(ClosePattern, nextClose + 1);
        }
    }
}

int32_t CenWuWangYeJieXiLei::PairedClose(int32_t elementStart) {
    if (!pairingsBuilt_) BuildPairings();
    auto it = std::lower_bound(pairings_.begin(), pairings_.end(), elementStart,
                               [](const Pairing& p, int32_t at) { return p.open < at; });
    if (it == pairings_.end() || it->open != elementStart) return MatchNestedTag(elementStart);
    NestedOpenCount = it->inside;
    NestedCloseCount = it->close >= 0 ? it->inside : 0;
    return it->close;
}

void CenWuWangYeJieXiLei::SetElementName(const Text& name) {
    Text open = u"<" + name;
    if (open == ElementOpenPattern && !ClosePattern.IsEmpty()) return;
    ElementOpenPattern = open;
    ElementOpenPatternLength = open.Length();
    ClosePattern = u"</" + name + u">";
    ClosePatternLength = ClosePattern.Length();
    openCache_ = SearchCache();
    closeCache_ = SearchCache();
}

Text CenWuWangYeJieXiLei::Find(const Text& pageText, const Text& selector, int32_t mode, int32_t index, bool inner,
                               bool append) {
    if (index < -1) return Text();
    const bool collect = index == -1;
    if (collect) {
        if (!append) Matches.Clear();
        PageText = pageText;
    }
    // A single-element query reads the caller's text in place. Handlers that
    // run during a pump may change that text, so after the lowering only
    // bounds-checked cuts (Mid) are taken from it.
    const Text& page = collect ? PageText : pageText;

    PageLength = std::min(page.Length(), kMaxParsedPageChars);
    LoweredText.Resize(PageLength);
    LowerAscii(page.Data(), LoweredText.MutableData(), PageLength);
    openCache_ = SearchCache();
    closeCache_ = SearchCache();
    pairings_.clear();
    pairingsBuilt_ = false;

    const std::shared_ptr<const Selector> reading = CachedSelector(selector);
    const Selector& sel = *reading;
    OpenPattern = u"<" + sel.tagName;
    OpenPatternLength = OpenPattern.Length();
    const bool anyName = sel.tagName.IsEmpty();
    if (!anyName) {
        ElementOpenPattern.Clear();
        SetElementName(sel.tagName);
    }

    const std::u16string_view lowered(LoweredText.Data(), static_cast<size_t>(PageLength));
    int32_t p = -1;
    int32_t matchNumber = 0;
    for (;;) {
        PumpMessagesWhenDue();
        const int32_t at = FindTagToken(OpenPattern, p);
        if (at < 0) break;
        p = at;
        const int32_t tagEnd = FindInLowered(TagEndPattern, at);
        if (tagEnd < 0) break;
        if (anyName && lowered[at + 1] == u'/') continue;
        const std::u16string_view startTag = lowered.substr(at, tagEnd - at + 1);
        if (!sel.conditions.empty() && !StartTagMatches(startTag, sel.conditions, mode)) continue;
        if (!collect && matchNumber++ < index) continue;

        if (anyName) SetElementName(TagNameOf(Text(startTag)));

        const int32_t contentStart = tagEnd + 1;
        int32_t contentEnd = contentStart;
        int32_t end = contentStart;
        const bool selfClosing = startTag.size() >= 2 && lowered[tagEnd - 1] == u'/';
        if (!selfClosing) {
            NestedOpenCount = 0;
            NestedCloseCount = 0;
            // A collect-all query of a named tag pairs all its tags once; a
            // single element is cheaper to end by counting from its start.
            const int32_t close = (collect && !anyName) ? PairedClose(at) : MatchNestedTag(at);
            if (close >= 0) {
                // A close tag can sit inside the start tag ("<div</div>"):
                // the content is then empty, never a span that runs backwards.
                contentEnd = std::max(close, contentStart);
                end = close + ClosePatternLength;
            }
        }
        const int32_t spanStart = inner ? contentStart : at;
        const int32_t spanEnd = inner ? contentEnd : end;
        // With inner content the scan goes on right after the start tag, so an
        // element that opens the content is found too.
        if (inner) p = tagEnd;

        if (!collect) {
            Text result = page.Mid(spanStart, spanEnd - spanStart);
            LoweredText.Clear();
            pairings_.clear();
            LastResult = result;
            return result;
        }
        auto* record = new CenWuWeiZhiLei();
        record->Value4 = spanStart;
        record->Value5 = spanEnd;
        Matches.Add(record);
    }
    LoweredText.Clear();
    pairings_.clear();
    pairingsBuilt_ = false;
    if (collect) return Text::FromInt(Matches.Count());
    return Text();
}

int32_t CenWuWangYeJieXiLei::FindAll(const Text& pageText, const Text& selectors, bool inner) {
    TextArray pieces = selectors.Split(u"|", true, true);
    if (pieces.IsEmpty()) pieces.Add(Text());
    for (int i = 0; i < pieces.Count(); ++i) Find(pageText, pieces[i], 0, -1, inner, i > 0);
    SortElementsByStart(Matches);
    return Matches.Count();
}

Text CenWuWangYeJieXiLei::GetFound(int32_t index) const {
    const auto* r = Matches.GetAs<CenWuWeiZhiLei>(index);
    if (!r || r->Value4 < 0 || r->Value4 >= PageText.Length() || r->Value5 <= r->Value4) return Text();
    return PageText.Mid(r->Value4, r->Value5 - r->Value4);
}

void CenWuWangYeJieXiLei::RemoveElements(Text& pageText, const Text& selectors, const Text& keywords) {
    const TextArray pieces = selectors.Split(u"|", true, true);
    for (const Text& piece : pieces) {
        FindAll(pageText, piece, false);
        SortElementsBySpan(Matches);
        for (int i = 0; i < Matches.Count(); ++i) {
            PumpMessagesWhenDue();  // each removal moves the rest of the page
            const Text element = GetFound(i);
            if (element.IsEmpty()) continue;
            if (!keywords.IsEmpty()) {
                int position = 0;
                const Text startTag = TextBetween(element, u"<", u">", position, false);
                if (FindAnyKeyword(startTag, keywords, 0, Text(), u"|")) continue;
            }
            const int at = pageText.Find(element);
            if (at >= 0) pageText.Remove(at, element.Length());
        }
    }
}
