/*
 * Stateless text helpers, grouped as the header's sections are. SkipNumberLead and UnitAt form a
 * small number reader that LeadingDecimalNumber and LeadingInteger build on; ParseChineseNumber,
 * ParseTimes1000 and FirstNumberInText reuse those two. The int-position TextBetween does the
 * marker search for its BoxedInt overload, CollectAllBetween and ValueAfterKey, and it reports a
 * failed search through a -2 position, which ends CollectAllBetween's loop. FirstCleanLine chains
 * NormalizeLineBreaks, TrimBlanks and FilterTaggedRanges.
 */
#include "foundation/text/TextFunctions.h"

#include "foundation/text/CenWuDouRuYiHangLei.h"
#include "foundation/containers/CenWuWeiZhiLei.h"
#include "foundation/files/FilePaths.h"
#include "foundation/text/TaggedRangeFilter.h"
#include "platform/core/Maps.h"
#include "platform/os/Random.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool IsBlank(char16_t c) { return c <= 32 || c == 0x00A0 || c == 0x3000; }

// The blanks C's isspace accepts in front of a number.
bool IsNumberLeadBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The code unit at i, or 0 past the end (as Text::At reads).
char16_t UnitAt(std::u16string_view text, size_t i) { return i < text.size() ? text[i] : u'\0'; }

// Skips the blanks in front of a number and reads its sign; the index after them.
size_t SkipNumberLead(std::u16string_view text, bool& negative) {
    size_t i = 0;
    while (i < text.size() && IsNumberLeadBlank(text[i])) ++i;
    negative = false;
    if (UnitAt(text, i) == u'+' || UnitAt(text, i) == u'-') negative = text[i++] == u'-';
    return i;
}

// The literal 9223372036854775807.0 rounds to 2^63, so the first test catches every value too
// large for int64_t, while -2^63 is exact. Saturating before the cast keeps the cast defined.
int64_t TruncateToInt64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775807.0) return INT64_MAX;
    if (v <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(v);
}

}  // namespace

// --- Cutting and searching ---

Text TextBetween(const Text& text, const Text& startMarker, const Text& endMarker,
                 int& position, bool ignoreCase, IntArray* foundStarts) {
    // An empty start marker fixes start at 0 and ignores position. Example: "a[b]c" with markers
    // "[" and "]" from position 0 finds start 1, inner 2 and end 3, returns "b" and sets position
    // to 4.
    int start = 0;
    if (!startMarker.IsEmpty()) {
        int from = position < 0 ? 0 : position;
        start = from > text.Length() ? -1 : text.Find(startMarker, from, ignoreCase);
    }
    int inner = start + startMarker.Length();
    int end = -1;
    if (start >= 0)
        end = endMarker.IsEmpty() ? text.Length() : text.Find(endMarker, inner, ignoreCase);
    if (start < 0 || end < 0) {
        position = -2;
        return Text();
    }
    if (foundStarts) foundStarts->Add(start);
    position = end + endMarker.Length();
    return text.Mid(inner, end - inner);
}

Text TextBetween(const Text& text, const Text& startMarker, const Text& endMarker,
                 BoxedInt& position, bool ignoreCase, IntArray* foundStarts) {
    int64_t v = position.Value;
    int pos = v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
    Text result = TextBetween(text, startMarker, endMarker, pos, ignoreCase, foundStarts);
    position.Value = pos;
    return result;
}

void CollectAllBetween(TextArray& out, const Text& text, const Text& startMarker,
                       const Text& endMarker, BoxedInt* position, IntArray* foundStarts) {
    out.Clear();
    if (foundStarts) foundStarts->Clear();
    BoxedInt local;
    if (!position) position = &local;
    if (position->IsNullObject()) {
        position->SetNullObject(false);
        position->Value = 0;
    }
    bool first = true;
    // The loop ends once TextBetween fails and sets the position to -2.
    while (position->Value >= 0) {
        int64_t before = position->Value;
        int foundBefore = foundStarts ? foundStarts->Count() : 0;
        Text section = TextBetween(text, startMarker, endMarker, *position, true, foundStarts);
        // An empty start marker finds the same section again without moving on
        // (or even moves back when the position started past it): keep it once.
        bool stuck = position->Value >= 0 && position->Value <= before;
        if (stuck && !first) {
            // Resizing takes back the start that the repeated section just added.
            if (foundStarts) foundStarts->Resize(foundBefore);
            break;
        }
        if (!section.IsEmpty()) out.Add(std::move(section));
        if (stuck) break;
        first = false;
    }
}

// Example: for the text x name='v' with key name= and firstQuote '"', the double-quote form finds
// nothing and the single-quote form gives v. An empty quoted value counts as not found, so the
// later forms are still tried.
Text ValueAfterKey(const Text& text, const Text& key, char16_t firstQuote, UnquotedValue unquoted) {
    const char16_t secondQuote = firstQuote == u'"' ? u'\'' : u'"';
    for (const char16_t quote : {firstQuote, secondQuote}) {
        int position = 0;
        Text value = TextBetween(text, key + quote, Text(&quote, 1), position, true);
        if (!value.IsEmpty()) return value;
    }
    if (unquoted == UnquotedValue::None) return Text();
    int position = 0;
    // ToEnd passes an empty end marker, which TextBetween reads as the end of the text.
    return TextBetween(text, key, unquoted == UnquotedValue::ToEnd ? Text() : Text(u"\""), position, true);
}

int FindArrowMarker(const Text& text) { return text.Find(u"->"); }

bool FindAnyKeyword(const Text& text, const Text& keywords, int mode, const Text& suffixes,
                    const Text& separators) {
    TextArray list = keywords.SplitByChars(separators, true, true);
    if (!suffixes.IsEmpty()) {
        TextArray ends = suffixes.Split(u"|");
        TextArray combined;
        combined.Reserve(list.Count() * ends.Count());
        for (const Text& k : list)
            for (const Text& s : ends) combined.Add(k + s);
        list = std::move(combined);
    }
    for (const Text& k : list) {
        if (k.IsEmpty()) continue;
        bool hit = mode == 2 ? text.EqualsNoCase(k) : text.Contains(k, true);
        if (mode == 1) {
            if (!hit) return false;
        } else if (hit) {
            return true;
        }
    }
    // Modes other than 1 and 2 act as mode 0. With no non-empty keyword, mode 1 gives true and the
    // other modes give false.
    return mode == 1;
}

ByteBlock SubBytes(const ByteBlock& bytes, int offset, int count) {
    if (offset < 0 || offset >= bytes.Size() || count < 0) return ByteBlock();
    return bytes.Mid(offset, count);
}

void StripTwoCharPrefix(Text& text, const Text& prefix) {
    if (!prefix.IsEmpty() && text.Left(2) != prefix) return;
    text.Remove(0, 2);
}

// --- Replacing and cleaning ---

Text ReplaceText(const Text& text, const Text& search, const Text& replacement, int start, int count) {
    // Text before start is copied unchanged. At each index a match is replaced and skipped whole,
    // otherwise one unit is copied. So "aaaa" with "aa" replaced by "b" gives "bb", and with count
    // 1 it gives "baa". A tail shorter than search never compares equal.
    if (start < 0) start = 0;
    if (start >= text.Length() || search.IsEmpty() || search.Length() > text.Length() || count == 0)
        return text;
    const std::u16string& src = text.Str();
    const std::u16string& what = search.Str();
    std::u16string out(src, 0, static_cast<size_t>(start));
    size_t i = static_cast<size_t>(start);
    int done = 0;
    while (i < src.size()) {
        if ((count < 0 || done < count) && src.compare(i, what.size(), what) == 0) {
            out += replacement.Str();
            i += what.size();
            ++done;
        } else {
            out += src[i++];
        }
    }
    return Text(std::move(out));
}

void TrimBlanks(Text& text) {
    int len = text.Length();
    int a = 0;
    while (a < len && IsBlank(text[a])) ++a;
    int b = len;
    while (b > a && IsBlank(text[b - 1])) --b;
    if (a == 0 && b == len) return;
    text = text.Mid(a, b - a);
}

void NormalizeLineBreaks(Text& text, const Text& replacement) {
    const std::u16string& src = text.Str();
    std::u16string out;
    out.reserve(src.size() + src.size() / 16);
    for (size_t i = 0; i < src.size(); ++i) {
        char16_t c = src[i];
        // Example with "\r\n" as the replacement: "a\rb\nc\r\nd" becomes "a\r\nb\r\nc\r\nd", and
        // the existing pair is left alone.
        if (c == u'\r' && (i + 1 >= src.size() || src[i + 1] != u'\n')) {
            out += replacement.Str();
        } else if (c == u'\n' && (i == 0 || src[i - 1] != u'\r')) {
            out += replacement.Str();
        } else {
            out += c;
        }
    }
    text = Text(std::move(out));
}

Text FirstCleanLine(const Text& text) {
    CenWuDouRuYiHangLei reader;
    reader.SourceText = text;
    NormalizeLineBreaks(reader.SourceText, u"\r\n");
    reader.Begin(Text());
    Text line;
    while (reader.Position <= reader.LastIndex) {
        reader.ReadLine(line);
        TrimBlanks(line);
        // Blank lines are skipped before the more costly tag filter runs. The second trim is
        // needed because removing tags can leave blanks at the ends. With all four texts empty,
        // the filter removes every tag and no whole elements.
        if (line.IsEmpty()) continue;
        FilterTaggedRanges(line, Text(), Text(), Text(), Text());
        TrimBlanks(line);
        if (!line.IsEmpty()) return line;
    }
    return Text();
}

// --- Lists ---

Text JoinTextArray(const TextArray& items, Text& separator, bool everyItem, bool baseNames, bool trim,
                   const TextArray& randomSeparators, const Text& prefix, const Text& suffix) {
    Text result;
    result.Reserve(items.Count() * 7);
    for (int i = 0; i < items.Count(); ++i) {
        if (!randomSeparators.IsEmpty()) {
            SeedRandomIfNeeded();
            separator = randomSeparators[CrtRand() % randomSeparators.Count()];
        }
        Text item = baseNames ? GetFileBaseName(items[i]) : items[i];
        if (trim) TrimBlanks(item);
        // Example with separator ",": the items "a", "", "b" give "a,b", or "a,,b" with everyItem.
        // The prefix and suffix are still added around an empty item.
        if (everyItem ? i > 0 : (!result.IsEmpty() && !item.IsEmpty())) result.Append(separator);
        if (!prefix.IsEmpty()) result.Append(prefix);
        result.Append(item);
        if (!suffix.IsEmpty()) result.Append(suffix);
    }
    return result;
}

Text RemoveDuplicateLines(TextArray& items, const Text& joiner, const Text& keyDelimiter,
                          BoxedInt* counter) {
    TextOrderedSet seen;
    TextArray kept;
    kept.Reserve(items.Count());
    for (const Text& item : items) {
        Text key = item;
        if (!keyDelimiter.IsEmpty()) {
            int cut = item.Find(keyDelimiter);
            if (cut >= 0) key = item.Left(cut);
        }
        // An item is skipped when Add reports false for its key, so the kept items stay in input
        // order. Example: "a=1", "a=2", "b=3" with delimiter "=" keep "a=1" and "b=3". counter is
        // added to, never reset.
        if (!seen.Add(key)) continue;
        kept.Add(item);
        if (counter) counter->Value += 1;
    }
    if (!joiner.IsEmpty()) return kept.Join(joiner);
    items = std::move(kept);
    return Text();
}

void SplitNumberPlaceholders(const Text& templateText, TextArray& pieces, IntArray& numbers) {
    pieces.Clear();
    numbers.Clear();
    // A "#" followed by one or more ASCII digits, matched left to right without overlap.
    int len = templateText.Length();
    int literalStart = 0;
    int i = 0;
    while (i < len) {
        // Example: "a#12b#c" gives pieces "a", "#12", "b#c" with numbers -1, 12, -1. A "#" with no
        // digit after it stays inside the literal run.
        if (templateText[i] != u'#' || !IsDigit(templateText[i + 1])) {
            ++i;
            continue;
        }
        int j = i + 1;
        int64_t value = 0;
        while (j < len && IsDigit(templateText[j])) {
            // Values past the 32-bit range stay at its top: no column has such a number.
            if (value <= INT32_MAX) value = value * 10 + (templateText[j] - u'0');
            ++j;
        }
        if (i > literalStart) {
            pieces.Add(templateText.Mid(literalStart, i - literalStart));
            numbers.Add(-1);
        }
        pieces.Add(templateText.Mid(i, j - i));
        // A value that has stopped growing is at most ten times INT32_MAX plus 9, well inside
        // int64_t, and it is clamped here.
        numbers.Add(value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value));
        literalStart = i = j;
    }
    if (literalStart < len) {
        pieces.Add(templateText.Mid(literalStart));
        numbers.Add(-1);
    }
}

// --- Numbers and keys ---

double LeadingDecimalNumber(std::u16string_view text) {
    // The digits read are copied into a char string, so from_chars never sees blanks, a sign or
    // UTF-16 units; the sign is applied at the end. intDigits counts integer digits after any
    // leading zeros, and leadFractionZeros counts the zeros before the first significant fraction
    // digit. Both feed the out-of-range estimate below.
    bool negative = false;
    size_t i = SkipNumberLead(text, negative);
    std::string digits;
    int intDigits = 0, leadFractionZeros = 0, mantissaDigits = 0, fractionDigits = 0;
    uint64_t mantissa = 0;
    bool significant = false;
    while (IsDigit(UnitAt(text, i))) {
        char c = static_cast<char>(text[i++]);
        digits += c;
        mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
        ++mantissaDigits;
        if (c != '0') significant = true;
        if (significant) ++intDigits;
    }
    if (UnitAt(text, i) == u'.') {
        digits += '.';
        ++i;
        while (IsDigit(UnitAt(text, i))) {
            char c = static_cast<char>(text[i++]);
            digits += c;
            mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
            ++mantissaDigits;
            ++fractionDigits;
            if (c != '0') significant = true;
            else if (!significant) ++leadFractionZeros;
        }
    }
    if (mantissaDigits == 0) return 0.0;
    long long exponent = 0;
    bool hasExponent = false;
    // An "e" with no digit after it is left unread, and the number ends before it.
    if (UnitAt(text, i) == u'e' || UnitAt(text, i) == u'E') {
        size_t j = i + 1;
        bool expNegative = false;
        if (UnitAt(text, j) == u'+' || UnitAt(text, j) == u'-') expNegative = text[j++] == u'-';
        if (IsDigit(UnitAt(text, j))) {
            while (IsDigit(UnitAt(text, j))) {
                // The exponent stops growing at 100000, far beyond any double's range, so it
                // cannot overflow.
                if (exponent < 100000) exponent = exponent * 10 + (text[j] - u'0');
                ++j;
            }
            if (expNegative) exponent = -exponent;
            digits += 'e';
            digits += std::to_string(exponent);
            hasExponent = true;
        }
    }
    double value = 0.0;
    if (!hasExponent && mantissaDigits <= 15) {
        // Both operands are exact doubles (below 2^53, and 10^15 at most), so the
        // one rounding of the division gives the nearest double to the decimal,
        // as from_chars does; prices and counts take this way.
        static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        // Example: "12.5" gives mantissa 125 with one fraction digit, and 125 / 10 = 12.5.
        // mantissaDigits <= 15 keeps fractionDigits inside the table.
        value = static_cast<double>(mantissa) / kTens[fractionDigits];
        return negative ? -value : value;
    }
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars leaves value unmodified on this error, so the result comes from the decimal
    // magnitude: a positive magnitude goes to infinity, otherwise to 0. Example: "1e400" has one
    // integer digit, and 1 + 400 > 0. A text of only zeros is 0 whatever the exponent.
    if (ec == std::errc::result_out_of_range) {
        if (!significant) value = 0.0;
        else {
            long long magnitude = intDigits > 0 ? intDigits + exponent : exponent - leadFractionZeros;
            value = magnitude > 0 ? HUGE_VAL : 0.0;
        }
    } else if (ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

int64_t LeadingInteger(const Text& text) {
    bool negative = false;
    int i = static_cast<int>(SkipNumberLead(text, negative));
    uint64_t magnitude = 0;
    // A negative number may reach 2^63, one more than INT64_MAX. The test runs before multiplying,
    // so magnitude saturates at limit and further digits keep it there. 2^63 cannot be negated as
    // int64_t, so "-9223372036854775808" returns INT64_MIN directly.
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    while (IsDigit(text[i])) {
        uint64_t d = static_cast<uint64_t>(text[i++] - u'0');
        magnitude = magnitude > (limit - d) / 10 ? limit : magnitude * 10 + d;
    }
    if (negative) return magnitude == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t>(magnitude);
    return static_cast<int64_t>(magnitude);
}

int32_t LeadingInt32(const Text& text) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(LeadingInteger(text), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

Text FormatGeneral15(double value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    if (error != std::errc()) return u"0";
    std::replace(buffer, end, 'e', 'E');
    return Text::FromAscii(std::string(buffer, end).c_str());
}

void ParseChineseNumber(Text& text) {
    // Counts such as "30亿" exceed 32 bits, so the value is kept in 64.
    if (text.Contains(u"万"))
        text = Text::FromInt(TruncateToInt64(LeadingDecimalNumber(text) * 10000.0));
    if (text.Contains(u"亿"))
        text = Text::FromInt(TruncateToInt64(LeadingDecimalNumber(text) * 10000.0 * 10000.0));
    else
        text = Text::FromInt(LeadingInteger(text));
}

int64_t ParseTimes1000(const Text& text) { return TruncateToInt64(LeadingDecimalNumber(text) * 1000.0); }

double FirstNumberInText(const Text& text) {
    int len = text.Length();
    for (int i = 0; i < len; ++i) {
        char16_t c = text[i];
        // Example: "v1.2.3" starts its run at "1.2.3", from which LeadingDecimalNumber reads 1.2.
        // A "-" never joins a run, so "-5" gives 5. A run of only dots, as in "a . 5", gives 0
        // without looking further.
        if (!IsDigit(c) && c != u'.') continue;
        int j = i;
        while (j < len && (IsDigit(text[j]) || text[j] == u'.')) ++j;
        return LeadingDecimalNumber(text.Mid(i, j - i));
    }
    return 0.0;
}

double TextSortWeight(std::u16string_view text) {
    // c / b^(i+1) with b = 2^8 or 2^16 is c times 2^-bits: exact, as ldexp
    // gives it, and 0 once the power leaves the double range (from the 128th
    // unit on every term is). The term of unit i is below 2^(-8i); once that
    // bound is under half a unit in the last place of the sum, neither it nor
    // any later term can change the sum, so the sum stops there, bit for bit
    // the whole sum, after about nine units.
    double sum = 0.0;
    double bound = 1.0;
    const size_t len = text.size() < 127 ? text.size() : 127;
    // Example: "AB" gives 65 / 256 + 66 / 65536, and a unit of 300 in first place would add 300 /
    // 65536.
    for (size_t i = 0; i < len; ++i, bound *= 0x1p-8) {
        if (sum >= 0x1p-900 && bound <= sum * 0x1p-54) break;
        const char16_t c = text[i];
        const int bits = (c < 256 ? 8 : 16) * static_cast<int>(i + 1);
        // bits is a multiple of 8, so passing this test means bits <= 1016. The exponent field
        // 1023 - bits with a zero mantissa is then exactly 2^-bits.
        if (bits < 1024)
            sum += static_cast<double>(c) * std::bit_cast<double>(static_cast<uint64_t>(1023 - bits) << 52);
    }
    return sum;
}

int64_t TextHash(const Text& text) {
    const char16_t* units = text.Data();
    int n = text.Length() * 2;
    uint64_t h = 0;
    // The bytes are read low before high for each unit, and byte k (from 1) is weighted by k,
    // sign-extended through int32_t and folded with 31 modulo 2^64. Example: "A" gives h = 65 * 31
    // + 2 * 0 = 2015 and a result of 2 * 2015 plus the low 32 bits of BlockHash. Empty text gives
    // only that low part.
    for (int i = 1; i <= n; ++i) {
        char16_t unit = units[(i - 1) / 2];
        uint32_t byte = ((i - 1) % 2 == 0) ? (unit & 0xFF) : (unit >> 8);
        int32_t product = static_cast<int32_t>(static_cast<uint32_t>(i) * byte);
        h = h * 31 + static_cast<uint64_t>(static_cast<int64_t>(product));
    }
    ByteBlock bytes = ByteBlock::FromText(text);
    uint64_t g = static_cast<uint32_t>(BlockHash(bytes));
    return static_cast<int64_t>(static_cast<uint64_t>(n) * h + g);
}

int EstimateWrappedTextHeight(const Text& text, int width, CenWuWeiZhiLei* cell) {
    int charWidth = 6, lineHeight = 12;
    // A null-flagged cell is filled with the defaults and marked present, so later calls read the
    // same values back.
    if (cell && cell->IsNullObject()) {
        cell->Value10 = charWidth;
        cell->Value11 = lineHeight;
        cell->SetNullObject(false);
    } else if (cell) {
        charWidth = cell->Value10;
        lineHeight = cell->Value11;
    }
    if (text.IsEmpty()) return 0;
    // A width below one character (or no character width) still fits one per line.
    int perLine = charWidth > 0 ? width / charWidth : 1;
    if (perLine < 1) perLine = 1;
    TextArray lines = text.Split(u"\r\n");
    if (text.EndsWith(u"\r\n")) lines.Last() = u"\r\n";
    int64_t rows = 0;
    for (const Text& line : lines) {
        int n = ByteBlock::FromTextAnsi(line).Size() + 1;
        rows += static_cast<int64_t>(std::ceil(static_cast<double>(n) / perLine));
    }
    int64_t height = rows * lineHeight;
    // The product is formed in 64 bits and clamped, so a long text or a large line height cannot
    // wrap the int result.
    return static_cast<int>(std::clamp<int64_t>(height, INT_MIN, INT_MAX));
}

// --- Small conversions ---

Text BoolToDigit(bool value) { return value ? Text(u"1") : Text(u"0"); }

bool TextToBool(const char16_t* text) {
    if (!text || !*text) return false;
    Text t = Text(text).Trimmed();
    return t == u"真" || t == u"1" || t.EqualsNoCase(u"true");
}

Text MakeUnitSeparatorText() { return Text(1, char16_t(0x001E)); }
