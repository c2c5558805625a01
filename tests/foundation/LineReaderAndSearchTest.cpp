#include "foundation/CenWuDouRuYiHangLei.h"
#include "foundation/CenWuKuaiSuXinZhaoWenBenLei.h"
#include "foundation/CenWuWenBenQuChanZiLei.h"

#include "platform/core/Streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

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
    EXPECT_EQ(reader.LastIndex, 4);
    Text line, found;
    reader.ReadLine(line, &found);
    EXPECT_EQ(line, Text(u"a"));
    EXPECT_EQ(found, Text(u";"));
    EXPECT_EQ(reader.LineEnd, 1);
    reader.ReadLine(line, &found);
    EXPECT_EQ(line, Text(u"b|c"));
    EXPECT_TRUE(found.IsEmpty());
    EXPECT_GT(reader.Position, reader.LastIndex);
    reader.ReadLine(line, &found);
    EXPECT_TRUE(line.IsEmpty());
}

TEST(LineReader, ListModeTakesTheNearestSeparator) {
    CenWuDouRuYiHangLei reader;
    reader.SourceText = u"a;b|c;;d";
    reader.Begin(Text());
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
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(loaded.Position, a.Position);
    EXPECT_EQ(loaded.SourceText, a.SourceText);
    EXPECT_EQ(loaded.Separator, Text(u"\n"));
    EXPECT_EQ(loaded.LastIndex, 2);
    EXPECT_EQ(loaded.SeparatorLength, 1);
    EXPECT_EQ(loaded.SeparatorList, a.SeparatorList);
    EXPECT_EQ(loaded.SpareText, Text(u"spare"));

    ByteBlock cut = out.Block().Mid(0, out.Block().Size() - 3);
    MemoryInputStream shortIn(cut);
    CenWuDouRuYiHangLei partial;
    partial.Load(shortIn);
    EXPECT_EQ(shortIn.Status(), -3);

    a.Reset();
    EXPECT_TRUE(a.SourceText.IsEmpty());
    EXPECT_EQ(a.UserTag(), 0);
}

TEST(IndexedSearch, FindsWithFoldedCase) {
    CenWuKuaiSuXinZhaoWenBenLei index;
    EXPECT_EQ(index.Find(u"a", 0), -1);  // never built
    index.Build(u"abcABC");
    EXPECT_EQ(index.FoldCase, 1);
    EXPECT_EQ(index.TextLength, 6);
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
    EXPECT_EQ(index.PositionLists[static_cast<size_t>(index.Slot(u'a'))], (IntArray{3, 4}));
    EXPECT_EQ(index.Slot(u'A'), 0);
    EXPECT_EQ(index.Find(u"a价", 0), 4);
}

TEST(IndexedSearch, ReplaceAllIndexedAndDoubleQuotes) {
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
    EXPECT_EQ(out.Block().Size(), 4 + 4 + 262144 + 4 + 4 + (4 + 8) + (4 + 4));
    MemoryInputStream in(out.Block());
    CenWuKuaiSuXinZhaoWenBenLei loaded;
    loaded.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_EQ(loaded.Find(u"BA", 0), 1);
    EXPECT_FALSE(loaded.Equals(index));
    EXPECT_TRUE(index.Equals(index));

    // A table naming lists the stream does not hold finds nothing rather than crashing.
    ByteBlock cut = out.Block().Mid(0, 8 + 262144);
    cut.Append("\x01\x00\x00\x00\x00\x00\x00\x00", 8);
    MemoryInputStream bad(cut);
    CenWuKuaiSuXinZhaoWenBenLei broken;
    broken.Load(bad);
    EXPECT_EQ(broken.Find(u"a", 0), -1);
}

TEST(TextBuffer, SetTextAndStreamOrder) {
    CenWuWenBenQuChanZiLei buffer;
    buffer.SetText(u"ab中");
    EXPECT_EQ(buffer.Length, 3);
    EXPECT_EQ(buffer.Characters, (CharArray{u'a', u'b', u'中'}));
    buffer.SetText(Text());
    EXPECT_EQ(buffer.Length, 0);
    EXPECT_TRUE(buffer.Characters.IsEmpty());

    buffer.SetText(u"xy");
    MemoryOutputStream out;
    buffer.Save(out);
    const uint8_t expected[] = {2, 0, 0, 0, 'x', 0, 'y', 0, 2, 0, 0, 0};
    ASSERT_EQ(out.Block().Size(), 12);
    EXPECT_EQ(0, memcmp(out.Block().Data(), expected, 12));
    MemoryInputStream in(out.Block());
    CenWuWenBenQuChanZiLei loaded;
    loaded.Load(in);
    EXPECT_EQ(loaded.Characters, buffer.Characters);
    EXPECT_EQ(loaded.Length, 2);
    EXPECT_FALSE(loaded.Equals(buffer));
}
