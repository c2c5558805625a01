/*
 * Checks the UTF-16 helpers against case tables. The UTF-8 length a text predicts must equal the
 * size that Text::ToUtf8 really writes. A prefix cut to a byte budget must end on a whole
 * character. Surrogates are sorted by their ranges: high is D800 to DBFF and low is DC00 to DFFF.
 * An unpaired surrogate counts as a three-byte character everywhere.
 */
#include "platform/core/Utf16Units.h"

#include "platform/core/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Encodes through Text, so the length cases can compare Utf8Length with the bytes the real encoder
// produces.
std::string U8(std::u16string_view units) { return Text(units).ToUtf8(); }

}  // namespace

// Worked sums: "pair" is 1 + 4 + 1 = 6, because a valid pair is one four-byte character. "low
// before high" is 3 + 3, since the order does not form a pair. The last case is 3 for the stray
// high plus 4 for the pair.
TEST(Utf16Units, Utf8LengthIsWhatEncodingWrites) {
    struct Case {
        const char* name;
        std::u16string text;
        size_t bytes;
    } cases[] = {
        {"empty", u"", 0},
        {"ASCII", u"ab\"c", 4},
        {"last of two bytes", u"\u07FF", 2},
        {"first of three bytes", u"\u0800", 3},
        {"CJK", u"中文", 6},
        {"pair", u"a\U0001F600b", 6},
        {"lone high", u"a\xD83D", 4},
        {"lone low", u"\xDE00z", 4},
        {"low before high", u"\xDE00\xD83D", 6},
        {"high before a high and its low", u"\xD83D\xD83D\xDE00", 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8Length(c.text), c.bytes) << c.name;
        EXPECT_EQ(U8(c.text).size(), c.bytes) << c.name;
    }
}

// A character that would pass the budget is dropped whole. For "a pair is not split", 'a' takes 1
// byte and the pair needs 4 more, so 5 > 4 leaves "a". A negative budget behaves like zero.
TEST(Utf16Units, Utf8PrefixEndsAtACharacter) {
    struct Case {
        const char* name;
        std::u16string text;
        int maxBytes;
        std::u16string expected;
    } cases[] = {
        {"fits exactly", u"abc", 3, u"abc"},
        {"CJK cut before the one that does not fit", u"中文", 5, u"中"},
        {"CJK whole", u"中文", 6, u"中文"},
        {"a pair is not split", u"a\U0001F600b", 4, u"a"},
        {"a pair whole", u"a\U0001F600b", 5, u"a\U0001F600"},
        {"no room", u"x", 0, u""},
        {"less than none", u"x", -3, u""},
        {"empty text", u"", 0, u""},
        {"a lone high takes three", u"\xD83D" u"ab", 3, u"\xD83D"},
        {"a lone low takes three", u"a\xDE00", 3, u"a"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8Prefix(c.text, c.maxBytes), c.expected) << c.name;
}

TEST(Utf16Units, SurrogatePairs) {
    // The units are 'a', a pair from the literal, the same pair written out, a lone low and a lone
    // high. Only the high unit of a real pair answers true. The lone high at 6 has nothing after
    // it, and 7 is past the end.
    const std::u16string text = u"a\U0001F600\xD83D\xDE00\xDE00\xD83D";
    struct Case {
        size_t at;
        bool pair;
    } cases[] = {{0, false}, {1, true}, {2, false}, {3, true}, {4, false}, {5, false}, {6, false}, {7, false}};
    for (const Case& c : cases) EXPECT_EQ(IsSurrogatePairAt(text, c.at), c.pair) << c.at;
    EXPECT_TRUE(IsHighSurrogate(u'\xD800') && IsHighSurrogate(u'\xDBFF') && !IsHighSurrogate(u'\xDC00'));
    EXPECT_TRUE(IsLowSurrogate(u'\xDC00') && IsLowSurrogate(u'\xDFFF') && !IsLowSurrogate(u'\xDBFF'));
    EXPECT_TRUE(IsSurrogate(u'\xD800') && IsSurrogate(u'\xDFFF') && !IsSurrogate(u'\xD7FF') && !IsSurrogate(u'\xE000'));
}
