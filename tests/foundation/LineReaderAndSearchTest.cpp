/*
 * Tests a line reader that splits a text on a chosen or detected separator, an indexed
 * case-folding search that keeps one position list per code unit, and a character buffer, along
 * with their copy, equality and stream forms. Two local builders write stream bytes by hand, so
 * each loader can be fed states that do not fit its text. A guarded read loop then checks that
 * even a refused or forged state reads to its end instead of looping. Whenever a field contradicts
 * the text, the loaders are expected to set status -3 and reset the object.
 */
#include "foundation/text/CenWuDouRuYiHangLei.h"
#include "foundation/text/CenWuKuaiSuXinZhaoWenBenLei.h"
#include "foundation/text/CenWuWenBenQuChanZiLei.h"

#include "platform/core/Streams.h"
#include "tests/support/common/ForgedStreams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Reads lines for as long as Position has not passed LastIndex, and the guard of 100 stops a
// reader that never advances from hanging the test.
std::vector<std::u16string> ReadAll(const Text& text, const Text& separator) {
    CenWuDouRuYiHangLei reader;
    reader.SourceText = text;
    reader.Begin(separator);
    std::vector<std::u16string> lines;
    Text line;
    for (int guard = 0; reader.Position <= reader.LastIndex && guard < 100; ++guard) {
        reader.ReadLine(line);
        lines.push_back(line.Str());
    }
    return lines;
}

}  // namespace

TEST(LineReader, ChoosesItsSeparator) {
    using Lines = std::vector<std::u16string>;
    // With an empty separator, or a given one that does not occur, CR is chosen over LF. A
    // separator at the very end gives no empty last line, but two in a row give an empty line
    // between them.
    struct Case { const char16_t *text, *separator; Lines lines; } cases[] = {
        {u"a\rb\nc", u"", {u"a", u"b\nc"}},            // CR wins over LF
        {u"a\nb\nc", u"\r\n", {u"a", u"b", u"c"}},     // "\r\n" absent: falls back
        {u"a\rb\nc", u"\r\n", {u"a", u"b\nc"}},        // ... to CR before LF
        {u"a\r\nb\nc", u"", {u"a", u"b\nc"}},
        {u"a\r\n", u"", {u"a"}},                       // no empty last line
        {u"a\r\n\r\nb", u"", {u"a", u"", u"b"}},
        {u"", u"", {}},
        {u"one line", u"", {u"one line"}},
        {u"k1,,k2", u",", {u"k1", u"", u"k2"}},
        {u"a<>b<>", u"<>", {u"a", u"b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadAll(c.text, c.separator), c.lines) << Text(c.text).ToUtf8();
}

TEST(LineReader, ReportsTheSeparatorAndStopsAtTheEnd) {
    CenWuDouRuYiHangLei reader;
    reader.SourceText = u"a;b|c";
    reader.Begin(u";");
    EXPECT_EQ(reader.Separator, Text(u";"));
    // LastIndex is the last position of the text: length 5 minus 1.
    EXPECT_EQ(reader.LastIndex, 4);
    Text line, found;
    reader.ReadLine(line, &found);
    EXPECT_EQ(line, Text(u"a"));
    EXPECT_EQ(found, Text(u";"));
    // LineEnd is the position of the separator that ended the line, 1 for the ';' after 'a'.
    EXPECT_EQ(reader.LineEnd, 1);
    reader.ReadLine(line, &found);
    // With no further ';', the rest of the text, '|' included, is one line and the found separator
    // comes back empty.
    EXPECT_EQ(line, Text(u"b|c"));
    EXPECT_TRUE(found.IsEmpty());
    // Once the last line is read, Position is past LastIndex and any further read gives an empty
    // line.
    EXPECT_GT(reader.Position, reader.LastIndex);
    reader.ReadLine(line, &found);
    EXPECT_TRUE(line.IsEmpty());
}

TEST(LineReader, ListModeTakesTheNearestSeparator) {
    CenWuDouRuYiHangLei reader;
    reader.SourceText = u"a;b|c;;d";
    reader.Begin(Text());
    // ListMode 1 makes ReadLine search SeparatorList instead of the single separator chosen by
    // Begin.
    reader.ListMode = 1;
    reader.SeparatorList.Add(u";;");
    reader.SeparatorList.Add(u"|");
    reader.SeparatorList.Add(u";");
    reader.SeparatorList.Add(u"");  // an empty separator never ends a line
    std::vector<std::u16string> lines, seps;
    Text line, found;
    while (reader.Position <= reader.LastIndex) {
        reader.ReadLine(line, &found);
        lines.push_back(line.Str());
        seps.push_back(found.Str());
    }
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"a", u"b", u"c", u"d"}));
    EXPECT_EQ(seps, (std::vector<std::u16string>{u";", u"|", u";;", u""}));  // ";;" listed before ";"
}

TEST(LineReader, ClassSupport) {
    CenWuDouRuYiHangLei a;
    a.SourceText = u"x\ny";
    a.Begin(Text());
    a.SeparatorList.Add(u"|");
    a.SpareText = u"spare";
    a.SetUserTag(7);

    std::unique_ptr<ObjectBase> copy(a.Clone());
    auto* b = KindCast<CenWuDouRuYiHangLei>(copy.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->SourceText, a.SourceText);
    EXPECT_EQ(b->SeparatorList, a.SeparatorList);
    EXPECT_EQ(b->UserTag(), 7);
    EXPECT_TRUE(a.Equals(a));
    EXPECT_FALSE(a.Equals(*b));  // the separator list compares by identity

    MemoryOutputStream out;
    a.Save(out);
    MemoryInputStream in(out.Block());
    CenWuDouRuYiHangLei loaded;
    loaded.Load(in);
    EXPECT_TRUE(in.Good());
    // Load consumes exactly the bytes Save wrote.
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(loaded.Position, a.Position);
    EXPECT_EQ(loaded.SourceText, a.SourceText);
    // Begin chose LF for 'x\ny', and that choice survives the round trip together with
    // SeparatorLength 1 and LastIndex 2.
    EXPECT_EQ(loaded.Separator, Text(u"\n"));
    EXPECT_EQ(loaded.LastIndex, 2);
    EXPECT_EQ(loaded.SeparatorLength, 1);
    EXPECT_EQ(loaded.SeparatorList, a.SeparatorList);
    EXPECT_EQ(loaded.SpareText, Text(u"spare"));

    // Dropping the last three bytes cuts into the final field, so Load ends with the short-read
    // status -3.
    ByteBlock cut = out.Block().Mid(0, out.Block().Size() - 3);
    MemoryInputStream shortIn(cut);
    CenWuDouRuYiHangLei partial;
    partial.Load(shortIn);
    EXPECT_EQ(shortIn.Status(), -3);

    a.Reset();
    EXPECT_TRUE(a.SourceText.IsEmpty());
    // Reset clears the user tag as well as the texts.
    EXPECT_EQ(a.UserTag(), 0);
}

TEST(IndexedSearch, FindsWithFoldedCase) {
    CenWuKuaiSuXinZhaoWenBenLei index;
    EXPECT_EQ(index.Find(u"a", 0), -1);  // never built
    index.Build(u"abcABC");
    EXPECT_EQ(index.FoldCase, 1);
    EXPECT_EQ(index.TextLength, 6);
    // Start 2 skips the match at 1 and finds the folded 'bc' at 4. A negative start acts as 0,
    // while a start past the end and an empty pattern both give -1.
    struct Case { const char16_t* pattern; int start; int expected; } cases[] = {
        {u"BC", 0, 1},
        {u"BC", 2, 4},
        {u"bc", 5, -1},
        {u"abcabc", 0, 0},
        {u"ca", 0, 2},
        {u"cb", 0, -1},
        {u"x", 0, -1},       // code unit that does not occur
        {u"abx", 0, -1},
        {u"", 0, -1},
        {u"a", -3, 0},
        {u"C", 99, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(index.Find(c.pattern, c.start), c.expected) << Text(c.pattern).ToUtf8();

    // Every position sits in exactly one list, the one of its folded code unit.
    index.Build(u"价格 Aa价");
    int total = 0;
    for (const IntArray& list : index.PositionLists) total += list.Count();
    EXPECT_EQ(total, 6);
    EXPECT_EQ(index.PositionLists.size(), 5u);  // placeholder + 价 格 space a
    // Slots are looked up by the folded unit: the list for 'a' holds positions 3 and 4 from 'A'
    // and 'a', while 'A' itself maps to slot 0, the placeholder.
    EXPECT_EQ(index.PositionLists[static_cast<size_t>(index.Slot(u'a'))], (IntArray{3, 4}));
    EXPECT_EQ(index.Slot(u'A'), 0);
    // Position 3 fails because another 'a' follows it, and position 4 is followed by 价, so the
    // match is at 4.
    EXPECT_EQ(index.Find(u"a价", 0), 4);
}

TEST(IndexedSearch, ReplaceAllIndexedAndDoubleQuotes) {
    // Matches are replaced left to right without overlap, so 'aaa' with 'aa' gives 'ba'. Matching
    // folds case, so 'AaA' becomes 'xxx', and an empty search text changes nothing.
    struct Case { const char16_t *text, *search, *replacement, *expected; } cases[] = {
        {u"AaA", u"a", u"x", u"xxx"},
        {u"aaa", u"aa", u"b", u"ba"},
        {u"aXbxc", u"X", u"", u"abc"},
        {u"abc", u"", u"z", u"abc"},
        {u"abc", u"d", u"z", u"abc"},
        {u"", u"a", u"z", u""},
        {u"单价：单价", u"单价", u"价格", u"价格：价格"},
    };
    for (const auto& c : cases) {
        Text t = c.text;
        ReplaceAllIndexed(t, c.search, c.replacement);
        EXPECT_EQ(t.ToUtf8(), Text(c.expected).ToUtf8()) << Text(c.text).ToUtf8();
    }

    Text cell = u"say \"hi\"";
    Text quoted = DoubleQuotes(cell);
    EXPECT_EQ(quoted, Text(u"say \"\"hi\"\""));
    // DoubleQuotes rewrites its argument in place as well as returning the result.
    EXPECT_EQ(cell, quoted);
    // The plain scan gives what the indexed replace gives.
    for (const char16_t* s : {u"\"", u"\"\"x\"", u"no quotes", u""}) {
        Text a = s, b = s;
        ReplaceAllIndexed(a, u"\"", u"\"\"");
        EXPECT_EQ(DoubleQuotes(b), a);
    }
}

TEST(IndexedSearch, StreamsTheSlotTableRaw) {
    CenWuKuaiSuXinZhaoWenBenLei index;
    index.Build(u"abA");
    MemoryOutputStream out;
    index.Save(out);
    // Two header fields, then a slot table of 65536 four-byte entries, then the list count and
    // each list as a count and its positions: the placeholder empty, 'a' with 0 and 2, 'b' with 1.
    EXPECT_EQ(out.Block().Size(), 4 + 4 + 262144 + 4 + 4 + (4 + 8) + (4 + 4));
    MemoryInputStream in(out.Block());
    CenWuKuaiSuXinZhaoWenBenLei loaded;
    loaded.Load(in);
    EXPECT_TRUE(in.Good());
    // 'BA' folds to 'ba' and is found at 1 in the loaded index.
    EXPECT_EQ(loaded.Find(u"BA", 0), 1);
    // Equality holds only for the same object, not for an equal copy.
    EXPECT_FALSE(loaded.Equals(index));
    EXPECT_TRUE(index.Equals(index));

    // A table naming lists the stream does not hold is a damaged stream.
    ByteBlock cut = out.Block().Mid(0, 8 + 262144);
    cut.Append("\x01\x00\x00\x00\x00\x00\x00\x00", 8);
    MemoryInputStream bad(cut);
    CenWuKuaiSuXinZhaoWenBenLei broken;
    broken.Load(bad);
    EXPECT_EQ(bad.Status(), -3);
    // The refused load leaves an empty index, so Find finds nothing.
    EXPECT_EQ(broken.Find(u"a", 0), -1);
}

TEST(TextBuffer, SetTextAndStreamOrder) {
    CenWuWenBenQuChanZiLei buffer;
    buffer.SetText(u"ab中");
    // Length counts UTF-16 code units, and '中' is one of them.
    EXPECT_EQ(buffer.Length, 3);
    EXPECT_EQ(buffer.Characters, (CharArray{u'a', u'b', u'中'}));
    buffer.SetText(Text());
    EXPECT_EQ(buffer.Length, 0);
    EXPECT_TRUE(buffer.Characters.IsEmpty());

    buffer.SetText(u"xy");
    MemoryOutputStream out;
    buffer.Save(out);
    // Save writes the character count, then each character as two bytes, then the Length field.
    const uint8_t expected[] = {2, 0, 0, 0, 'x', 0, 'y', 0, 2, 0, 0, 0};
    ASSERT_EQ(out.Block().Size(), 12);
    EXPECT_EQ(0, memcmp(out.Block().Data(), expected, 12));
    MemoryInputStream in(out.Block());
    CenWuWenBenQuChanZiLei loaded;
    loaded.Load(in);
    EXPECT_EQ(loaded.Characters, buffer.Characters);
    EXPECT_EQ(loaded.Length, 2);
    // Equality holds only for the same object, even when the loaded fields match.
    EXPECT_FALSE(loaded.Equals(buffer));
}

namespace {

// The line reader's stream form with its scalar fields chosen by the test.
ByteBlock LineReaderStream(int32_t position, const Text& text, const Text& separator, int32_t lastIndex,
                           int32_t separatorLength) {
    // The order must match what Load reads, and every field after the separator length is fixed at
    // zero or empty.
    MemoryOutputStream out;
    out.WriteInt32(position);
    out.WriteText(text);
    out.WriteText(separator);
    out.WriteInt32(lastIndex);
    out.WriteInt32(separatorLength);
    out.WriteInt32(0);  // separator list
    out.WriteInt32(0);  // list mode
    out.WriteInt32(0);  // line end
    out.WriteInt32(0);  // last match
    out.WriteText(Text());
    return out.Block();
}

// Reads lines the documented way; false when the loop does not end within a
// line per code unit (plus one).
bool ReadsToTheEnd(CenWuDouRuYiHangLei& reader) {
    Text line;
    // The bound is one read per code unit plus one, so a state that never moves Position past
    // LastIndex uses it up and returns false.
    for (int guard = 0; guard <= reader.SourceText.Length() + 1; ++guard) {
        if (reader.Position > reader.LastIndex) return true;
        reader.ReadLine(line);
    }
    return false;
}

}  // namespace

TEST(LineReader, RefusesLoadedStatesThatDoNotFitTheText) {
    struct Case {
        const char* what;
        int32_t position, lastIndex, separatorLength;
        bool good;
    };
    // The text 'ab\ncd' has length 5, so a good state has LastIndex 4 and separator length 1.
    // Position 6, just past the end, is accepted. Position 1000 or a negative position is refused,
    // as is a LastIndex beyond 4 or below -1, or a separator length of 0, -1, 2 or INT_MAX.
    const Case cases[] = {
        {"as saved after Begin", 0, 4, 1, true},
        {"at the end", 6, 4, 1, true},
        {"position INT_MIN", INT32_MIN, 4, 1, false},
        {"negative position", -1, 4, 1, false},
        {"position far past the text", 1000, 4, 1, false},
        {"separator length INT_MAX", 0, 4, INT32_MAX, false},
        {"separator length 0", 0, 4, 0, false},
        {"separator length -1", 0, 4, -1, false},
        {"separator longer than any", 0, 4, 2, false},
        {"last index beyond the text", 0, 5, 1, false},
        {"last index INT_MAX", 0, INT32_MAX, 1, false},
        {"last index below -1", 0, -2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteBlock bytes = LineReaderStream(c.position, u"ab\ncd", u"\n", c.lastIndex, c.separatorLength);
        MemoryInputStream in(bytes);
        CenWuDouRuYiHangLei reader;
        reader.Load(in);
        if (c.good) {
            EXPECT_TRUE(in.Good());
            EXPECT_TRUE(ReadsToTheEnd(reader));
        } else {
            EXPECT_EQ(in.Status(), -3);
            EXPECT_TRUE(reader.SourceText.IsEmpty());  // reset
            EXPECT_EQ(reader.Position, 0);
            // A reset reader has LastIndex -1, so the read loop ends at once.
            EXPECT_EQ(reader.LastIndex, -1);
            EXPECT_TRUE(ReadsToTheEnd(reader));
        }
    }

    // A reader that was never begun streams and loads as it is, and reads nothing.
    CenWuDouRuYiHangLei fresh;
    MemoryOutputStream out;
    fresh.Save(out);
    MemoryInputStream in(out.Block());
    CenWuDouRuYiHangLei loaded;
    loaded.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_TRUE(ReadsToTheEnd(loaded));
}

TEST(LineReader, ForgedStreamsLoadOrAreRefused) {
    CenWuDouRuYiHangLei sample;
    sample.SourceText = u"a\r\nbc|d";
    sample.Begin(Text());
    sample.SeparatorList.Add(u"|");
    Text line;
    sample.ReadLine(line);
    // The callback gets each object loaded from a forged stream together with its status. After
    // the shared checks, it must read to its end as loaded, and again from position 0 in list
    // mode.
    LoadForgedStreams(sample, [](ObjectBase& object, int status) {
        CheckLoadedObject(object, status);
        auto& reader = static_cast<CenWuDouRuYiHangLei&>(object);
        EXPECT_TRUE(ReadsToTheEnd(reader));
        reader.ListMode = 1;
        reader.Position = 0;
        EXPECT_TRUE(ReadsToTheEnd(reader));
    });
}

namespace {

// An indexed search stream over a text of the given length holding one list
// (slot of 'a' = 1) with the given positions.
ByteBlock IndexStream(int32_t textLength, const std::vector<int32_t>& positions, int32_t slotOfA = 1,
                      int32_t listCount = 2) {
    MemoryOutputStream out;
    out.WriteInt32(textLength);
    out.WriteInt32(1);
    // Every slot other than that of 'a' stays 0, which points at the placeholder list.
    std::vector<int32_t> slots(CenWuKuaiSuXinZhaoWenBenLei::kSlotCount, 0);
    slots[u'a'] = slotOfA;
    out.WriteBytes(slots.data(), static_cast<int>(slots.size() * 4));
    out.WriteInt32(listCount);
    out.WriteInt32(0);  // list 0: the placeholder
    // Each list after the placeholder gets the same positions, so a large listCount repeats them.
    for (int32_t k = 1; k < listCount; ++k) {
        out.WriteInt32(static_cast<int32_t>(positions.size()));
        for (int32_t p : positions) out.WriteInt32(p);
    }
    return out.Block();
}

}  // namespace

TEST(IndexedSearch, RefusesLoadedListsThatDoNotFitTheText) {
    struct Case {
        const char* what;
        int32_t textLength;
        std::vector<int32_t> positions;
        int32_t slotOfA, listCount;
        bool good;
    };
    // Positions in a list must be ascending, distinct and within 0 to textLength minus 1. A slot
    // must name a list that exists, and there can be no more lists than slots.
    const Case cases[] = {
        {"as built over \"a_a\"", 3, {0, 2}, 1, 2, true},
        {"position INT_MAX", 3, {0, INT32_MAX}, 1, 2, false},
        {"position at the text length", 3, {0, 3}, 1, 2, false},
        {"negative position", 3, {-1, 2}, 1, 2, false},
        {"descending", 3, {2, 0}, 1, 2, false},
        {"repeated", 3, {2, 2}, 1, 2, false},
        {"negative text length", -1, {}, 1, 2, false},
        {"slot past the lists", 3, {0, 2}, 2, 2, false},
        {"negative slot", 3, {0, 2}, -1, 2, false},
        {"more lists than code units", 3, {}, 1, CenWuKuaiSuXinZhaoWenBenLei::kSlotCount + 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteBlock bytes = IndexStream(c.textLength, c.positions, c.slotOfA, c.listCount);
        MemoryInputStream in(bytes);
        CenWuKuaiSuXinZhaoWenBenLei index;
        index.Load(in);
        if (c.good) {
            EXPECT_TRUE(in.Good());
            // In the good case, 'a' searched from 1 is found at 2.
            EXPECT_EQ(index.Find(u"a", 1), 2);
        } else {
            EXPECT_EQ(in.Status(), -3);
            EXPECT_TRUE(index.PositionLists.empty());  // reset
            EXPECT_EQ(index.TextLength, 0);
        }
        // 'aa' never matches, because no two stored positions are adjacent, and a refused index
        // finds nothing at all.
        EXPECT_EQ(index.Find(u"aa", 0), -1);
    }

    // A text length near the limit with a long pattern cannot overflow the search.
    ByteBlock bytes = IndexStream(INT32_MAX, {INT32_MAX - 2, INT32_MAX - 1});
    MemoryInputStream in(bytes);
    CenWuKuaiSuXinZhaoWenBenLei index;
    index.Load(in);
    EXPECT_TRUE(in.Good());
    // Positions INT32_MAX - 2 and INT32_MAX - 1 are adjacent, so 'aa' matches at the first. 'aaa'
    // would need a third unit at INT32_MAX, past the last code unit.
    EXPECT_EQ(index.Find(u"aa", 0), INT32_MAX - 2);
    EXPECT_EQ(index.Find(u"aaa", 0), -1);
}

TEST(IndexedSearch, ForgedStreamsLoadOrAreRefused) {
    CenWuKuaiSuXinZhaoWenBenLei sample;
    sample.Build(u"abAb");
    // The fields before and after the slot table, and the slots of the letters used.
    std::vector<int> offsets;
    for (int i = 0; i < 8; ++i) offsets.push_back(i);
    for (char16_t c : {u'a', u'b', u'c'})
        for (int i = 0; i < 4; ++i) offsets.push_back(8 + c * 4 + i);
    // After the slot table come the list count, three list counts, and two positions each for 'a'
    // and 'b' of 'abAb'.
    for (int i = 8 + 262144; i < 8 + 262144 + 4 + 3 * 4 + 2 * 4 + 2 * 4; ++i) offsets.push_back(i);
    LoadForgedStreams(
        sample,
        [](ObjectBase& object, int status) {
            CheckLoadedObject(object, status);
            auto& index = static_cast<CenWuKuaiSuXinZhaoWenBenLei&>(object);
            // Whatever was loaded, Find must return -1 or a position inside TextLength.
            for (const char16_t* pattern : {u"a", u"ab", u"bab", u"abab"}) {
                int at = index.Find(pattern, 0);
                EXPECT_GE(at, -1);
                EXPECT_LT(at, index.TextLength);
            }
        },
        offsets);
}
