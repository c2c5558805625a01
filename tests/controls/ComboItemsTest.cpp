// List items and the combo box's list text.
#include "controls/CenWuXiangMu.h"
#include "controls/ComboListText.h"
#include "platform/core/Streams.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Expected fields of one parsed item, compared in the order text, Value, ImageIndex, ExtraValue,
// State.
struct Expect {
    const char16_t* text;
    int value, image, extra, state;
};

// Stops at once on a count mismatch, so the per-index loop never reads past the shorter list;
// every entry must cast to CenWuXiangMu, and SCOPED_TRACE tags each failure with its index.
void ExpectItems(const ObjectArray& items, const std::vector<Expect>& want) {
    ASSERT_EQ(items.Count(), static_cast<int>(want.size()));
    for (int i = 0; i < items.Count(); ++i) {
        SCOPED_TRACE(i);
        auto* item = items.GetAs<CenWuXiangMu>(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->DisplayText, Text(want[i].text));
        EXPECT_EQ(item->Value, want[i].value);
        EXPECT_EQ(item->ImageIndex, want[i].image);
        EXPECT_EQ(item->ExtraValue, want[i].extra);
        EXPECT_EQ(item->State, want[i].state);
    }
}

TEST(ComboListTextTest, LinesAndFields) {
    // The table shows the defaults for fields a line leaves out: value and state 0 and extra -1,
    // while the image is 0 when firstImage is true and -1 when it is false (item B in "all
    // fields"). Non-numeric fields read as 0; a leading blank and trailing letters are skipped, so
    // "  4z" gives 4. Empty text still gives one empty item. A final line break adds an empty
    // item. A brace escape in the text is expected to come out as the pipe.
    struct Case {
        const char* name;
        const char16_t* text;
        bool firstImage;
        std::vector<Expect> items;
        const char16_t* separatorAfter;
    } cases[] = {
        {"three plain lines", u"综合\r\n销量\r\n评论数", true,
         {{u"综合", 0, 0, -1, 0}, {u"销量", 0, 0, -1, 0}, {u"评论数", 0, 0, -1, 0}}, u"|"},
        {"all fields", u"A|7|2|9|1\r\nB", false, {{u"A", 7, 2, 9, 1}, {u"B", 0, -1, -1, 0}}, u"|"},
        {"separator directive", u"{参数分隔符}#\r\nx#5\r\ny{124}z#6", true,
         {{u"x", 5, 0, -1, 0}, {u"y|z", 6, 0, -1, 0}}, u"#"},
        {"directive removed wherever it stands", u"{参数分隔符}::{参数分隔符}\r\na::3", true, {{u"a", 3, 0, -1, 0}}, u"::"},
        {"seven fields keep five", u"a|1|2|3|4|5|6", true, {{u"a", 1, 2, 3, 4}}, u"|"},
        {"empty text", u"", true, {{u"", 0, 0, -1, 0}}, u"|"},
        {"trailing line break", u"a\r\nb\r\n", true, {{u"a", 0, 0, -1, 0}, {u"b", 0, 0, -1, 0}, {u"", 0, 0, -1, 0}}, u"|"},
        {"non-numeric fields", u"a|x|-|  4z", true, {{u"a", 0, 0, 4, 0}}, u"|"},
        {"overflowing numbers saturate", u"a|99999999999", true, {{u"a", INT32_MAX, 0, -1, 0}}, u"|"},
        // An empty separator splits nothing, so the whole line is the text.
        {"empty separator", u"{参数分隔符}\r\na|1\r\nb", true, {{u"a|1", 0, 0, -1, 0}, {u"b", 0, 0, -1, 0}}, u""},
        {"separator row", u"a\r\n[-]\r\nb", true, {{u"a", 0, 0, -1, 0}, {u"[-]", 0, 0, -1, 0}, {u"b", 0, 0, -1, 0}}, u"|"},
        {"directive only on the first line", u"a\r\n{参数分隔符}#", true,
         {{u"a", 0, 0, -1, 0}, {u"{参数分隔符}#", 0, 0, -1, 0}}, u"|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectArray items;
        // The separator starts as "|" in every case, so the expected value after parsing shows
        // whether a directive on the first line replaced it.
        Text separator(u"|");
        // ParseComboListText takes the separator by reference and leaves the new separator there
        // for the caller.
        ParseComboListText(c.text, separator, c.firstImage, items);
        ExpectItems(items, c.items);
        EXPECT_EQ(separator, Text(c.separatorAfter));
    }
}

// Pairs are joined with the separator and the pairs with CR LF; LF or a lone CR both count as line
// breaks; an odd last line is dropped, so "only" and the empty text both give empty text.
TEST(ComboListTextTest, JoinLinePairs) {
    EXPECT_EQ(JoinLinePairs(u"a\n1\nb\n2\nc", u"|"), Text(u"a|1\r\nb|2"));
    EXPECT_EQ(JoinLinePairs(u"a\r1", u"#"), Text(u"a#1"));
    EXPECT_EQ(JoinLinePairs(u"", u"|"), Text());
    EXPECT_EQ(JoinLinePairs(u"only", u"|"), Text());
    ObjectArray items;
    Text separator(u"|");
    // Round trip: the joined text parsed with the same separator yields one item per pair, with
    // the second line as the value.
    ParseComboListText(JoinLinePairs(u"a\n1\nb\n2\nc", separator), separator, true, items);
    ExpectItems(items, {{u"a", 1, 0, -1, 0}, {u"b", 2, 0, -1, 0}});
}

// Clone must compare equal; changing only State breaks equality, so Equals looks at that field
// too.
TEST(ComboItemTest, CopyCompareAndStream) {
    CenWuXiangMu a(u"淘宝|x", 7, 2, 9, 1);
    std::unique_ptr<ObjectBase> b(a.Clone());
    EXPECT_TRUE(a.Equals(*b));
    CenWuXiangMu c(u"淘宝|x", 7, 2, 9, 0);
    EXPECT_FALSE(a.Equals(c));
    MemoryOutputStream out;
    a.Save(out);
    ByteBlock bytes = out.Block();
    // The 28 bytes match a 4-byte count, the text's four UTF-16 units at 2 bytes each, and four
    // 4-byte ints.
    EXPECT_EQ(bytes.Size(), 4 + 2 * 4 + 4 * 4);
    MemoryInputStream in(bytes);
    CenWuXiangMu d;
    d.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_TRUE(a.Equals(d));
    // A short stream leaves the item as it was and reports -3.
    MemoryInputStream shortIn(bytes.Data(), bytes.Size() - 2);
    CenWuXiangMu e(u"e", 1, 1, 1, 1);
    e.Load(shortIn);
    EXPECT_EQ(shortIn.Status(), -3);
    EXPECT_EQ(e.DisplayText, Text(u"e"));
    // Only the exact text "[-]" counts as a separator; a trailing space makes it ordinary text.
    EXPECT_TRUE(CenWuXiangMu(u"[-]", 0, 0, 0, 0).IsSeparator());
    EXPECT_FALSE(CenWuXiangMu(u"[-] ", 0, 0, 0, 0).IsSeparator());
}

}  // namespace
