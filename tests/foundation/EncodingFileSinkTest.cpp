#include "foundation/files/EncodingFileSink.h"

#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// One call on the sink: text, text with its quotes doubled, or bytes.
struct Put {
    enum Kind { Plain, Quoted, Bytes } kind;
    std::u16string text;
    std::string bytes;
};
Put PlainText(std::u16string text) { return {Put::Plain, std::move(text), {}}; }
Put QuotedText(std::u16string text) { return {Put::Quoted, std::move(text), {}}; }
Put RawBytes(std::string bytes) { return {Put::Bytes, {}, std::move(bytes)}; }

void Apply(EncodingFileSink& sink, const std::vector<Put>& puts) {
    for (const Put& put : puts) {
        switch (put.kind) {
        case Put::Plain: sink.PutText(put.text); break;
        case Put::Quoted: sink.PutTextDoublingQuotes(put.text); break;
        case Put::Bytes: sink.PutBytes(reinterpret_cast<const uint8_t*>(put.bytes.data()), put.bytes.size()); break;
        }
    }
}

// The file's bytes after the calls, written through WriteEncodedFile.
std::string Written(const TempDir& dir, FileEncoding encoding, const std::vector<Put>& puts) {
    const std::string path = dir.File("out.txt");
    EXPECT_TRUE(WriteEncodedFile(Text::FromUtf8(path), encoding, [&puts](EncodingFileSink& sink) { Apply(sink, puts); }));
    return ReadWholeFile(path);
}

}  // namespace

// Pieces join as one text would: a surrogate pair split between two calls
// joins, a lone one is one replacement, bytes end the text before them.
TEST(EncodingFileSink, PiecesJoinAsOneText) {
    TempDir dir;
    struct Case {
        const char* name;
        std::vector<Put> puts;
        std::string utf8;
        std::string gbk;
    } cases[] = {
        {"pair split between pieces", {PlainText(u"a\xD83D"), PlainText(u"\xDE00" u"b")}, "a\xF0\x9F\x98\x80" "b", "a?b"},
        {"lone high before bytes", {PlainText(u"x\xD83D"), RawBytes("|")}, "x\xEF\xBF\xBD|", "x?|"},
        {"lone high at the end", {PlainText(u"x\xD83D")}, "x\xEF\xBF\xBD", "x?"},
        {"high after a high", {PlainText(u"\xD83D"), PlainText(u"\xD83D"), PlainText(u"\xDE00")},
         "\xEF\xBF\xBD\xF0\x9F\x98\x80", "??"},
        {"lone low", {PlainText(u"\xDE00" u"z")}, "\xEF\xBF\xBDz", "?z"},
        {"quotes doubled", {QuotedText(u"say \"hi\"")}, "say \"\"hi\"\"", "say \"\"hi\"\""},
        {"quoted piece completes a pair", {PlainText(u"a\xD83D"), QuotedText(u"\xDE00\"")},
         "a\xF0\x9F\x98\x80\"\"", "a?\"\""},
        {"zero unit", {PlainText(std::u16string(u"a\0b", 3))}, std::string("a\0b", 3), std::string("a\0b", 3)},
        {"CJK and the euro", {PlainText(u"中€")}, "\xE4\xB8\xAD\xE2\x82\xAC", "\xD6\xD0\x80"},
        {"nothing", {PlainText(u""), QuotedText(u"")}, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Written(dir, FileEncoding::Utf8, c.puts), c.utf8) << c.name;
        EXPECT_EQ(Written(dir, FileEncoding::Gbk, c.puts), c.gbk) << c.name;
    }
}

// A piece encoded on its own has the bytes the sink writes for it, in every
// encoding; the byte-order mark is the file's, not the piece's.
TEST(EncodingFileSink, EncodedPieceHasTheBytesASinkWrites) {
    TempDir dir;
    const std::u16string mixed = u"标题 \"T恤\" 59.00 € (2) 长袖连衣裙 abcdefgh 中文";
    struct Case {
        const char* name;
        std::u16string text;
        std::string utf8;  // empty: as the sink writes it
    } cases[] = {
        {"nothing", u"", ""},
        {"ASCII, quotes kept single", u"a \"b\"", "a \"b\""},
        {"CJK and the euro", u"中€", "\xE4\xB8\xAD\xE2\x82\xAC"},
        {"a pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"lone surrogates at both ends", u"\xDE00" u"a\xD83D", "\xEF\xBF\xBD" "a\xEF\xBF\xBD"},
        {"longer than a step, mixed", mixed, ""},
    };
    for (const Case& c : cases) {
        const std::string utf8 = EncodingFileSink::Encoded(c.text, FileEncoding::Utf8);
        if (!c.utf8.empty()) {
            EXPECT_EQ(utf8, c.utf8) << c.name;
        }
        EXPECT_EQ(utf8, Written(dir, FileEncoding::Utf8, {PlainText(c.text)})) << c.name;
        EXPECT_EQ(EncodingFileSink::Encoded(c.text, FileEncoding::Utf8WithMark), utf8) << c.name;
        EXPECT_EQ(EncodingFileSink::Encoded(c.text, FileEncoding::Gbk), Written(dir, FileEncoding::Gbk, {PlainText(c.text)}))
            << c.name;
    }
}

// Texts and bytes longer than the buffer arrive whole and in order: no pair
// is cut between two buffers, no doubled quote lost at a buffer's end.
TEST(EncodingFileSink, LongPiecesCrossTheBuffersWhole) {
    TempDir dir;
    std::u16string pairs = u"x";
    for (int i = 0; i < 300001; ++i) pairs += u"\U0001F600";
    std::u16string quoted;
    std::string quotedBytes;
    for (int i = 0; i < 700000; ++i) {
        quoted += i % 997 == 0 ? u'"' : u'q';
        quotedBytes += i % 997 == 0 ? "\"\"" : "q";
    }
    const std::string big(EncodingFileSink::kBufferBytes * 5 / 2, 'b');
    const std::vector<Put> puts = {PlainText(pairs), RawBytes(big), QuotedText(quoted), PlainText(u"end")};

    const std::string utf8 = Written(dir, FileEncoding::Utf8, puts);
    const std::string expected = Text(pairs).ToUtf8() + big + quotedBytes + "end";
    EXPECT_EQ(utf8.size(), expected.size());
    EXPECT_TRUE(utf8 == expected);

    const std::string gbk = Written(dir, FileEncoding::Gbk, puts);
    const std::string expectedGbk = "x" + std::string(300001, '?') + big + quotedBytes + "end";
    EXPECT_EQ(gbk.size(), expectedGbk.size());
    EXPECT_TRUE(gbk == expectedGbk);
}

// A line filled in place at Room's answer; Room declines while a surrogate
// waits and for more than a buffer, and makes room by writing the buffer out.
TEST(EncodingFileSink, LinesFilledInPlace) {
    TempDir dir;
    const std::string path = dir.File("lines.txt");
    const std::string filler(EncodingFileSink::kBufferBytes - 5, 'f');
    const bool written = WriteEncodedFile(Text::FromUtf8(path), FileEncoding::Utf8, [&](EncodingFileSink& sink) {
        sink.PutBytes(reinterpret_cast<const uint8_t*>(filler.data()), filler.size());
        const std::u16string_view cell = u"中\"文";
        // More than the 5 bytes left: the buffer goes out first.
        uint8_t* out = sink.Room(sink.MostBytes(cell.size(), 2));
        ASSERT_NE(out, nullptr);
        *out++ = '[';
        out = sink.EncodeAt(cell, out, true);
        *out++ = ']';
        sink.Advance(out);
        EXPECT_EQ(sink.Room(EncodingFileSink::kBufferBytes + 1), nullptr);
        sink.PutText(u"\xD83D");
        EXPECT_EQ(sink.Room(4), nullptr);
        sink.PutText(u"\xDE00");
        ASSERT_NE(sink.Room(4), nullptr);
    });
    ASSERT_TRUE(written);
    EXPECT_EQ(ReadWholeFile(path), filler + "[\xE4\xB8\xAD\"\"\xE6\x96\x87]\xF0\x9F\x98\x80");
}

TEST(EncodingFileSink, ByteOrderMarkEncodingAndMissingFolders) {
    TempDir dir;
    struct Case {
        FileEncoding encoding;
        std::string expected;
    } cases[] = {
        {FileEncoding::Utf8WithMark, "\xEF\xBB\xBF" "a\xE4\xB8\xAD"},
        {FileEncoding::Utf8, "a\xE4\xB8\xAD"},
        {FileEncoding::Gbk, "a\xD6\xD0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = dir.File("new" + std::to_string(n) + "/sub/out.txt");
        ++n;
        ASSERT_TRUE(WriteEncodedFile(Text::FromUtf8(path), c.encoding, [](EncodingFileSink& sink) { sink.PutText(u"a中"); }));
        EXPECT_EQ(ReadWholeFile(path), c.expected) << path;
    }
}

// A write that fails, in the last buffer or in one written in the background
// while later text is still encoded, fails the file: the old one stays whole
// and no temporary file is left.
TEST(EncodingFileSink, FailedWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.File("x.csv");
    struct Case {
        size_t units;
        unsigned long long limitBytes;
    } cases[] = {{1000, 1024}, {1500000, 1536 * 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        ASSERT_TRUE(WriteWholeFile(path, "old, whole"));
        const std::u16string text(c.units, u'商');
        int calls = 0;
        {
            ScopedFileSizeLimit limit(c.limitBytes);
            ASSERT_TRUE(limit.Active());
            EXPECT_FALSE(WriteEncodedFile(Text::FromUtf8(path), FileEncoding::Utf8, [&](EncodingFileSink& sink) {
                ++calls;
                sink.PutText(text);
            }));
        }
        // Tried once more, as every user file write is.
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(ReadWholeFile(path), "old, whole");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 1);
    }
}
