#include "platform/os/Charsets.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/AsciiRuns.h"

namespace {

ByteBlock Bytes(std::string_view s) { return ByteBlock(s); }

Text Decode(const char16_t* charset, std::string_view bytes) {
    Text out;
    EXPECT_TRUE(DecodeCharset(charset, bytes.data(), bytes.size(), out)) << Text(charset).ToUtf8();
    return out;
}

std::string Encode(const char16_t* charset, const Text& text) {
    ByteBlock out;
    EXPECT_TRUE(EncodeCharset(charset, text, out)) << Text(charset).ToUtf8();
    return std::string(out.View());
}

}  // namespace

TEST(Charsets, GbkRoundTripThroughTheSystemCodePage) {
    Text text(u"中文 keyword 喆 €5 ～");
    ByteBlock ansi = ByteBlock::FromTextAnsi(text);
    EXPECT_EQ(Text::FromAnsiBytes(ansi), text);
    EXPECT_EQ(ByteBlock::FromTextAnsi(u"中a").View(), std::string_view("\xD6\xD0" "a"));
    EXPECT_EQ(GetACP(), 936u);
    EXPECT_EQ(CodePageCharsetName(0), u"gbk");
}

TEST(Charsets, InvalidBytesBecomeReplacementAndDecodingGoesOn) {
    struct Case { const char16_t* charset; std::string_view bytes; const char16_t* expected; } cases[] = {
        {u"GBK", "\xD6\xD0\xFF\xCE\xC4" "ab", u"中\uFFFD文ab"},
        {u"GBK", "a\x81\x7F" "b", u"a\uFFFD\u007Fb"},
        {u"GBK", "ab\xD6", u"ab\uFFFD"},  // a lead byte cut off by the end
        {u"UTF-8", "a\xFF" "b\xE4\xB8\xAD", u"a\uFFFDb中"},
        {u"UTF-8", "\xC3", u"\uFFFD"},
        {u"big5", "\xA4\xA4\xFF" "x", u"中\uFFFDx"},
    };
    for (const auto& c : cases) EXPECT_EQ(Decode(c.charset, c.bytes), Text(c.expected)) << Text(c.charset).ToUtf8();
    // Zero bytes are characters like any other.
    EXPECT_EQ(Text::FromAnsiBytes(ByteBlock(std::string_view("a\0b", 3))), Text(u"a\0b", 3));
}

TEST(Charsets, UnmappableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(Encode(u"GBK", u"a😀b\u0627c"), "a?b?c");
    EXPECT_EQ(Encode(u"gbk", Text(u"x\xD800y")), "x?y");  // a lone surrogate
    EXPECT_EQ(Encode(u"iso-8859-1", u"é€中"), "\xE9\x80?");
    EXPECT_EQ(Encode(u"shift_jis", u"日本\u0627"), "\x93\xFA\x96{?");
}

TEST(Charsets, LabelsDecodeAsBrowsersAndWindowsReadThem) {
    struct Case { const char16_t* charset; std::string_view bytes; const char16_t* expected; } cases[] = {
        // Pages labelled gb2312 often hold GBK-only characters.
        {u"gb2312", "\x86\xB4", u"喆"},
        {u"GB2312", "\xD5\xC5\x86\xB4", u"张喆"},
        {u"x-gbk", "\x86\xB4", u"喆"},
        {u"big5", "\xA4\xA4\xA4\xE5", u"中文"},
        {u"iso-8859-1", "\x80\xE9", u"€é"},
        {u"iso-8859-1", "a\x81\x8D\x8F\x90\x9D" "b", u"a\u0081\u008D\u008F\u0090\u009Db"},  // undefined in 1252
        {u"ks_c_5601-1987", "\xC7\xD1", u"한"},
        {u"euc-kr", "\xC7\xD1", u"한"},
        {u"shift_jis", "\x93\xFA\x96{", u"日本"},
        {u"_autodetect", "\x93\xFA\x96{", u"日本"},
        {u"_autodetect", "\xC6\xFC\xCB\xDC", u"日本"},  // EUC-JP
        {u"euc-jp", "\xC6\xFC\xCB\xDC", u"日本"},
        {u"koi8-r", "\xF0\xD2\xC9", u"При"},
        {u"windows-1251", "\xCF\xF0\xE8", u"При"},
        {u"iso-8859-8-i", "\xF9", u"ש"},
        {u"DOS-862", "\x99", u"ש"},
        {u"UTF-16", std::string_view("a\0\x2D\x4E", 4), u"a中"},
        {u"UTF-16BE", std::string_view("\0a\x4E\x2D", 4), u"a中"},
        {u"hz-gb-2312", "a~{VPND~}~~b", u"a中文~b"},
    };
    for (const auto& c : cases) EXPECT_EQ(Decode(c.charset, c.bytes), Text(c.expected)) << Text(c.charset).ToUtf8();
}

TEST(Charsets, EveryCodePageTableNameConvertsOrFailsCleanly) {
    const char16_t* names[] = {u"ASMO-708",    u"DOS-720",      u"iso-8859-6",     u"windows-1256", u"windows-1257",
                               u"ibm852",      u"iso-8859-2",   u"windows-1250",   u"gbk",          u"big5",
                               u"DOS-862",     u"cp866",        u"windows-874",    u"shift_jis",    u"ks_c_5601-1987",
                               u"windows-1251", u"iso-8859-1",  u"windows-1253",   u"iso-8859-9",   u"windows-1255",
                               u"windows-1258", u"koi8-r",      u"koi8-ru",        u"iso-8859-5",   u"iso-8859-7",
                               u"iso-8859-8",  u"iso-8859-8-i", u"_autodetect",    u"euc-jp",       u"hz-gb-2312",
                               u"utf-8"};
    for (const char16_t* name : names) {
        ByteBlock bytes;
        Text back;
        if (!IsCharsetKnown(name)) {
            EXPECT_FALSE(EncodeCharset(name, u"Hello", bytes));
            EXPECT_TRUE(bytes.IsEmpty());
            continue;
        }
        ASSERT_TRUE(EncodeCharset(name, u"Hello 1-2", bytes)) << Text(name).ToUtf8();
        ASSERT_TRUE(DecodeCharset(name, bytes, back));
        EXPECT_EQ(back, u"Hello 1-2") << Text(name).ToUtf8();
    }
    EXPECT_TRUE(IsCharsetKnown(u"hz-gb-2312"));
    EXPECT_TRUE(IsCharsetKnown(u"GB2312"));
}

TEST(Charsets, UnknownNamesFailWithAnEmptyResult) {
    const char16_t* names[] = {u"", u"no-such-charset", u"GBK//TRANSLIT", u"UTF-8//IGNORE", u"../etc", u"ANSI"};
    for (const char16_t* name : names) {
        Text text(u"stale");
        ByteBlock bytes(std::string_view("stale"));
        EXPECT_FALSE(DecodeCharset(name, Bytes("abc"), text)) << Text(name).ToUtf8();
        EXPECT_TRUE(text.IsEmpty());
        EXPECT_FALSE(EncodeCharset(name, u"abc", bytes));
        EXPECT_TRUE(bytes.IsEmpty());
    }
    EXPECT_TRUE(MultiByteToWideChar(12345, "abc", 3).IsEmpty());
    EXPECT_TRUE(WideCharToMultiByte(720, u"abc").IsEmpty());  // DOS-720 has no converter here
}

TEST(Charsets, HzWritesGb2312RunsBetweenShiftMarks) {
    EXPECT_EQ(Encode(u"HZ-GB-2312", u"a中文~b"), "a~{VPND~}~~b");
    EXPECT_EQ(Encode(u"hz-gb-2312", u"中😀"), "~{VP~}?");
    EXPECT_EQ(Decode(u"hz-gb-2312", "~{VP\nx"), u"中\nx");
}

TEST(Charsets, CodePageFunctions) {
    EXPECT_EQ(MultiByteToWideChar(65001, "\xE4\xB8\xAD", 3), u"中");
    EXPECT_EQ(MultiByteToWideChar(936, "\xD6\xD0", 2), u"中");
    EXPECT_EQ(WideCharToMultiByte(65001, u"中").View(), "\xE4\xB8\xAD");
    EXPECT_EQ(WideCharToMultiByte(1201, u"a").View(), std::string_view("\0a", 2));
    EXPECT_EQ(CodePageCharsetName(1252), u"iso-8859-1");
    EXPECT_EQ(CodePageCharsetName(4), u"");
    // Large inputs cross the converter's buffer many times.
    Text big;
    for (int i = 0; i < 5000; ++i) big += u"中文ab";
    EXPECT_EQ(Text::FromAnsiBytes(ByteBlock::FromTextAnsi(big)), big);
}

TEST(Charsets, SystemCodePageLengthMatchesTheConversion) {
    // The lengths are read from the converter as texts first need them: here by
    // threads at once, each unit alone, in orders that reach the blocks apart.
    std::vector<int> got[3];
    {
        std::vector<std::thread> readers;
        for (int r = 0; r < 3; ++r) {
            readers.emplace_back([&got, r] {
                got[r].assign(0x10000, -1);
                for (uint32_t i = 0; i < 0x10000; ++i) {
                    const uint32_t c = r == 0 ? i : r == 1 ? 0xFFFF - i : (i * 257) & 0xFFFF;
                    if (c < 0xD800 || c > 0xDFFF) got[r][c] = SystemCodePageLength(std::u16string(1, char16_t(c)));
                }
            });
        }
        for (std::thread& t : readers) t.join();
    }
    for (uint32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const int expected = ByteBlock::FromTextAnsi(Text(std::u16string(1, char16_t(c)))).Size();
        for (const std::vector<int>& g : got) ASSERT_EQ(g[c], expected) << std::hex << c;
    }
    // Every BMP unit outside the surrogates, in pieces, and texts with pairs.
    for (uint32_t from = 0; from < 0x10000; from += 0x1000) {
        Text piece;
        for (uint32_t c = from; c < from + 0x1000; ++c) {
            if (c < 0xD800 || c > 0xDFFF) piece += static_cast<char16_t>(c);
        }
        EXPECT_EQ(SystemCodePageLength(piece), ByteBlock::FromTextAnsi(piece).Size()) << from;
    }
    const Text samples[] = {u"", u"abc", u"手机 Pro", u"€·—", u"a\U0001F600b", u"\xD800x"};
    for (const Text& t : samples) EXPECT_EQ(SystemCodePageLength(t), ByteBlock::FromTextAnsi(t).Size());
}

TEST(Charsets, SystemCodePageEncodingGivesTheConvertersBytes) {
    auto encode = [](const Text& t) {
        std::string out(static_cast<size_t>(t.Length()) * 2, '\0');
        out.resize(EncodeSystemCodePage(t.Data(), static_cast<size_t>(t.Length()),
                                        reinterpret_cast<uint8_t*>(out.data())));
        return out;
    };
    auto converted = [](const Text& t) {
        const ByteBlock b = ByteBlock::FromTextAnsi(t);
        return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Size()));
    };
    // Every BMP unit outside the surrogates, in pieces, between ASCII.
    for (uint32_t from = 0; from < 0x10000; from += 0x1000) {
        Text piece = u"a";
        for (uint32_t c = from; c < from + 0x1000; ++c) {
            if (c < 0xD800 || c > 0xDFFF) piece += static_cast<char16_t>(c);
            if (c % 7 == 0) piece += u"\"x,";
        }
        EXPECT_EQ(encode(piece), converted(piece)) << from;
    }
    // Pairs, lone surrogates before ASCII, CJK, another surrogate and the end,
    // characters GBK lacks, U+0000, and the one-byte euro sign.
    const Text samples[] = {u"",
                            u"abc",
                            u"手机 Pro €",
                            u"a\U0001F600b",
                            u"\U0001F600\U0001F600",
                            u"\xD800x",
                            u"\xD800中",
                            u"x\xD800",
                            u"\xDC00\xD800",
                            u"\xD800\xD800\xDC00",
                            u"한국어 ÿ",
                            Text(std::u16string(u"a\0中\0", 4))};
    for (const Text& t : samples) EXPECT_EQ(encode(t), converted(t)) << t.ToUtf8();
}

// The export's encoders take ASCII eight units a step and may double quotes
// in the same pass: each kind of unit at every place of a step and in the
// tail must give the converter's bytes (with "" for each quote), and nothing
// may be written past the room the callers give (3 bytes a unit for UTF-8,
// 2 for GBK).
TEST(Charsets, ExportEncodersGiveTheConvertersBytesAtEveryPlaceOfAStep) {
    const std::u16string specials[] = {u"\"", u"é", u"中", u"\U0001F600", u"€", u"\"\"中\"", u"한\"", u"\x7F\x80"};
    for (const std::u16string& special : specials) {
        for (size_t before = 0; before < 18; ++before) {
            for (size_t after : {0, 3, 9}) {
                const Text text(std::u16string(before, u'a') + special + std::u16string(after, u'z') + special + u"b");
                const Text doubled = text.Replace(u"\"", u"\"\"");
                for (bool quotes : {false, true}) {
                    const Text& plain = quotes ? doubled : text;
                    SCOPED_TRACE(plain.ToUtf8() + (quotes ? " (quotes doubled)" : ""));
                    const size_t n = static_cast<size_t>(text.Length());
                    const std::string guard(16, '#');
                    std::string utf8(3 * n, '\0');
                    utf8 += guard;
                    const size_t utf8Bytes = EncodeUtf8(text.Data(), n, reinterpret_cast<uint8_t*>(utf8.data()), quotes);
                    EXPECT_EQ(utf8.substr(3 * n), guard);
                    utf8.resize(utf8Bytes);
                    EXPECT_EQ(utf8, Encode(u"utf-8", plain));
                    std::string gbk(2 * n, '\0');
                    gbk += guard;
                    const size_t gbkBytes = EncodeSystemCodePage(text.Data(), n, reinterpret_cast<uint8_t*>(gbk.data()), quotes);
                    EXPECT_EQ(gbk.substr(2 * n), guard);
                    gbk.resize(gbkBytes);
                    EXPECT_EQ(gbk, std::string(ByteBlock::FromTextAnsi(plain).View()));
                }
            }
        }
    }
    // A lone surrogate is U+FFFD in UTF-8 and "?" in GBK, also beside a quote.
    const Text lone(u"abcdefg\xD800\"xyz\xDC00");
    const size_t n = static_cast<size_t>(lone.Length());
    std::string utf8(3 * n, '\0');
    utf8.resize(EncodeUtf8(lone.Data(), n, reinterpret_cast<uint8_t*>(utf8.data()), true));
    EXPECT_EQ(utf8, "abcdefg\xEF\xBF\xBD\"\"xyz\xEF\xBF\xBD");
    std::string gbk(2 * n, '\0');
    gbk.resize(EncodeSystemCodePage(lone.Data(), n, reinterpret_cast<uint8_t*>(gbk.data()), true));
    EXPECT_EQ(gbk, "abcdefg?\"\"xyz?");
}

// GBK steps of eight units that are not all ASCII go through the code table
// as words (two bytes stored, the place moved by the count): among CJK, other
// two-byte characters, one-byte ones (the euro sign's 0x80) and ASCII, each
// kind of unit at every place of a step and of the tail must give the
// converter's bytes, and surrogates and characters GBK lacks ("?") too.
TEST(Charsets, GbkStepsOfMixedUnitsGiveTheConvertersBytes) {
    const std::u16string fillers[] = {u"中", u"é", u"€", u"a", u"\"", u"한", u"中a", u"中€한\""};
    const std::u16string specials[] = {u"\"", u"€", u"한", u"\x80", u"\xFFFF", u"\U0001F600", u"\xD800", u"\xDC00",
                                       u"\xDC00\xD800", u"中", u"a", u"·", u"\uE000"};
    for (const std::u16string& filler : fillers) {
        for (const std::u16string& special : specials) {
            for (size_t before = 0; before < 18; ++before) {
                std::u16string units;
                while (units.size() < before) units += filler;
                units.resize(before);
                units += special;
                for (size_t k = 0; k < 11; ++k) units += filler[k % filler.size()];
                const Text text(units);
                const size_t n = units.size();
                for (bool quotes : {false, true}) {
                    SCOPED_TRACE(text.ToUtf8() + (quotes ? " (quotes doubled)" : ""));
                    const std::string guard(16, '#');
                    std::string gbk(2 * n, '\0');
                    gbk += guard;
                    const size_t bytes = EncodeSystemCodePage(units.data(), n, reinterpret_cast<uint8_t*>(gbk.data()), quotes);
                    EXPECT_EQ(gbk.substr(2 * n), guard);
                    gbk.resize(bytes);
                    const Text plain = quotes ? text.Replace(u"\"", u"\"\"") : text;
                    EXPECT_EQ(gbk, std::string(ByteBlock::FromTextAnsi(plain).View()));
                }
            }
        }
    }
}

// ASCII runs are copied apart from the converter; what lies at the seams must
// decode as it does in one piece.
TEST(Charsets, AsciiRunsAndTheConverterMeetCleanly) {
    const std::string a16(16, 'a'), b20(20, 'b');
    struct Case { const char* name; const char16_t* charset; std::string bytes; std::u16string text; } cases[] = {
        {"GBK pair with an ASCII trail byte before a run", u"gbk", a16 + "\x81\x40" + b20,
         std::u16string(16, u'a') + u"丂" + std::u16string(20, u'b')},
        {"GBK lead byte whose trail starts a long run", u"gbk", "\x81" + std::string(17, 'A'),
         u"丄" + std::u16string(16, u'A')},
        {"GB18030 four bytes between runs", u"gb18030", a16 + "\x81\x30\x81\x30" + b20,
         std::u16string(16, u'a') + u"\u0080" + std::u16string(20, u'b')},
        {"GB18030 cut after its digit", u"gb18030", std::string("\x81\x30") + b20,
         u"\uFFFD0" + std::u16string(20, u'b')},
        {"lead byte at the very end", u"gbk", a16 + "\x81", std::u16string(16, u'a') + u"\uFFFD"},
        {"invalid byte inside a run", u"gbk", a16 + "\xFF" + b20, std::u16string(16, u'a') + u"\uFFFD" + std::u16string(20, u'b')},
        {"UTF-8 by the converter", u"utf-8", a16 + "\xE4\xB8\xAD" + b20 + "\xE6",
         std::u16string(16, u'a') + u"中" + std::u16string(20, u'b') + u"\uFFFD"},
        {"windows-1252 undefined byte", u"windows-1252", a16 + "\x81\x80" + b20,
         std::u16string(16, u'a') + u"\u0081\u20AC" + std::u16string(20, u'b')},
        {"Big5 between runs", u"big5", a16 + "\xA4\xA4" + b20, std::u16string(16, u'a') + u"中" + std::u16string(20, u'b')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(c.charset, c.bytes).Str(), c.text) << c.name;
        ByteBlock units;
        ASSERT_TRUE(DecodeCharsetToUtf16Bytes(c.charset, c.bytes.data(), c.bytes.size(), units)) << c.name;
        EXPECT_EQ(Text::FromBytes(units).Str(), c.text) << c.name;
    }

    // Encoding: ASCII runs narrowed, the rest by the converter, "?" for what GBK lacks.
    const std::u16string text = std::u16string(20, u'x') + u"中文" + std::u16string(17, u'y') + u"😀z\xD800" + u"é";
    EXPECT_EQ(Encode(u"gbk", Text(text)),
              std::string(20, 'x') + "\xD6\xD0\xCE\xC4" + std::string(17, 'y') + "?z?\xA8\xA6");
    EXPECT_EQ(Encode(u"utf-8", Text(text)),
              std::string(20, 'x') + "中文" + std::string(17, 'y') + "😀z?é");
}

// The consuming decoders decode a big page in steps and give back the part
// already read: the text must be what one decode of the whole gives, wherever
// a step ends (inside a long non-ASCII run, at an invalid byte, at a cut
// character), and the bytes are emptied.
TEST(Charsets, ConsumingDecodersGiveTheTextOfOneWholeDecode) {
    std::string utf8, gbk;
    const size_t step = 1 << 20;
    for (size_t i = 0; utf8.size() < 3 * step; ++i) {
        if (utf8.size() > step - 30 && utf8.size() < step + 200000) {
            utf8 += "\xE4\xB8\xAD";  // a run of CJK across the first step's end
            gbk += "\xD6\xD0";
        } else if (i % 97 == 0) {
            utf8 += "\xE4\xB8";  // a cut character
            gbk += "\xFF";
        } else {
            utf8 += i % 5 ? "<a href=\"x\">" : "\xE6\x96\x87";
            gbk += i % 5 ? "<a href=\"x\">" : "\xCE\xC4";
        }
    }
    ByteBlock bytes{std::string_view(utf8)};
    const Text whole = Text::FromUtf8(utf8);
    EXPECT_EQ(DecodeUtf8Consuming(bytes), whole);
    EXPECT_TRUE(bytes.IsEmpty());

    bytes = ByteBlock(std::string_view(gbk));
    Text text;
    ASSERT_TRUE(DecodeCharsetConsuming(u"gbk", bytes, text));
    EXPECT_EQ(text, Decode(u"gbk", gbk));
    EXPECT_TRUE(bytes.IsEmpty());

    bytes = ByteBlock(std::string_view("abc"));
    EXPECT_FALSE(DecodeCharsetConsuming(u"no-such-charset", bytes, text));
    EXPECT_TRUE(text.IsEmpty());
}

// The UTF-16 bytes forms decode a slice at a time; a slice may be cut only
// where no character spans the place: in UTF-8 before an ASCII byte, in GBK
// after one (an ASCII byte may trail a lead byte, as in 丂 "\x81\x40"). Each
// kind of character is put across every place near a slice's first end, and
// the bytes are those of one whole decode, emptied.
TEST(Charsets, Utf16BytesDecodersCutSlicesOnlyBetweenCharacters) {
    struct Kind { const char16_t* charset; std::string character; } kinds[] = {
        {u"utf-8", "\xE4\xB8\xAD"}, {u"utf-8", "\xF0\x9F\x98\x80"}, {u"utf-8", "\xE4\xB8"},
        {u"gbk", "\x81\x40"}, {u"gbk", "\xD6\xD0"}, {u"gbk", "\xD6"}, {u"gbk", "\x80"},
        {u"big5", "\xA4\x40"}, {u"utf-7", "+ZeVnLIqe-"},
    };
    const size_t slice = 64 * 1024;
    for (const Kind& k : kinds) {
        for (size_t at = slice - 5; at <= slice + 1; ++at) {
            std::string page(at, 'a');
            for (int i = 0; i < 3; ++i) page += k.character;
            page += std::string(slice, 'b') + k.character;
            SCOPED_TRACE(Text(k.charset).ToUtf8() + " at " + std::to_string(at));
            ByteBlock bytes{std::string_view(page)}, out;
            if (Text(k.charset) == u"utf-8") {
                EXPECT_EQ(DecodeUtf8ToUtf16BytesConsuming(bytes), ByteBlock::FromText(Text::FromUtf8(page)));
            } else {
                ASSERT_TRUE(DecodeCharsetToUtf16BytesConsuming(k.charset, bytes, out));
                EXPECT_EQ(out, ByteBlock::FromText(Decode(k.charset, page)));
            }
            EXPECT_TRUE(bytes.IsEmpty());
        }
    }
    ByteBlock bytes(std::string_view("abc")), out(std::string_view("stale"));
    EXPECT_FALSE(DecodeCharsetToUtf16BytesConsuming(u"no-such-charset", bytes, out));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_TRUE(bytes.IsEmpty());
}

TEST(Charsets, OutputsLongerThanTheirInputGrowTheBuffer) {
    // Three UTF-8 bytes for each unit, and escapes around each run in ISO-2022-JP.
    const Text han(std::u16string(3000, u'中'));
    EXPECT_EQ(Encode(u"utf-8", han).size(), 9000u);
    const std::string jis = Encode(u"iso-2022-jp", Text(u"a日本b日本c"));
    EXPECT_EQ(Decode(u"iso-2022-jp", jis), Text(u"a日本b日本c"));
    std::u16string mixed;
    for (int i = 0; i < 500; ++i) mixed += u"日x";
    EXPECT_EQ(Decode(u"iso-2022-jp", Encode(u"iso-2022-jp", Text(mixed))).Str(), mixed);
}
