#include "foundation/CenWuDouRuYiHangLei.h"

#include "platform/core/Streams.h"

#include <gtest/gtest.h>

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
