// The byte layout of the classes with the longest stream forms, written out
// field by field in the order the stream has always had, so that a field
// moved, dropped or added in a class's field table shows here.

#include "controls/CenWuXiangMu.h"
#include "controls/CenWuYanSeXuanZeChuangKouLei.h"
#include "controls/CenWuZuGeKuang1.h"
#include "foundation/containers/ObjectArrayStream.h"
#include "foundation/containers/ValueArrayStream.h"
#include "platform/core/Streams.h"
#include "tests/support/common/StreamLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

namespace {

// Writes each value as a 32-bit integer in list order, so a run of plain int fields in the
// expected stream takes one call.
void Ints(OutputStream& out, std::initializer_list<int32_t> values) {
    for (int32_t v : values) out.WriteInt32(v);
}


}  // namespace

// Each field gets its own value, so a field written out of order or left out changes the compared
// bytes instead of matching by chance.
TEST(StreamLayout, ColourPicker) {
    CenWuYanSeXuanZeChuangKouLei picker;
    picker.Result = 0x123456;
    picker.HoveredRow = 2;
    picker.HoveredColumn = 3;
    picker.DrawnRow = 4;
    picker.DrawnColumn = 5;
    // CurrentTriple is emptied before the adds, so it holds exactly 10, 20 and 30 whatever the
    // constructor put in it.
    picker.CurrentTriple = IntArray();
    for (int32_t v : {10, 20, 30}) picker.CurrentTriple.Add(v);
    for (int32_t v : {40, 50, 60}) picker.HoveredTriple.Add(v);
    picker.Gap = 6;
    picker.Busy = 7;
    picker.Pinned = 1;
    picker.Saturation = 120;

    // Fields in stream order: Result and the four row and column ints, the two triples as int
    // arrays, then Gap, Busy, Pinned and Saturation.
    MemoryOutputStream expected;
    Ints(expected, {0x123456, 2, 3, 4, 5});
    SaveIntArray(expected, picker.CurrentTriple);
    SaveIntArray(expected, picker.HoveredTriple);
    Ints(expected, {6, 7, 1, 120});
    // The saved bytes must equal the hand-built stream byte for byte before the same bytes go to
    // ExpectRoundTrip.
    ByteBlock bytes = Saved(picker);
    EXPECT_EQ(bytes, expected.Block());
    ExpectRoundTrip<CenWuYanSeXuanZeChuangKouLei>(bytes);
}

// The int fields are numbered 1 to 29 in stream order, with the 0, 1 and 2 flags in between. Each
// Ints run below therefore reads as a rising count that shows where a field moved.
TEST(StreamLayout, ComboBox) {
    CenWuZuGeKuang1 box;
    box.ReservedValue = 1;
    box.IconDrawWidth = 2;
    box.IconDrawHeight = 3;
    box.HintText = u"排序：";
    box.HintWidth = 4;
    box.HintHeight = 5;
    box.ColourList = 6;
    box.CustomColour = 7;
    box.Items.Add(new CenWuXiangMu(u"项目", 1, 2, 3, 4));
    box.FaceHeight = 8;
    box.LineHeight = 9;
    box.AutoRedraw = 0;
    box.Ready = 1;
    box.LinkItems = 2;
    box.ToolTipText = u"提示";
    box.FontText = u"宋体, 9, 0, 0, 0, 0, 0";
    box.NumberRows = 1;
    box.ItemsUseFirstImage = 0;
    box.IconHeight = 10;
    box.IconWidth = 11;
    box.InitialIndex = 12;
    box.ValueSeparator = u"|";
    box.SelectedIndex = 0;
    box.LastSelectRequest = 13;
    box.ListOpen = 1;
    box.InnerSpacing = 14;
    box.BorderColour = 15;
    box.HoverBorderColour = 16;
    box.FaceColour = 17;
    box.Hovered = 1;
    box.ButtonHot = 1;
    box.DrawX = 18;
    box.DrawY = 19;
    box.WasOpen = 1;
    box.FirstVisibleRow = 20;
    box.ValueTexts.Add(u"值");
    box.ZeroPadNumbers = 0;
    box.OpensUpward = 1;
    box.ListHeight = 21;
    box.HintColour = 22;
    box.SavedToolTip = u"旧提示";
    box.AskFaceTextColour = 1;
    box.NumberedCount = 23;
    box.NoDropButton = 1;
    box.InternalResize = 1;
    box.LastHoveredRow = 24;
    box.HoveredRow = 25;
    box.SavedRect = RectInfo{26, 27, 28, 29};
    box.Mode = 1;
    box.GreyedOut = 1;
    box.OpenScroll = 2;
    box.PointerInside = 1;
    box.PressPending = 1;
    box.OpenWhenEmpty = 1;
    box.HasFocus = 1;

    MemoryOutputStream expected;
    Ints(expected, {1, 2, 3});
    expected.WriteText(u"排序：");
    Ints(expected, {4, 5, 6, 7});
    // The scroll bar goes into the stream as its pointer value in 64 bits, so the expected bytes
    // carry whatever address ListScrollBar holds in this run.
    expected.WriteInt64(reinterpret_cast<intptr_t>(box.ListScrollBar.get()));
    // Items are written by SaveObjectArray, given a default-constructed CenWuXiangMu as its third
    // argument; the box holds the one item added above.
    SaveObjectArray(expected, box.Items, CenWuXiangMu());
    // Images, Font, HoverTracker and RedrawQueue are written by their own Save at their place in
    // the order. The test then checks only where they sit, not what is inside them.
    box.Images.Save(expected);
    Ints(expected, {8, 9, 0, 1});
    box.Font.Save(expected);
    expected.WriteInt32(2);
    expected.WriteText(u"提示");
    expected.WriteText(u"宋体, 9, 0, 0, 0, 0, 0");
    Ints(expected, {1, 0, 10, 11, 12});
    expected.WriteText(u"|");
    Ints(expected, {0, 13, 1, 14, 15, 16, 17, 1, 1});
    box.HoverTracker.Save(expected);
    Ints(expected, {18, 19, 1, 20});
    SaveTextArray(expected, box.ValueTexts);
    Ints(expected, {0, 1, 21});
    box.RedrawQueue.Save(expected);
    expected.WriteInt32(22);
    expected.WriteText(u"旧提示");
    Ints(expected, {1, 23, 1, 1, 24, 25});
    // SavedRect takes four ints in its initializer order. The load check below, Bottom reading 29,
    // ties the last of them to Bottom.
    Ints(expected, {26, 27, 28, 29});
    Ints(expected, {1, 1, 2, 1, 1, 1, 1});
    // Two 64-bit zeros end the stream; none of the fields set above supplies them.
    expected.WriteInt64(0);
    expected.WriteInt64(0);
    ByteBlock bytes = Saved(box);
    EXPECT_EQ(bytes, expected.Block());

    // The writer's window state is read and dropped: it is not adopted.
    MemoryInputStream in(bytes);
    CenWuZuGeKuang1 loaded;
    loaded.Load(in);
    // Load must read the stream exactly: Good afterwards and no bytes left. A field that Save
    // writes but Load skips, or the other way round, fails here.
    ASSERT_TRUE(in.Good());
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(loaded.HintText, Text(u"排序："));
    EXPECT_EQ(loaded.Items.Count(), 1);
    EXPECT_EQ(loaded.SavedRect.Bottom, 29);
    EXPECT_EQ(loaded.OpenWhenEmpty, 1);
    // ListOpen, HasFocus and HoveredRow were written as 1, 1 and 25 but load as 0, 0 and -1.
    // SavedRect and OpenWhenEmpty keep the written values.
    EXPECT_EQ(loaded.ListOpen, 0);
    EXPECT_EQ(loaded.HasFocus, 0);
    EXPECT_EQ(loaded.HoveredRow, -1);
}
