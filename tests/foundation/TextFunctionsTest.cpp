/*
 * Exercises the text helpers through case tables: cutting sections out between markers, finding
 * values after keys, matching keywords, replacing and trimming text, reading and formatting
 * numbers, sort weights, hashing, joining and estimating text height. Most tests run each case
 * through one function and compare UTF-8 renderings, so a failure prints readable text. Some
 * results are checked against a reference computed inside the test, such as from_chars or an
 * explicit power sum. Where a function draws random numbers, the test first fixes the clock and
 * resets the seeding so the picks can be reproduced.
 */
#include "foundation/text/TextFunctions.h"

#include "foundation/containers/CenWuWeiZhiLei.h"
#include "platform/os/Random.h"
#include "tests/support/doubles/FakeClock.h"


#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Converts to UTF-8 so gtest failure output shows characters rather than raw UTF-16 units.
std::string U8(const Text& t) { return t.ToUtf8(); }

// Keeps the given order, duplicates and empty strings, because several cases depend on them.
TextArray Items(std::initializer_list<const char16_t*> list) {
    TextArray a;
    for (auto s : list) a.Add(Text(s));
    return a;
}

}  // namespace

// positionAfter is the index just past the end marker, and -2 marks a failed search. foundStart is
// the index of the start marker. For example, from 0 in "a[b]c[d]", "[" is at 1, "]" is at 3, the
// section is "b" and the position becomes 4.
TEST(TextBetween, WalksSectionsAndReportsMissingMarkers) {
    struct Case {
        const char16_t *text, *start, *end;
        int position;
        bool noCase;
        const char16_t* expected;
        int positionAfter;
        int foundStart;  // -1: nothing appended
    } cases[] = {
        {u"a[b]c[d]", u"[", u"]", 0, false, u"b", 4, 1},
        {u"a[b]c[d]", u"[", u"]", 4, false, u"d", 8, 5},
        {u"a[b]c[d]", u"[", u"]", 8, false, u"", -2, -1},
        {u"a[b]c[d]", u"[", u"]", -2, false, u"b", 4, 1},      // negative counts as 0
        {u"a[b]c[d]", u"[", u"]", 99, false, u"", -2, -1},     // past the end finds nothing
        {u"a[b]c[d]", u"", u"]", 5, false, u"a[b", 4, 0},      // empty start ignores position
        {u"a[b]c[d]", u"c", u"", 0, false, u"[d]", 8, 4},      // empty end runs to the end
        {u"a[b]c[d]", u"[", u")", 0, false, u"", -2, -1},      // end missing
        {u"x<B>y</b>", u"<b>", u"</B>", 0, true, u"y", 9, 1},
        {u"x<B>y</b>", u"<b>", u"</b>", 0, false, u"", -2, -1},
        {u"[]", u"[", u"]", 0, false, u"", 2, 0},              // empty section still found
        {u"abab", u"ab", u"ab", 0, false, u"", 4, 0},          // end searched after the start marker
    };
    // Each case starts with a fresh position box and found list, so no result carries over from
    // the case before.
    for (const auto& c : cases) {
        BoxedInt pos(c.position);
        IntArray found;
        Text got = TextBetween(c.text, c.start, c.end, pos, c.noCase, &found);
        SCOPED_TRACE(U8(c.text) + " from " + std::to_string(c.position));
        EXPECT_EQ(U8(got), U8(c.expected));
        EXPECT_EQ(pos.Value, c.positionAfter);
        // A failed search must leave found untouched. A success appends exactly one start index.
        if (c.foundStart < 0) {
            EXPECT_TRUE(found.IsEmpty());
        } else {
            ASSERT_EQ(found.Count(), 1);
            EXPECT_EQ(found[0], c.foundStart);
        }
    }
}

// The comma after the four-character name is at 4 and the next comma is at 8. That gives " 11" and
// leaves the position at 9.
TEST(TextBetween, IntPositionFormMatches) {
    int pos = 0;
    EXPECT_EQ(TextBetween(u"微软雅黑, 11, 0", u",", u",", pos, false), Text(u" 11"));
    EXPECT_EQ(pos, 9);
}

TEST(ValueAfterKey, QuotedFormsThenTheUnquotedOne) {
    constexpr auto kNone = UnquotedValue::None, kToEnd = UnquotedValue::ToEnd, kToQuote = UnquotedValue::ToDoubleQuote;
    struct Case {
        const char* name;
        const char16_t *text, *key;
        char16_t firstQuote;
        UnquotedValue unquoted;
        const char16_t* expected;
    } cases[] = {
        {"double quotes", u"meta charset=\"gbk\" /", u"charset=", u'"', kToQuote, u"gbk"},
        {"single quotes", u"meta charset='gbk' /", u"charset=", u'"', kToQuote, u"gbk"},
        {"key in capitals", u"META CHARSET=\"GBK\"", u"charset=", u'"', kToQuote, u"GBK"},
        {"unquoted, up to a quote", u"content=\"text/html; charset=utf-8\"", u"charset=", u'"', kToQuote, u"utf-8"},
        {"unquoted, no quote after it", u"meta charset=utf-8 /", u"charset=", u'"', kToQuote, u""},
        {"unquoted, to the end", u"0; url=/next?a=1", u"URL=", u'\'', kToEnd, u"/next?a=1"},
        {"unquoted not taken", u"attachment; filename=a.txt", u"filename=", u'"', kNone, u""},
        {"quoted, unquoted not taken", u"attachment; filename='a.txt'", u"filename=", u'"', kNone, u"a.txt"},
        // Each form is looked for from the start: the first quote's form wins
        // wherever it stands.
        {"single before double", u"URL=\"a\";URL='b'", u"URL=", u'\'', kToEnd, u"b"},
        {"double before single", u"URL='b';URL=\"a\"", u"URL=", u'"', kToEnd, u"a"},
        {"an empty quoted value falls through", u"URL='';URL=\"a\"", u"URL=", u'\'', kToEnd, u"a"},
        {"no key", u"0; /next", u"URL=", u'\'', kToEnd, u""},
    };
    // The case name is streamed so a failing row can be identified.
    for (const Case& c : cases)
        EXPECT_EQ(U8(ValueAfterKey(c.text, c.key, c.firstQuote, c.unquoted)), U8(c.expected)) << c.name;
}

// Only a '-' followed by '>' counts. In "a-b->" the lone '-' at 1 is skipped and 3 is returned. -1
// means no arrow.
TEST(TextFunctions, FindArrowMarker) {
    EXPECT_EQ(FindArrowMarker(u"a->b"), 1);
    EXPECT_EQ(FindArrowMarker(u"a-b->"), 3);
    EXPECT_EQ(FindArrowMarker(u"ab-"), -1);
    EXPECT_EQ(FindArrowMarker(u""), -1);
}

// In these cases, mode 0 finds any keyword anywhere, mode 2 needs the whole text to equal a
// keyword, and mode 1 is true only when both keywords occur. Keywords match regardless of case,
// and blank keywords never match. Suffixes are tried after each keyword, so "ab" followed by "c1"
// matches "abc1". An empty suffix piece allows the bare keyword.
TEST(TextFunctions, FindAnyKeyword) {
    struct Case {
        const char16_t *text, *keywords;
        int mode;
        const char16_t* suffixes;
        bool expected;
    } cases[] = {
        {u"xxbarxx", u"foo|BAR", 0, u"", true},
        {u"xxbazxx", u"foo|BAR", 0, u"", false},
        {u"xxbarxx", u" | |", 0, u"", false},           // only blank keywords
        {u"bar", u"foo|BAR", 2, u"", true},
        {u"xxbarxx", u"foo|BAR", 2, u"", false},         // mode 2 wants the whole text
        {u"foo bar", u"foo|bar", 1, u"", true},
        {u"foo", u"foo|bar", 1, u"", false},
        {u"abc1", u"ab|zz", 0, u"c1|c2", true},          // ab+c1
        {u"abc3", u"ab|zz", 0, u"c1|c2", false},
        {u"ab", u"ab", 0, u"|x", true},                  // empty suffix piece kept
        {u"登录页面", u"验证|登录", 0, u"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindAnyKeyword(c.text, c.keywords, c.mode, c.suffixes, u"|"), c.expected)
            << U8(c.text) << " / " << U8(c.keywords) << " mode " << c.mode;
}

// Arguments are a 0-based start and a length. The length is clipped at the end (start 4, length 10
// gives "ef"). A start at the end, a negative start or a negative length gives an empty block.
TEST(TextFunctions, SubBytes) {
    ByteBlock b("abcdef", 6);
    EXPECT_EQ(SubBytes(b, 2, 3).View(), "cde");
    EXPECT_EQ(SubBytes(b, 4, 10).View(), "ef");
    EXPECT_TRUE(SubBytes(b, 6, 1).IsEmpty());
    EXPECT_TRUE(SubBytes(b, -1, 2).IsEmpty());
    EXPECT_TRUE(SubBytes(b, 1, -1).IsEmpty());
}

// A matching prefix is removed and a mismatch leaves the text alone. With an empty prefix, up to
// two leading units are removed anyway ("xyz" becomes "z", "x" becomes ""). Empty text stays
// empty.
TEST(TextFunctions, StripTwoCharPrefix) {
    struct Case { const char16_t *text, *prefix, *expected; } cases[] = {
        {u"**abc", u"**", u"abc"},
        {u"*abc", u"**", u"*abc"},
        {u"x", u"", u""},
        {u"xyz", u"", u"z"},
        {u"", u"**", u""},
    };
    for (const auto& c : cases) {
        Text t = c.text;
        StripTwoCharPrefix(t, c.prefix);
        EXPECT_EQ(U8(t), U8(c.expected)) << U8(c.text);
    }
}

// A count of -1 replaces every match and 0 replaces none. Searching begins at start, so start 2
// skips the X at 1. A negative start counts as 0 and a start at or past the end changes nothing.
// Inserted text is not searched again, so "aaa" becomes six a's rather than looping. An empty or
// over-long search leaves the text as it is.
TEST(TextFunctions, ReplaceText) {
    struct Case {
        const char16_t *text, *search, *replacement;
        int start, count;
        const char16_t* expected;
    } cases[] = {
        {u"aXbXc", u"X", u"-", 0, 1, u"a-bXc"},
        {u"aaa", u"a", u"aa", 0, -1, u"aaaaaa"},          // no rescanning
        {u"aXbXc", u"X", u"", 2, -1, u"aXbc"},
        {u"aXbXc", u"x", u"-", 0, -1, u"aXbXc"},          // case-sensitive
        {u"aXb", u"X", u"-", 0, 0, u"aXb"},
        {u"aXb", u"", u"-", 0, -1, u"aXb"},
        {u"ab", u"abc", u"-", 0, -1, u"ab"},
        {u"aXb", u"X", u"-", 3, -1, u"aXb"},
        {u"aXb", u"X", u"-", -4, -1, u"a-b"},
        {u"第[序号]页[序号]", u"[序号]", u"3", 0, -1, u"第3页3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U8(ReplaceText(c.text, c.search, c.replacement, c.start, c.count)), U8(c.expected))
            << U8(c.text);
}

// Values are rounded to 15 significant digits and written without trailing zeros. Whole numbers
// have no decimal point. Large magnitudes switch to the "E+" form, so 123456789012345678 becomes
// 1.23456789012346E+17.
TEST(TextFunctions, FormatGeneral15) {
    const struct { double value; const char* text; } cases[] = {
        {1, "1"}, {1.25, "1.25"}, {59.9, "59.9"}, {-2.5, "-2.5"}, {5391000, "5391000"},
        {1e20, "1E+20"}, {123456789012345678.0, "1.23456789012346E+17"}, {0.0001, "0.0001"}, {0, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatGeneral15(c.value).ToUtf8(), c.text) << c.value;
}

// Both ends lose spaces, tabs, CR, LF, U+00A0 and U+3000, while inner blanks stay. The last case
// shows that other Unicode spaces are not trimmed.
TEST(TextFunctions, TrimBlanks) {
    struct Case { const char16_t *text, *expected; } cases[] = {
        {u" \t a b \r\n", u"a b"},
        {u"\u00a0\u3000x\u3000\u00a0", u"x"},
        {u" \u3000 ", u""},
        {u"", u""},
        {u"\u2003x", u"\u2003x"},  // other spaces stay
    };
    for (const auto& c : cases) {
        Text t = c.text;
        TrimBlanks(t);
        EXPECT_EQ(U8(t), U8(c.expected));
    }
}

// Each lone CR, lone LF and CRLF pair becomes the given break. "\n\r" is two breaks, not one
// reversed pair.
TEST(TextFunctions, NormalizeLineBreaks) {
    struct Case { const char16_t *text, *expected; } cases[] = {
        {u"a\rb\nc\r\nd", u"a\r\nb\r\nc\r\nd"},
        {u"\n\r", u"\r\n\r\n"},
        {u"\r\n\r\n", u"\r\n\r\n"},
        {u"\n\n", u"\r\n\r\n"},
        {u"", u""},
        {u"plain", u"plain"},
    };
    for (const auto& c : cases) {
        Text t = c.text;
        NormalizeLineBreaks(t, u"\r\n");
        EXPECT_EQ(t, Text(c.expected)) << U8(c.text);
    }
}

// Lines are split at CR, LF or CRLF, then tags and blanks are removed from each line. The first
// line that still has text wins. If no line is left, the result is empty.
TEST(TextFunctions, FirstCleanLine) {
    struct Case { const char16_t *text, *expected; } cases[] = {
        {u"\r\n  \r\n<b>  </b>\n Hello <i>world</i> \r\nnext", u"Hello world"},
        {u"\rfirst\rsecond", u"first"},
        {u"\u3000\r\n<br>\r\n", u""},
        {u"", u""},
        {u"  关键词1  \r\n关键词2", u"关键词1"},
    };
    for (const auto& c : cases) EXPECT_EQ(U8(FirstCleanLine(c.text)), U8(c.expected)) << U8(c.text);
}

// Lines are compared by the text before the delimiter, and the first occurrence is kept. A
// non-empty joiner returns the joined survivors and leaves the array as it was. Here the counter
// goes from 5 to 7, with two lines kept and one dropped.
TEST(TextFunctions, RemoveDuplicateLines) {
    TextArray items = Items({u"a,1", u"b,2", u"a,3"});
    BoxedInt counter(5);
    EXPECT_EQ(RemoveDuplicateLines(items, u"|", u",", &counter), Text(u"a,1|b,2"));
    EXPECT_EQ(counter.Value, 7);
    EXPECT_EQ(items.Count(), 3);  // left alone when joined

    // An empty joiner returns empty text and filters the array in place. An empty delimiter makes
    // the whole line the key, and the comparison is case-sensitive, so "X" survives next to "x".
    items = Items({u"x", u"y", u"x", u",k", u",j", u"X"});
    EXPECT_EQ(RemoveDuplicateLines(items, u"", u"", nullptr), Text());
    EXPECT_EQ(items.Join(u";"), Text(u"x;y;,k;,j;X"));

    items = Items({u",k", u",j", u"z"});
    RemoveDuplicateLines(items, u"", u",", nullptr);  // both start with the delimiter: same empty key
    EXPECT_EQ(items.Join(u";"), Text(u",k;z"));
}

// Each "#" followed by ASCII digits becomes its own piece, and numbers holds its value. Literal
// pieces get -1. A "#" without digits stays inside the literal text, so "##3" splits into "#" and
// "#3". Leading zeros are dropped (007 gives 7), and an overflowing value clamps to 2147483647.
TEST(TextFunctions, SplitNumberPlaceholders) {
    struct Case {
        const char16_t* tmpl;
        std::vector<std::u16string> pieces;
        std::vector<int> numbers;
    } cases[] = {
        {u"#1,#2\r\n", {u"#1", u",", u"#2", u"\r\n"}, {1, -1, 2, -1}},
        {u"##3", {u"#", u"#3"}, {-1, 3}},
        {u"", {}, {}},
        {u"no placeholder #", {u"no placeholder #"}, {-1}},
        {u"\"#12\"#007x", {u"\"", u"#12", u"\"", u"#007", u"x"}, {-1, 12, -1, 7, -1}},
        {u"#99999999999", {u"#99999999999"}, {2147483647}},
        {u"#１", {u"#１"}, {-1}},  // full-width digits are not digits here
    };
    for (const auto& c : cases) {
        // Both outputs start out holding stale entries to prove the function clears them rather
        // than appending.
        TextArray pieces = Items({u"stale"});
        IntArray numbers = {9};
        SplitNumberPlaceholders(c.tmpl, pieces, numbers);
        ASSERT_EQ(pieces.Count(), static_cast<int>(c.pieces.size())) << U8(c.tmpl);
        ASSERT_EQ(numbers.Count(), pieces.Count());
        for (int i = 0; i < pieces.Count(); ++i) {
            EXPECT_EQ(pieces[i].Str(), c.pieces[i]) << U8(c.tmpl) << " piece " << i;
            EXPECT_EQ(numbers[i], c.numbers[i]) << U8(c.tmpl) << " number " << i;
        }
    }
}

// The text is rewritten in place as a whole number. The cases show the first suffix scaling by
// 10000 and the second by 100000000, with a trailing '+' ignored and fractions scaled, so "1.5万"
// gives 15000. Results go past 32 bits, text that cannot be read gives "0", and overlong digits
// saturate at the int64 maximum.
TEST(TextFunctions, ParseChineseNumber) {
    struct Case { const char16_t *text, *expected; } cases[] = {
        {u"1.5万", u"15000"},
        {u"2万+", u"20000"},
        {u"1.2万+", u"12000"},
        {u"3亿", u"300000000"},
        {u"30亿", u"3000000000"},   // beyond 32 bits
        {u"856+", u"856"},
        {u"", u"0"},
        {u"abc", u"0"},
        {u" -12", u"-12"},
        {u"0.5亿", u"50000000"},
        {u"99999999999999999999", u"9223372036854775807"},
    };
    for (const auto& c : cases) {
        Text t = c.text;
        ParseChineseNumber(t);
        EXPECT_EQ(U8(t), U8(c.expected)) << U8(c.text);
    }
}

// Only plain decimal forms are read: no inf, nan or hex, and a comma ends the number whatever the
// locale. An exponent without digits is dropped, so "1e+" gives 1. Only C blanks are skipped
// before the number. Overflow gives HUGE_VAL and underflow gives 0.
TEST(TextFunctions, LeadingNumbersAreLocaleFreeAndPlain) {
    struct Case { const char16_t* text; double expected; } cases[] = {
        {u"12.5abc", 12.5},
        {u"  -3e2x", -300.0},
        {u"\t+.5", 0.5},
        {u"1.", 1.0},
        {u"1e", 1.0},
        {u"1e+", 1.0},
        {u".", 0.0},
        {u"-", 0.0},
        {u"inf", 0.0},
        {u"nan", 0.0},
        {u"0x1A", 0.0},
        {u"1,5", 1.0},
        {u"\u3000 5", 0.0},  // only C blanks lead a number
        {u"1e400", HUGE_VAL},
        {u"1e-400", 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(LeadingDecimalNumber(c.text), c.expected) << U8(c.text);
    // The value is scaled by 1000 into an integer, so 12.345 gives 12345, and 1e300 saturates at
    // INT64_MAX.
    EXPECT_EQ(ParseTimes1000(u"12.345"), 12345);
    EXPECT_EQ(ParseTimes1000(u"abc"), 0);
    EXPECT_EQ(ParseTimes1000(u"2"), 2000);
    EXPECT_EQ(ParseTimes1000(u"1e300"), INT64_MAX);
    // Leading blanks are skipped, reading stops at the first non-digit, and a value below the
    // int64 range saturates at INT64_MIN.
    EXPECT_EQ(LeadingInteger(u"  42abc"), 42);
    EXPECT_EQ(LeadingInteger(u"-9223372036854775809"), INT64_MIN);
}

// Up to 15 digits the number is read by one division; it must be the nearest
// double to the decimal, bit for bit what from_chars reads from the same digits.
TEST(TextFunctions, LeadingNumbersAreTheNearestDouble) {
    std::vector<std::string> numbers = {"0.1", "0.3", "2.675", "1234.56", "999999999999999", "99999999999999.9",
                                        ".000000000000001", "123456789012345", "1234567890123456",
                                        "9007199254740993", "0.30000000000000004", "007.50", "5.", "0"};
    unsigned seed = 7;
    // This is a fixed linear congruential generator, so the same 3000 numbers are generated on
    // every run.
    auto next = [&seed] { seed = seed * 1103515245u + 12345u; return (seed >> 16) & 0x7FFF; };
    for (int n = 0; n < 3000; ++n) {
        std::string digits;
        // Lengths of 1 to 17 digits cover both the 15-digit path and longer inputs.
        const unsigned count = 1 + next() % 17;
        for (unsigned d = 0; d < count; ++d) digits += static_cast<char>('0' + next() % 10);
        // The point may land at the front or the back, which produces forms like ".5" and "5.".
        digits.insert(next() % (count + 1), ".");
        numbers.push_back(digits);
    }
    for (const std::string& number : numbers) {
        double expected = 0;
        // from_chars is locale-free and correctly rounded, so it serves as the reference value.
        std::from_chars(number.data(), number.data() + number.size(), expected);
        // The trailing non-digit must end parsing without changing the value. The leading blank
        // and minus sign must give the exact negation.
        EXPECT_EQ(LeadingDecimalNumber(Text::FromUtf8(number) + u"元"), expected) << number;
        EXPECT_EQ(LeadingDecimalNumber(u" -" + Text::FromUtf8(number)), -expected) << number;
    }
    // A negative zero must keep its sign bit.
    EXPECT_TRUE(std::signbit(LeadingDecimalNumber(u"-0.00")));
}

// The first run of digits is read without its sign, so "-5" gives 5. A comma ends the number
// ("1,234" gives 1) and so does a second point ("1.2.3" gives 1.2).
TEST(TextFunctions, FirstNumberInText) {
    struct Case { const char16_t* text; double expected; } cases[] = {
        {u"约 1,234 件", 1.0},
        {u"-5", 5.0},
        {u"1.2.3", 1.2},
        {u"x . 7", 0.0},
        {u"价格 ¥99.90", 99.9},
        {u"", 0.0},
        {u"none", 0.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(FirstNumberInText(c.text), c.expected) << U8(c.text);
}

// Unit i adds c / b^(i+1), where b is 256 for units below 256 and 65536 otherwise. So "B" (66/256
// ≈ 0.258) sorts below "中" (0x4E2D/65536 ≈ 0.305), which sorts below "a" (97/256 ≈ 0.379).
TEST(TextFunctions, TextSortWeightOrder) {
    EXPECT_EQ(TextSortWeight(u""), 0.0);
    EXPECT_DOUBLE_EQ(TextSortWeight(u"a"), 97.0 / 256);
    EXPECT_DOUBLE_EQ(TextSortWeight(u"中"), 0x4E2D / 65536.0);
    EXPECT_DOUBLE_EQ(TextSortWeight(u"ab"), 97.0 / 256 + 98.0 / 65536);
    EXPECT_DOUBLE_EQ(TextSortWeight(u"a中"), 97.0 / 256 + 0x4E2D / (65536.0 * 65536.0));
    // Ascending order of the weights.
    const char16_t* ordered[] = {u"", u"B", u"中", u"a", u"ab", u"b"};
    for (size_t i = 1; i < std::size(ordered); ++i)
        EXPECT_LT(TextSortWeight(ordered[i - 1]), TextSortWeight(ordered[i])) << U8(ordered[i]);
    // With 5000 units the powers overflow to infinity and the terms become 0, so the sum must stay
    // finite rather than becoming NaN.
    EXPECT_TRUE(std::isfinite(TextSortWeight(Text(5000, u'z'))));
    // The weight is exactly the sum of c / b^(i+1) in double arithmetic, also
    // where the powers leave the double range and for leading U+0000 units.
    auto definition = [](const Text& t) {
        double sum = 0.0;
        for (int i = 0; i < t.Length(); ++i)
            sum += t[i] / std::pow(t[i] < 256 ? 256.0 : 65536.0, i + 1);
        return sum;
    };
    Text mixed;
    for (int i = 0; i < 300; ++i) mixed += static_cast<char16_t>(i % 3 == 0 ? 0x4E00 + i * 37 : 32 + i % 90);
    // Leading zero units push later units to high powers. After 130 zeros, 256^131 = 2^1048 is
    // infinite, so 'a' adds 0. After 70 zeros, 中 is divided by 2^1136 and adds 0, yet the 'a' that
    // follows it still adds 97/2^576.
    std::vector<Text> samples = {mixed, mixed.Mid(1), Text(70, u'\0') + u"中a", Text(130, u'\0') + u"a",
                                 Text(62, u'\0') + u"中", u"手机 Pro 5G 全网通"};
    // Texts that agree on their first units and differ further on, where the
    // later units stop counting; among them the largest units of each kind.
    unsigned seed = 11;
    auto next = [&seed] { seed = seed * 1103515245u + 12345u; return (seed >> 16) & 0x7FFF; };
    const char16_t units[] = {u'\0', u'\x01', u'a', u'\xFF', u'\x100', u'中', u'\xFFFF'};
    for (int n = 0; n < 2000; ++n) {
        // Odd samples share a common prefix, so weights of texts that first differ late are
        // compared too.
        Text t = n % 2 ? Text(u"手机 Pro") : Text();
        const unsigned length = next() % 24;
        for (unsigned i = 0; i < length; ++i)
            t += next() % 2 ? units[next() % std::size(units)] : static_cast<char16_t>(next() * 3);
        samples.push_back(t);
    }
    for (const Text& t : samples) EXPECT_EQ(TextSortWeight(t), definition(t)) << t.Length();
}

TEST(TextFunctions, TextHash) {
    // Empty text hashes to 0. For other texts, the worked numbers below give the byte count times
    // h, plus g.
    EXPECT_EQ(TextHash(u""), 0);
    // "A": bytes 41 00. h = 1*65 = 65, then 65*31 + 2*0 = 2015; g = 2*5 + 0x41... block:
    // g = 2, no whole word, bytes 0x41 then 0: g = (2*5+65)*5 + 0 = 375. Result 2*2015 + 375.
    EXPECT_EQ(TextHash(u"A"), 2 * 2015 + 375);
    // "ab": one whole word 0x00620061: g = 4*5 + 0x00620061.
    int64_t h = 0;
    // h is the polynomial over the little-endian UTF-16 bytes with multiplier 31, each byte
    // weighted by its 1-based index.
    const int bytes[] = {0x61, 0, 0x62, 0};
    for (int i = 1; i <= 4; ++i) h = h * 31 + i * bytes[i - 1];
    EXPECT_EQ(TextHash(u"ab"), 4 * h + (4 * 5 + 0x00620061));
    // Swapping the units must change the hash.
    EXPECT_NE(TextHash(u"ab"), TextHash(u"ba"));
}

TEST(TextFunctions, BoolConversions) {
    EXPECT_EQ(BoolToDigit(true), Text(u"1"));
    EXPECT_EQ(BoolToDigit(false), Text(u"0"));
    // Surrounding ASCII blanks are trimmed and the comparison ignores case. Only "true", "真" and
    // "1" are true. A longer text, a U+3000 prefix or a null pointer gives false.
    struct Case { const char16_t* text; bool expected; } cases[] = {
        {u"  TRUE ", true}, {u"真", true}, {u"1", true}, {u"True", true},
        {u"yes", false}, {u"2", false}, {u"假", false}, {u"false", false}, {u"", false},
        {u"真的", false}, {u"\u3000真", false},
    };
    for (const auto& c : cases) EXPECT_EQ(TextToBool(c.text), c.expected) << U8(c.text);
    EXPECT_FALSE(TextToBool(static_cast<const char16_t*>(nullptr)));
    EXPECT_EQ(MakeUnitSeparatorText(), Text(1, char16_t(0x1E)));
}

TEST(TextFunctions, EstimateWrappedTextHeight) {
    struct Case { const char16_t* text; int width; int expected; } cases[] = {
        {u"123456789", 60, 12},          // 9 + 1 bytes over 10 per line
        {u"1234567890", 60, 24},
        {u"", 60, 0},
        {u"a\r\n\r\nb", 60, 36},         // empty middle line counts
        {u"abc\r\n", 60, 24},            // final break is one more line
        {u"中文", 60, 12},               // 4 bytes in the system code page
        {u"中文中文中", 60, 24},         // 10 bytes + 1
        {u"abc", 0, 48},                 // below one character: one per line, no division by zero
        {u"abc", 5, 48},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EstimateWrappedTextHeight(c.text, c.width, nullptr), c.expected)
            << Text(c.text).ToUtf8() << " width " << c.width;
    }
    CenWuWeiZhiLei absent;
    // A null-object cell is filled with the default 6 and 12 and then used.
    absent.SetNullObject(true);
    EXPECT_EQ(EstimateWrappedTextHeight(u"x", 60, &absent), 12);
    EXPECT_EQ(absent.Value10, 6);
    EXPECT_EQ(absent.Value11, 12);

    // The cell gives character width 10 and line height 20. 50/10 fits 5 per line, so 15+1 = 16
    // bytes need 4 lines: 80.
    CenWuWeiZhiLei cell;
    cell.Value10 = 10;
    cell.Value11 = 20;
    EXPECT_EQ(EstimateWrappedTextHeight(u"123456789012345", 50, &cell), 80);  // 16 bytes over 5
    // A zero character width falls back to one byte per line: "ab" takes 3 lines of 20.
    cell.Value10 = 0;
    EXPECT_EQ(EstimateWrappedTextHeight(u"ab", 50, &cell), 60);
}

// Markers match regardless of case. Empty sections are skipped, but their start indices are still
// reported, so 8 appears among the starts for "<i></i>". Both outputs are replaced rather than
// appended to. An unterminated last section is dropped.
TEST(CollectAllBetween, CollectsNonEmptySectionsIgnoringCase) {
    struct Case {
        const char16_t *text, *start, *end;
        int position;  // -100: no position object
        std::vector<std::u16string> sections;
        std::vector<int> starts;
    } cases[] = {
        {u"<i>x</i><i></i><i>y</i>", u"<i>", u"</i>", -100, {u"x", u"y"}, {0, 8, 15}},
        {u"<i>x</i><i></i><i>y</i>", u"<I>", u"</I>", 0, {u"x", u"y"}, {0, 8, 15}},
        {u"<i>x</i><i>y</i>", u"<i>", u"</i>", 5, {u"y"}, {8}},
        {u"<i>x</i>", u"<i>", u"</i>", -1, {}, {}},
        {u"a,b,c", u"", u",", 0, {u"a"}, {0}},            // empty start marker: first section only
        {u"a,b,c", u"", u",", 4, {u"a"}, {0}},            // ... also from a position past it
        {u"abc", u"", u"", 0, {u"abc"}, {0}},
        {u"", u"", u"", 0, {}, {0}},                      // an empty section is found, not kept
        {u"[a][b", u"[", u"]", 0, {u"a"}, {0}},
    };
    for (const auto& c : cases) {
        TextArray out = Items({u"stale"});
        IntArray starts = {42};
        BoxedInt pos(c.position);
        // A position of -100 maps to a null position object.
        CollectAllBetween(out, c.text, c.start, c.end, c.position == -100 ? nullptr : &pos, &starts);
        std::vector<std::u16string> got;
        for (const Text& t : out) got.push_back(t.Str());
        EXPECT_EQ(got, c.sections) << U8(c.text);
        EXPECT_EQ(starts.Items(), c.starts) << U8(c.text);
    }
    // A null-object position acts as if no position was given, and it is then filled in and marked
    // present with -2.
    BoxedInt absent(7);
    absent.SetNullObject(true);
    TextArray out;
    CollectAllBetween(out, u"[a][b]", u"[", u"]", &absent);
    EXPECT_EQ(out.Count(), 2);
    EXPECT_FALSE(absent.IsNullObject());
    EXPECT_EQ(absent.Value, -2);
}

// everyItem false drops empty items, with blanks trimmed first when trim is set. baseNames keeps
// the file name without its last extension, so "/x/report.final.csv" gives "report.final". Without
// a separator list, the separator passed in stays unchanged.
TEST(TextFunctions, JoinTextArray) {
    struct Case {
        std::initializer_list<const char16_t*> items;
        bool everyItem, baseNames, trim;
        const char16_t *prefix, *suffix, *expected;
    } cases[] = {
        {{u"a", u"", u"b"}, true, false, false, u"", u"", u"a,,b"},
        {{u"a", u"", u"b"}, false, false, false, u"", u"", u"a,b"},
        {{u"", u"a", u" "}, false, false, true, u"", u"", u"a"},
        {{u"a", u"", u"b"}, false, false, false, u"[", u"]", u"[a][],[b]"},
        {{u"/x/report.final.csv", u"name"}, true, true, false, u"", u"", u"report.final,name"},
        {{u" /x/ a .txt"}, true, true, true, u"", u"", u"a"},
        {{}, true, false, false, u"", u"", u""},
    };
    for (const auto& c : cases) {
        TextArray items = Items(c.items);
        Text separator = u",";
        EXPECT_EQ(U8(JoinTextArray(items, separator, c.everyItem, c.baseNames, c.trim, TextArray(), c.prefix,
                                   c.suffix)),
                  U8(c.expected));
        EXPECT_EQ(separator, Text(u","));
    }
}

TEST(TextFunctions, JoinTextArrayPicksRandomSeparators) {
    // The fake clock makes the time-based seed 1, so the random picks are known in advance.
    ScopedFakeClock clock(1);  // srand(1): 41, 18467, 6334, ...
    ResetRandomSeeded();
    TextArray items = Items({u"a", u"b", u"c"});
    Text separator = u",";
    Text joined = JoinTextArray(items, separator, true, false, false, Items({u"-", u"+", u"*"}), u"", u"");
    // 41 % 3 = 2 (unused before the first item), 18467 % 3 = 2, 6334 % 3 = 1.
    EXPECT_EQ(joined, Text(u"a*b+c"));
    // The separator argument is overwritten with the last pick.
    EXPECT_EQ(separator, Text(u"+"));
    // This clears the seeded state so later tests seed afresh.
    ResetRandomSeeded();
}
