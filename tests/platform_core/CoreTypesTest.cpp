/*
 * These tests pin down the plain value types: Text search, ASCII-only case rules, splitting, UTF-8
 * both ways and hex digits. They also cover little-endian ByteBlock access, TextOrderedSet
 * ordering, EventConnection with a dead owner, BlockHash and cloning ObjectArray copies. Each test
 * stands alone.
 */
#include "platform/core/Arrays.h"
#include "platform/core/ByteBlock.h"
#include "platform/core/EventConnection.h"
#include "platform/core/Maps.h"
#include "platform/core/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

TEST(Text, SearchesReturnMinusOneWhenAbsent) {
    Text t(u"Price 价格 price");
    struct Case { const char16_t* needle; int from; bool noCase; int expected; } cases[] = {
        {u"price", 0, false, 9},
        {u"price", 0, true, 0},
        {u"PRICE", 1, true, 9},
        {u"价格", 0, false, 6},
        {u"absent", 0, true, -1},
        {u"price", 10, false, -1},
        {u"", 3, false, 3},
        {u"e", -5, false, 4},
    };
    // Indices in "Price 价格 price" are P=0, 价=6 and the lowercase p=9. An empty needle returns the
    // start index, 3. A start of -5 searches from 0, so the first 'e' is found at 4.
    for (const auto& c : cases)
        EXPECT_EQ(t.Find(c.needle, c.from, c.noCase), c.expected) << Text(c.needle).ToUtf8();
    // Searching backwards without case from -1 still gives the later match at 9, not the
    // capitalized one at 0.
    EXPECT_EQ(t.FindLast(u"price", -1, true), 9);
    EXPECT_EQ(t.FindChar(u'x'), -1);
    EXPECT_EQ(Text().Find(u"a"), -1);
}

TEST(Text, CaseChangesTouchAsciiOnly) {
    // Only the ASCII letters change. Ä, ä and the fullwidth ｚ stay as they are.
    Text t(u"aZ Ää ｚ");
    EXPECT_EQ(t.ToUpperAscii(), Text(u"AZ Ää ｚ"));
    EXPECT_EQ(t.ToLowerAscii(), Text(u"az Ää ｚ"));
    EXPECT_TRUE(Text(u"ÄB").EqualsNoCase(u"Äb"));
    // EqualsNoCase folds ASCII only, so Ä and ä count as different.
    EXPECT_FALSE(Text(u"Ä").EqualsNoCase(u"ä"));
}

TEST(Text, SplitTrimAndUtf8) {
    // The result shows the pieces trimmed (" a " gives "a") and the empty middle piece kept, so
    // there are three parts.
    TextArray parts = Text(u" a ,, b ").Split(u",", true, false);
    ASSERT_EQ(parts.Count(), 3);
    EXPECT_EQ(parts[0], Text(u"a"));
    EXPECT_EQ(parts[1], Text(u""));
    // Each of \r and \n splits on its own, so "a\r\nb" gives "a", "", "b".
    EXPECT_EQ(Text(u"a\r\nb").SplitByChars(u"\r\n").Count(), 3);
    // With both flags set, the spaces are trimmed and the empty piece between the two commas is
    // dropped.
    EXPECT_EQ(Text(u"1, 2,,3").SplitByChars(u",", true, true).Join(u"|"), Text(u"1|2|3"));
    EXPECT_EQ(Text(u"x").Mid(5), Text());
    // A negative start is clamped to 0 and the count of 2 is kept.
    EXPECT_EQ(Text(u"abc").Mid(-2, 2), Text(u"ab"));
    Text round = Text::FromUtf8(Text(u"鹭禾😀").ToUtf8());
    EXPECT_EQ(round, Text(u"鹭禾😀"));
    // The invalid byte 0xFF decodes to one U+FFFD, and its neighbours stay intact.
    EXPECT_EQ(Text::FromUtf8("a\xFF" "b"), Text(u"a\uFFFDb"));
}

TEST(Text, HexDigitValues) {
    const std::pair<char16_t, int> cases[] = {{u'0', 0},  {u'9', 9},  {u'a', 10}, {u'F', 15}, {u'f', 15},
                                               {u'g', -1}, {u'G', -1}, {u'/', -1}, {u':', -1}, {u'Ａ', -1}};
    // Only ASCII hex digits count. The characters just past each range ('/', ':', 'g', 'G') and
    // the fullwidth Ａ give -1.
    for (const auto& [c, v] : cases) EXPECT_EQ(HexDigitValue(c), v) << int(c);
}

TEST(Text, Utf8EncodingAcrossAsciiRuns) {
    const std::string longAscii = "0123456789abcdefghijklmnopqrstuv";  // two full runs
    struct Case {
        std::u16string text;
        std::string utf8;
    } cases[] = {
        {u"", ""},
        {u"a", "a"},
        {u"0123456789abcdefghijklmnopqrstuv", longAscii},
        {u"0123456789abcdefghijklmnopqrstuv鹭x", longAscii + "\xE9\xB9\xADx"},
        {u"é0123456789abcdefghijklmnopqrstuv", "\xC3\xA9" + longAscii},
        {u"\u007F\u0080\u07FF\u0800\uFFFF", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {u"😀", "\xF0\x9F\x98\x80"},
        {std::u16string(u"a") + char16_t(0xD800) + u"b", "a\xEF\xBF\xBD" "b"},  // lone high surrogate
        {std::u16string(u"a") + char16_t(0xDC00), "a\xEF\xBF\xBD"},           // lone low surrogate
        {std::u16string(1, char16_t(0xD83D)), "\xEF\xBF\xBD"},                   // high surrogate at the end
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    };
    // The Text path and the ByteBlock path must give the same bytes. An unpaired surrogate,
    // wherever it sits, becomes EF BF BD, and an embedded NUL is kept.
    for (const Case& c : cases) {
        EXPECT_EQ(Text(c.text).ToUtf8(), c.utf8);
        EXPECT_EQ(ByteBlock::FromTextUtf8(Text(c.text)).View(), c.utf8);
    }
}

// ASCII is widened in blocks of 16 and 32 bytes and runs of three-byte
// characters in a loop of their own: every piece must decode the same at any
// place against those blocks, at the end of the input too.
TEST(Text, Utf8DecodingAtEveryPlaceOfTheAsciiBlocks) {
    const struct Piece {
        const char* name;
        std::string bytes;
        std::u16string text;
    } pieces[] = {
        {"two bytes", "\xC3\xA9", u"é"},
        {"a run of three-byte characters", "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD", u"中文中"},
        {"four bytes", "\xF0\x9F\x98\x80", u"😀"},
        {"overlong three bytes", "\xE0\x80\x80", u"\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
        {"overlong inside a run", "\xE4\xB8\xAD\xE0\x80\x80\xE6\x96\x87", u"中\uFFFD文"},
        {"cut three bytes", "\xE4\xB8", u"\uFFFD\uFFFD"},
        {"cut three bytes after a run", "\xE4\xB8\xAD\xE4\xB8", u"中\uFFFD\uFFFD"},
        {"lone trail byte", "\x80", u"\uFFFD"},
        {"byte that starts nothing", "\xFF\xC0\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
    };
    for (const Piece& piece : pieces) {
        // Shifting the piece by 0..70 leading bytes moves it across more than two 32-byte blocks.
        // An `after` of 0 puts it at the very end of the input.
        for (size_t before = 0; before <= 70; ++before) {
            for (size_t after : {0, 1, 15, 16, 33}) {
                const std::string bytes = std::string(before, 'a') + piece.bytes + std::string(after, 'z');
                const std::u16string text = std::u16string(before, u'a') + piece.text + std::u16string(after, u'z');
                ASSERT_EQ(Text::FromUtf8(bytes).Str(), text) << piece.name << ", " << before << " before, " << after
                                                             << " after";
            }
        }
    }
}

TEST(ByteBlock, LittleEndian32RoundTrip) {
    ByteBlock b;
    for (uint32_t v : {0u, 0x12345678u, 0xFFFFFFFFu}) b.AppendLe32(v);
    ASSERT_EQ(b.Size(), 12);
    // Bytes 4..7 hold 0x12345678 with its lowest byte first.
    EXPECT_EQ(b.At(4), 0x78);
    EXPECT_EQ(b.At(7), 0x12);
    EXPECT_EQ(ReadLe32(b.Data()), 0);
    EXPECT_EQ(ReadLe32(b.Data() + 4), 0x12345678);
    // ReadLe32 returns a signed value, so 0xFFFFFFFF reads as -1.
    EXPECT_EQ(ReadLe32(b.Data() + 8), -1);
}

TEST(TextOrderedSet, KeepsInsertionOrder) {
    TextOrderedSet s;
    // The second "a" is a duplicate and is ignored, which leaves three entries.
    for (const char16_t* t : {u"c", u"a", u"b", u"a"}) s.Add(t);
    ASSERT_EQ(s.Count(), 3);
    EXPECT_EQ(s.At(0), Text(u"c"));
    EXPECT_EQ(s.At(2), Text(u"b"));
    EXPECT_TRUE(s.Remove(u"c"));
    EXPECT_EQ(s.IndexOf(u"b"), 1);
    // Re-adding a removed entry puts it at the end, not back in its old place.
    EXPECT_TRUE(s.Add(u"c"));
    EXPECT_EQ(s.At(2), Text(u"c"));
}

TEST(EventConnection, UnboundFiresNothingAndDeadOwnerIsSkipped) {
    EventConnection e;
    // An unbound connection calls nothing and returns the default passed in.
    EXPECT_EQ(e.Fire(nullptr, 17), 17);

    int calls = 0;
    auto owner = std::make_unique<Liveness>();
    // The handler adds user 2 plus Arg1 1, giving calls 3, and returns 5. Binding the owner's
    // token ties the handler's life to that owner.
    e.Bind([&](ObjectBase*, intptr_t user, EventArgs& a) { calls += static_cast<int>(user + a.Arg1); return 5; },
           2, owner->GetToken());
    EventArgs args;
    args.Arg1 = 1;
    EXPECT_EQ(e.Fire(nullptr, args), 5);
    EXPECT_EQ(calls, 3);
    owner.reset();
    // Once the owner is destroyed the handler is skipped, and the default -1 comes back.
    EXPECT_EQ(e.Fire(nullptr, args, -1), -1);
    EXPECT_EQ(calls, 3);
}

TEST(BlockHash, FixedBlocks) {
    EXPECT_EQ(BlockHash(ByteBlock()), 0);
    // h = 1, then 1*5 + 'a'
    EXPECT_EQ(BlockHash(ByteBlock(std::string_view("a"))), 5 + 97);
    // h = 4, then 4*5 + 0x64636261
    EXPECT_EQ(BlockHash(ByteBlock(std::string_view("abcd"))), 20 + 0x64636261);
    // Wrap-around and bit 31 cleared: 5 bytes FF.
    uint32_t h = 5;
    // Following the abcd case, the first four FF bytes go in as one word, then the fifth goes in
    // alone.
    h = h * 5 + 0xFFFFFFFFu;
    h = h * 5 + 0xFFu;
    EXPECT_EQ(BlockHash(ByteBlock(std::string_view("\xFF\xFF\xFF\xFF\xFF"))), static_cast<int>(h & 0x7FFFFFFF));
}

TEST(ObjectArray, CopiesCloneElements) {
    ObjectArray a;
    a.Add(new ObjectBase());
    a.Add(nullptr);
    ObjectArray b = a;
    ASSERT_EQ(b.Count(), 2);
    // Copying clones each element into a new object, so the pointers differ, while a null slot
    // stays null.
    EXPECT_NE(b.Get(0), a.Get(0));
    EXPECT_EQ(b.Get(1), nullptr);
}
