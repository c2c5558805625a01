/*
 * Tests charset detection and conversion: the UTF-8 heuristic, the ordered rules of DetectCharset,
 * matching byte-order marks, reading a meta charset from text or raw bytes, code page lookup, list
 * membership, in-place conversion with name normalisation, UTF-16 byte swapping, mark generation,
 * UTF-8 decoding, and the wrappers that return text or UTF-16 bytes. Most tests are tables of
 * named cases, so a failure shows which rule broke. Every ANSI case relies on the system charset
 * being GBK, which CodePageToCharsetName's test asserts.
 */
#include "foundation/files/Charsets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Cases whose bytes hold zeros build their strings with an explicit length, so the zeros reach the
// ByteBlock.
ByteBlock Bytes(std::string_view s) { return ByteBlock(s); }
std::string Str(const ByteBlock& b) { return std::string(b.View()); }

// 中文 in the encodings the tests convert between.
const std::string ZhongWenGbk = "\xD6\xD0\xCE\xC4";
const std::string ZhongWenUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";
const std::string ZhongWenBig5 = "\xA4\xA4\xA4\xE5";
// These bytes are little-endian, as the UTF-16BE-to-UTF-16LE swap case shows by producing them.
const std::string ZhongWenUtf16 = std::string("\x2D\x4E\x87\x65", 4);

}  // namespace

TEST(LooksLikeUtf8, CountsValidSequencesAgainstInvalidBytes) {
    // True only when valid two- or three-byte sequences outnumber invalid bytes. Empty or pure
    // ASCII input gives false, a four-byte sequence counts as invalid, and one valid sequence
    // against one invalid byte is a tie, so false.
    struct Case { const char* name; std::string bytes; bool expected; } cases[] = {
        {"empty", "", false},
        {"ascii only", "plain text", false},
        {"three-byte sequence among ascii", "ab\xE4\xB8\xAD" "cd", true},
        {"two-byte sequence", "caf\xC3\xA9", true},
        {"gbk pair is no utf-8", "\xC4\xE3\xBA\xC3", false},
        {"four-byte sequences are not recognised", "\xF0\x9F\x98\x80", false},
        {"valid equals invalid", "\xE4\xB8\xAD\xFF", false},
        {"valid outnumbers invalid", "\xE4\xB8\xAD\xE6\x96\x87\xFF", true},
        {"truncated sequence at the end", "a\xE4\xB8", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LooksLikeUtf8(Bytes(c.bytes)), c.expected) << c.name;
}

TEST(DetectCharset, OrderedRules) {
    // Rules apply in order. A mark comes first and sets bom to its length. A zero in the first or
    // second byte then picks UTF-16 and leaves bom alone. HTML meta comes next, then the UTF-8
    // heuristic, the default, and finally the system charset. A GB2312 meta yields to bytes that
    // look like UTF-8, a gbk meta over GBK bytes is returned as spelled, and a big5 meta wins
    // whatever the bytes.
    struct Case {
        const char* name;
        std::string bytes;
        bool isHtml;
        const char16_t* defaultCharset;
        const char16_t* expected;
        int bomLength;  // -7: left untouched
    } cases[] = {
        {"utf-8 mark", "\xEF\xBB\xBFhi", false, u"", u"UTF-8", 3},
        {"utf-16le mark", "\xFF\xFEh\0", false, u"", u"UTF-16", 2},
        {"utf-16be mark", std::string("\xFE\xFF\0h", 4), false, u"", u"UTF-16BE", 2},
        {"second byte zero", std::string("a\0b\0", 4), false, u"", u"UTF-16", -7},
        {"first byte zero", std::string("\0a\0b", 4), false, u"", u"UTF-16BE", -7},
        {"single zero byte is no utf-16", std::string("\0", 1), false, u"", u"GBK", -7},
        {"empty gives the default", "", false, u"big5", u"big5", -7},
        {"empty without default gives the system charset", "", false, u"", u"GBK", -7},
        {"utf-8 bytes", "x" + ZhongWenUtf8, false, u"big5", u"UTF-8", -7},
        {"gbk bytes give the default", ZhongWenGbk, false, u"big5", u"big5", -7},
        {"gb2312 meta over utf-8 bytes", "<META charset=\"GB2312\">" + ZhongWenUtf8, true, u"", u"UTF-8", -7},
        {"gbk meta over gbk bytes, as written", "<meta charset=\"gbk\">" + ZhongWenGbk, true, u"", u"gbk", -7},
        {"big5 meta whatever the bytes", "<meta charset=\"big5\">" + ZhongWenUtf8, true, u"", u"big5", -7},
        {"page without meta falls through", "<p>" + ZhongWenUtf8, true, u"", u"UTF-8", -7},
        {"meta ignored when not html", "<meta charset=\"big5\">" + ZhongWenGbk, false, u"", u"GBK", -7},
    };
    for (const auto& c : cases) {
        // Seeding bom with -7 lets each case tell a set length from an untouched one.
        int32_t bom = -7;
        Text got = DetectCharset(Bytes(c.bytes), c.isHtml, bom, c.defaultCharset);
        EXPECT_EQ(got, Text(c.expected)) << c.name << ": " << got.ToUtf8();
        EXPECT_EQ(bom, c.bomLength) << c.name;
    }
}

// A mark is its whole bytes: UTF-8 text that begins with U+FEC0-U+FEFE
// (EF BB 80-BE) shares the mark's first two bytes and keeps its first
// character, as text read from a file does.
TEST(StartsWithBytes, AMarkIsItsWholeBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string_view mark;
        bool expected;
    } cases[] = {
        {"UTF-8's mark", "\xEF\xBB\xBF" "a", kUtf8Mark, true},
        {"UTF-8's mark alone", "\xEF\xBB\xBF", kUtf8Mark, true},
        {"U+FEC0, EF BB 80", "\xEF\xBB\x80", kUtf8Mark, false},
        {"U+FEFE, EF BB BE", "\xEF\xBB\xBE" "a", kUtf8Mark, false},
        {"the mark's first two bytes alone", "\xEF\xBB", kUtf8Mark, false},
        {"UTF-16LE's mark", "\xFF\xFE" "a", kUtf16LeMark, true},
        {"the first byte alone", "\xFF", kUtf16LeMark, false},
        {"FF FF", "\xFF\xFF", kUtf16LeMark, false},
        {"empty", "", kUtf16BeMark, false},
    };
    for (const Case& c : cases) EXPECT_EQ(StartsWithBytes(Bytes(c.bytes), c.mark), c.expected) << c.name;
}

TEST(DetectCharset, TextThatBeginsLikeUtf8sMarkIsReadWhole) {
    // For each first character in the range that shares the mark's leading bytes, detection must
    // report UTF-8 with bom untouched, and conversion must keep that character.
    for (char16_t first : {u'\uFEC0', u'\uFEE0', u'\uFEFE'}) {
        const Text text = Text(1, first) + u"中文";
        ByteBlock bytes = ByteBlock::FromTextUtf8(text);
        int32_t bom = -7;
        Text charset = DetectCharset(bytes, false, bom, Text());
        EXPECT_EQ(charset, Text(u"UTF-8")) << text.ToUtf8();
        EXPECT_EQ(bom, -7) << text.ToUtf8();
        Text to = u"UTF-16";
        // bomLength 0 means no leading bytes are cut; ConvertCharset rewrites bytes in place.
        ConvertCharset(bytes, charset, to, 0, Text());
        EXPECT_EQ(Text::FromBytes(bytes), text);
    }
}

TEST(MetaCharset, FirstMetaTagThatNamesOne) {
    // The cases show that tag and attribute names match in any case, that charset is also found
    // inside a content attribute, and that single or double quotes both work. An unquoted value or
    // an unclosed tag gives empty, the first meta that names a charset wins, and spaces inside the
    // quotes are kept.
    struct Case { const char16_t* html; const char16_t* expected; } cases[] = {
        {u"<HTML><META CHARSET=\"UTF-8\"></HTML>", u"UTF-8"},
        {u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">", u"gbk"},
        {u"<meta charset='Shift_JIS'>", u"Shift_JIS"},
        {u"<meta charset=utf-8>", u""},
        {u"<meta name=\"x\"><meta charset=\"big5\"><meta charset=\"gbk\">", u"big5"},
        {u"<meta charset=\" utf-8 \">", u" utf-8 "},
        {u"<p>no meta</p>", u""},
        {u"<meta charset=\"gbk\"", u""},
        {u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(MetaCharset(c.html), Text(c.expected)) << Text(c.html).ToUtf8();
}

TEST(CodePageToCharsetName, LooksUpWholeRows) {
    // 93 and 36 are pieces of 936 and give empty, so only a whole code page matches; zero and
    // negative values give empty too.
    struct Case { int32_t codePage; const char16_t* expected; } cases[] = {
        {936, u"GBK"},       {950, u"BIG5"},          {1252, u"ISO-8859-1"}, {1254, u"ISO-8859-9"},
        {65001, u"UTF-8"},   {708, u"ASMO-708"},      {52936, u"HZ-GB-2312"}, {93, u""},
        {36, u""},           {0, u""},                {-936, u""},
    };
    for (const auto& c : cases) EXPECT_EQ(CodePageToCharsetName(c.codePage), Text(c.expected)) << c.codePage;
    EXPECT_EQ(SystemCharsetName(), Text(u"GBK"));
}

TEST(TextInSeparatedList, TrimmedPiecesCompareExactly) {
    EXPECT_TRUE(TextInSeparatedList(u"UTF-8", u"GBK|UTF-8|UTF-16", u"|"));
    // The separator argument is a set of characters, and each piece is trimmed before an exact
    // comparison.
    EXPECT_TRUE(TextInSeparatedList(u"b", u" a ; b ,c", u";,"));
    // Comparison is case-sensitive.
    EXPECT_FALSE(TextInSeparatedList(u"utf-8", u"GBK|UTF-8", u"|"));
    // Empty pieces never match, not even an empty needle.
    EXPECT_FALSE(TextInSeparatedList(u"", u"a||b", u"|"));
    EXPECT_FALSE(TextInSeparatedList(u"a", u"", u"|"));
}

TEST(ConvertCharset, BuiltInAndNamedPaths) {
    // from and to are passed by reference and normalised. ANSI becomes the caller's ansi name, or
    // the system charset when that is empty, and UTF8 becomes UTF-8; other names keep the caller's
    // spelling. The first bomLength bytes are cut even when source and target match
    // case-insensitively. Odd-length UTF-16BE is swapped pairwise with its last byte zeroed.
    // UTF-16 and GBK input stop at an embedded zero, and an unknown charset empties the bytes.
    struct Case {
        const char* name;
        std::string bytes;
        const char16_t* from;
        const char16_t* to;
        int32_t bomLength;
        const char16_t* ansi;
        std::string expected;
        const char16_t* fromAfter;
        const char16_t* toAfter;
    } cases[] = {
        {"same charset only cuts the mark", "\xEF\xBB\xBF" + ZhongWenUtf8, u"utf-8", u"UTF-8", 3, u"",
         ZhongWenUtf8, u"utf-8", u"UTF-8"},
        {"ansi through the system code page", ZhongWenGbk, u"ANSI", u"UTF8", 0, u"", ZhongWenUtf8, u"GBK", u"UTF-8"},
        {"ansi named big5 by the caller", ZhongWenBig5, u"ANSI", u"UTF-8", 0, u"big5", ZhongWenUtf8, u"big5",
         u"UTF-8"},
        {"utf-8 to system code page", ZhongWenUtf8, u"UTF-8", u"ansi", 0, u"", ZhongWenGbk, u"UTF-8", u"GBK"},
        {"utf-8 with mark to utf-16", "\xEF\xBB\xBF" + ZhongWenUtf8, u"UTF-8", u"UTF-16", 3, u"", ZhongWenUtf16,
         u"UTF-8", u"UTF-16"},
        {"utf-16be to utf-16le swaps", std::string("\x4E\x2D\x65\x87", 4), u"UTF-16BE", u"UTF-16LE", 0, u"",
         ZhongWenUtf16, u"UTF-16BE", u"UTF-16LE"},
        {"utf-16be odd length keeps its length", std::string("\0a\0", 3), u"UTF-16BE", u"UTF-16", 0, u"",
         std::string("a\0\0", 3), u"UTF-16BE", u"UTF-16"},
        {"utf-16 stops at an embedded zero", std::string("a\0\0\0b\0", 6), u"UTF-16", u"UTF-8", 0, u"", "a",
         u"UTF-16", u"UTF-8"},
        {"gbk stops at a zero byte", ZhongWenGbk + std::string("\0x", 2), u"GBK", u"UTF-16", 0, u"", ZhongWenUtf16,
         u"GBK", u"UTF-16"},
        {"utf-16 and utf-16le are the same", std::string("a\0", 2), u"UTF-16", u"utf-16le", 0, u"", std::string("a\0", 2),
         u"UTF-16", u"utf-16le"},
        {"named charset from utf-16", ZhongWenUtf16, u"UTF-16", u"big5", 0, u"", ZhongWenBig5, u"UTF-16", u"big5"},
        {"named charset to utf-16be", ZhongWenBig5, u"BIG5", u"UTF-16BE", 0, u"", "\x4E\x2D\x65\x87", u"BIG5",
         u"UTF-16BE"},
        {"named path drops the mark too", "\xEF\xBB\xBF" + ZhongWenUtf8, u"utf-8", u"big5", 3, u"", ZhongWenBig5,
         u"utf-8", u"big5"},
        {"unknown charset gives nothing", "abc", u"x-no-such-charset", u"UTF-8", 0, u"", "", u"x-no-such-charset",
         u"UTF-8"},
    };
    for (const auto& c : cases) {
        ByteBlock bytes = Bytes(c.bytes);
        Text from = c.from, to = c.to;
        ConvertCharset(bytes, from, to, c.bomLength, c.ansi);
        EXPECT_EQ(Str(bytes), c.expected) << c.name;
        EXPECT_EQ(from, Text(c.fromAfter)) << c.name;
        EXPECT_EQ(to, Text(c.toAfter)) << c.name;
    }
}

TEST(ConvertCharset, RoundTripThroughGbkKeepsChinese) {
    Text original = u"岑雾·鹭禾 关键词 ABC 123";
    ByteBlock bytes = ByteBlock::FromText(original);
    // to comes back as GBK, and the second call reuses that name as the source.
    Text from = u"UTF-16", to = u"ANSI";
    ConvertCharset(bytes, from, to, 0, Text());
    EXPECT_EQ(to, Text(u"GBK"));
    Text back = u"UTF-16";
    ConvertCharset(bytes, to, back, 0, Text());
    EXPECT_EQ(Text::FromBytes(bytes), original);
}

TEST(SwapUtf16ByteOrder, PairsExchangedLastOddByteZeroed) {
    ByteBlock even = Bytes(std::string("\x12\x34\x56\x78", 4));
    SwapUtf16ByteOrder(even);
    EXPECT_EQ(Str(even), std::string("\x34\x12\x78\x56", 4));
    ByteBlock odd = Bytes("\x12\x34\x56");
    SwapUtf16ByteOrder(odd);
    // Pairs are swapped, and a lone final byte becomes zero while the length stays 3.
    EXPECT_EQ(Str(odd), std::string("\x34\x12\0", 3));
    ByteBlock empty;
    SwapUtf16ByteOrder(empty);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(BomForCharset, MarksOfTheUnicodeCharsets) {
    // Only the hyphenated Unicode names, in any case, get a mark; UTF8 and GBK get none, UTF-16
    // and UTF-16LE share the little-endian mark, and wanted false gives none.
    struct Case { const char16_t* charset; bool wanted; std::string expected; } cases[] = {
        {u"utf-8", true, "\xEF\xBB\xBF"}, {u"UTF-16", true, "\xFF\xFE"}, {u"UTF-16LE", true, "\xFF\xFE"},
        {u"utf-16be", true, "\xFE\xFF"},  {u"GBK", true, ""},           {u"UTF8", true, ""},
        {u"UTF-8", false, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Str(BomForCharset(c.charset, c.wanted)), c.expected) << Text(c.charset).ToUtf8();
}

TEST(MetaCharset, ReadFromTheBytesAsFromTheDecodedPage) {
    // MetaCharsetOfBytes must agree with decoding the page as ANSI and then calling MetaCharset,
    // even when double-byte characters or stray lead bytes come before the tag or sit inside it.
    const std::string pages[] = {
        "<HTML><META CHARSET=\"UTF-8\"></HTML>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">",
        "<meta name=\"x\"><meta charset=\"big5\"><meta charset=\"gbk\">",
        "<meta><meta charset='Shift_JIS'>",
        "\x81<meta charset=\"gb2312\">",                                // a lead byte before the tag
        "<meta content=\"\xD6\xD0\" charset=\"gbk\">",                   // GBK inside the tag
        "<meta content=\"\xD6\" charset=\"\xD6\xD0x\">",                 // a cut pair and GBK in the value
        "<p>no meta</p>", "<meta charset=\"gbk\"", "", "<metA charset=\"x\">",
    };
    for (const std::string& page : pages)
        EXPECT_EQ(MetaCharsetOfBytes(Bytes(page)), MetaCharset(Text::FromAnsiBytes(Bytes(page)))) << page;
}

TEST(Utf8BytesToUtf16, AsciiRunsAndInvalidSequences) {
    const std::string a17(17, 'a');
    // A four-byte sequence becomes a surrogate pair, and an encoded surrogate gives a single
    // replacement character. An overlong pair or a truncated tail gives one replacement character
    // per byte, and a zero byte ends the text.
    struct Case { std::string bytes; std::u16string text; } cases[] = {
        {a17 + "中" + a17, std::u16string(17, u'a') + u"中" + std::u16string(17, u'a')},
        {a17 + "\xF0\x9F\x98\x80", std::u16string(17, u'a') + u"😀"},
        {"\xED\xA0\x80" + a17, u"\uFFFD" + std::u16string(17, u'a')},  // an encoded surrogate
        {"\xC0\x80", u"\uFFFD\uFFFD"},                                 // overlong: each byte
        {a17 + "\xE4\xB8", std::u16string(17, u'a') + u"\uFFFD\uFFFD"},
        {std::string("ab\0cd", 5), u"ab"},                             // stops at a zero byte
    };
    for (const auto& c : cases) {
        // Cases holding a zero byte are checked only through Utf8BytesToUtf16; all the others must
        // also decode identically through Text::FromUtf8.
        if (c.bytes.find('\0') == std::string::npos) { EXPECT_EQ(Text::FromUtf8(c.bytes).Str(), c.text); }
        ByteBlock b = Bytes(c.bytes);
        Utf8BytesToUtf16(b);
        EXPECT_EQ(Text::FromBytes(b).Str(), c.text);
    }
}

TEST(ConvertCharsetToText, AsConvertCharsetThenTheTextOrItsBytes) {
    struct Case { const char16_t* charset; std::string bytes; } cases[] = {
        {u"GBK", "abc" + ZhongWenGbk + std::string("\0tail", 5)},
        {u"gb2312", "x" + ZhongWenGbk + "\xFF"},
        {u"UTF-8", "abc" + ZhongWenUtf8 + "\xE4"},
        {u"UTF8", ZhongWenUtf8},
        {u"ANSI", ZhongWenGbk},
        {u"UTF-16BE", std::string("\x4E\x2D\x65", 3)},
        {u"UTF-16LE", ZhongWenUtf16},
        {u"big5", ZhongWenBig5},
        {u"no-such-charset", "abc"},
        {u"GBK", ""},
    };
    // Each case derives its expectation from ConvertCharset to UTF-16, so both wrappers must match
    // it, normalise the name the same way, and leave the input bytes empty.
    for (const auto& c : cases) {
        ByteBlock expected = Bytes(c.bytes);
        Text from = c.charset, to = u"UTF-16";
        ConvertCharset(expected, from, to, 0, Text());
        ByteBlock bytes = Bytes(c.bytes);
        Text name = c.charset;
        EXPECT_EQ(ConvertCharsetToText(bytes, name, Text()), Text::FromBytes(expected)) << Text(c.charset).ToUtf8();
        EXPECT_EQ(name, from) << Text(c.charset).ToUtf8();  // normalised the same way
        EXPECT_TRUE(bytes.IsEmpty());
        // The same work with the bytes as its result: ConvertCharset's bytes, odd ones included.
        bytes = Bytes(c.bytes);
        name = c.charset;
        EXPECT_EQ(ConvertCharsetToUtf16Bytes(bytes, name, Text()), expected) << Text(c.charset).ToUtf8();
        EXPECT_EQ(name, from) << Text(c.charset).ToUtf8();
        EXPECT_TRUE(bytes.IsEmpty());
    }
}
