/*
 * Tests the text-file helpers. WriteTextFile converts text to a named charset, optionally with a
 * byte-order mark, creates missing folders and writes the normalised charset name back.
 * ReadTextFile and ReadTextFileAsText either take the named charset or detect one, report whether
 * a mark was found and can hand back the raw file bytes. When no path is given, the bytes passed
 * in are converted.
 */
#include "foundation/files/TextFiles.h"

#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

namespace {

Text PathIn(const TempDir& dir, const std::string& name) { return Text::FromUtf8(dir.File(name)); }

}  // namespace

// The charset argument is in and out: "UTF8" comes back "UTF-8" and "ANSI" comes back "GBK". For
// the ANSI and big5 cases the expected bytes hold no mark even though withBom is true.
TEST(WriteTextFile, CharsetAndByteOrderMark) {
    TempDir dir;
    struct Case {
        const char16_t* charset;
        bool withBom;
        std::string expected;
        const char16_t* charsetAfter;
    } cases[] = {
        {u"UTF8", true, "\xEF\xBB\xBF" "a\xE4\xB8\xAD", u"UTF-8"},
        {u"UTF-8", false, "a\xE4\xB8\xAD", u"UTF-8"},
        {u"UTF-16BE", true, std::string("\xFE\xFF\0a\x4E\x2D", 6), u"UTF-16BE"},
        {u"utf-16", true, std::string("\xFF\xFE" "a\0\x2D\x4E", 6), u"utf-16"},
        {u"UTF-16LE", false, std::string("a\0\x2D\x4E", 4), u"UTF-16LE"},
        {u"ANSI", true, "a\xD6\xD0", u"GBK"},
        {u"big5", true, "a\xA4\xA4", u"big5"},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::string file = dir.File("out" + std::to_string(n++) + ".txt");
        Text charset = c.charset;
        ASSERT_TRUE(WriteTextFile(u"a中", Text::FromUtf8(file), charset, c.withBom, Text())) << file;
        EXPECT_EQ(ReadWholeFile(file), c.expected) << Text(c.charset).ToUtf8();
        EXPECT_EQ(charset, Text(c.charsetAfter));
    }
}

TEST(WriteTextFile, UnknownCharsetFailsAndKeepsTheOldFile) {
    TempDir dir;
    ASSERT_TRUE(WriteWholeFile(dir.File("keep.csv"), "old rows"));
    Text charset = u"x-no-such-charset";
    // An unknown charset fails before the file is touched, so the earlier contents remain.
    EXPECT_FALSE(WriteTextFile(u"new rows", PathIn(dir, "keep.csv"), charset, false, Text()));
    EXPECT_EQ(ReadWholeFile(dir.File("keep.csv")), "old rows");

    // The empty text converts to nothing in any charset and is written as such; so
    // does a text cut at its first U+0000 in a known charset.
    Text utf8 = u"UTF-8";
    EXPECT_TRUE(WriteTextFile(Text(), PathIn(dir, "keep.csv"), utf8, false, Text()));
    EXPECT_EQ(ReadWholeFile(dir.File("keep.csv")), "");
    ASSERT_TRUE(WriteWholeFile(dir.File("zero.csv"), "old"));
    // The text holds five code units, but conversion stops at the U+0000, so only the mark reaches
    // the file.
    EXPECT_TRUE(WriteTextFile(Text(u"\0rest", 5), PathIn(dir, "zero.csv"), utf8, true, Text()));
    EXPECT_EQ(ReadWholeFile(dir.File("zero.csv")), "\xEF\xBB\xBF");
}

TEST(WriteTextFile, CreatesMissingFoldersAndFailsOnAFolderInTheWay) {
    TempDir dir;
    Text charset = u"UTF-8";
    EXPECT_TRUE(WriteTextFile(u"x", PathIn(dir, "a/b/c.txt"), charset, false, Text()));
    EXPECT_EQ(ReadWholeFile(dir.File("a/b/c.txt")), "x");
    // The path now names an existing folder, so the write fails.
    EXPECT_FALSE(WriteTextFile(u"x", PathIn(dir, "a/b"), charset, false, Text()));
}

// A mark counts only when all of its bytes are present: the files starting with just its first two
// bytes decode those bytes as an ordinary character, and no mark is reported. A missing file
// yields empty text with GBK.
TEST(ReadTextFile, DetectsOrTakesTheNamedCharset) {
    TempDir dir;
    ASSERT_TRUE(WriteWholeFile(dir.File("bom8.txt"), "\xEF\xBB\xBF" "a\xE4\xB8\xAD"));
    ASSERT_TRUE(WriteWholeFile(dir.File("gbk.txt"), "a\xD6\xD0"));
    ASSERT_TRUE(WriteWholeFile(dir.File("be.txt"), std::string("\xFE\xFF\0a", 4)));
    // U+FEC0 and U+FEFE as UTF-8 begin with the mark's first two bytes.
    ASSERT_TRUE(WriteWholeFile(dir.File("fec0.txt"), "\xEF\xBB\x80" "a\xE4\xB8\xAD"));
    ASSERT_TRUE(WriteWholeFile(dir.File("fefe.txt"), "\xEF\xBB\xBE" "a\xE4\xB8\xAD"));
    struct Case {
        const char* file;
        const char16_t* charset;
        const char16_t* ansi;
        const char16_t* expected;
        const char16_t* charsetAfter;
        bool bomFound;
    } cases[] = {
        {"bom8.txt", u"", u"", u"a中", u"UTF-8", true},
        {"bom8.txt", u"utf-8", u"", u"a中", u"UTF-8", true},
        // "UTF8" is normalised only when converting: the mark is not seen and stays.
        {"bom8.txt", u"UTF8", u"", u"\uFEFFa中", u"UTF-8", false},
        {"gbk.txt", u"", u"", u"a中", u"GBK", false},
        {"gbk.txt", u"", u"系统默认", u"a中", u"GBK", false},
        {"gbk.txt", u"ANSI", u"默认", u"a中", u"GBK", false},
        {"be.txt", u"", u"", u"a", u"UTF-16BE", true},
        {"fec0.txt", u"", u"", u"\uFEC0a中", u"UTF-8", false},
        {"fec0.txt", u"utf-8", u"", u"\uFEC0a中", u"UTF-8", false},
        {"fefe.txt", u"", u"", u"\uFEFEa中", u"UTF-8", false},
        {"fefe.txt", u"UTF-8", u"", u"\uFEFEa中", u"UTF-8", false},
        {"missing.txt", u"", u"", u"", u"GBK", false},
    };
    for (const auto& c : cases) {
        Text charset = c.charset;
        // Starts at the opposite of the expected value so the call must set it.
        bool bomFound = !c.bomFound;
        Text got = ReadTextFileAsText(PathIn(dir, c.file), charset, bomFound, c.ansi);
        EXPECT_EQ(got, Text(c.expected)) << c.file << " " << Text(c.charset).ToUtf8();
        // Compared in upper case, so only the charset's name matters, not its case.
        EXPECT_EQ(charset.ToUpperAscii(), Text(c.charsetAfter)) << c.file;
        EXPECT_EQ(bomFound, c.bomFound) << c.file;
    }
}

TEST(ReadTextFile, HandsBackTheRawBytes) {
    TempDir dir;
    ASSERT_TRUE(WriteWholeFile(dir.File("gbk.txt"), "a\xD6\xD0"));
    ByteBlock bytes, raw;
    Text charset;
    bool bomFound = true;
    // The converted text goes into bytes, and the file as read goes into raw because a pointer is
    // given.
    ReadTextFile(bytes, PathIn(dir, "gbk.txt"), charset, bomFound, &raw, Text());
    EXPECT_EQ(std::string(raw.View()), "a\xD6\xD0");
    EXPECT_EQ(Text::FromBytes(bytes), Text(u"a中"));

    // With no path the given bytes are converted.
    ByteBlock given(std::string_view("\xEF\xBB\xBFok"));
    Text none;
    // With an empty path the given block is converted in place: the mark is stripped and reported.
    ReadTextFile(given, Text(), none, bomFound, nullptr, Text());
    EXPECT_EQ(Text::FromBytes(given), Text(u"ok"));
    EXPECT_TRUE(bomFound);
}
