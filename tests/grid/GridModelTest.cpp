// The grid's data model: columns, rows, cells, images, check states, the row
// byte form and the object stream.
#include "grid/CenWuChaoLieKuang.h"

#include "platform/core/Streams.h"
#include "platform/ui/BitmapObject.h"
#include "tests/support/common/ScopedDpiScale.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Reads each pair of hex digits as one byte and skips spaces; any other character is taken as a
// digit.
ByteBlock Hex(const char* hex) {
    ByteBlock b;
    // c | 0x20 folds 'A'-'F' into 'a'-'f', so both cases give 10 to 15.
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (const char* p = hex; *p;) {
        if (*p == ' ') { ++p; continue; }
        b.AppendByte(static_cast<uint8_t>(nibble(p[0]) << 4 | nibble(p[1])));
        p += 2;
    }
    return b;
}

struct GridFixture : ::testing::Test {
    // Declared before the grid, so the scale is in place when the grid is built and outlives it.
    ScopedDpiScale scale;  // ahead of the grid, which reads it when made
    CenWuChaoLieKuang grid;
    void AddColumns(int n) {
        for (int i = 0; i < n; ++i) grid.AddColumn(u"c" + Text::FromInt(i), 100, -1);
    }
    // Joins one column's cells over all rows with commas, e.g. "a,b,c,d".
    Text Column(int column) {
        Text all;
        for (int r = 0; r < grid.RowCount(); ++r) {
            if (r) all += u",";
            all += grid.GetCellText(r, column);
        }
        return all;
    }
};

// At scale 1 the sizes are 15 and 5. At 1.5 they are 22 and 7 (22.5 and 7.5 with the fraction
// dropped).
TEST_F(GridFixture, DefaultsFollowTheScale) {
    EXPECT_EQ(grid.CheckBoxSize, 15);
    EXPECT_EQ(grid.CellMargin, 5);
    EXPECT_EQ(grid.CellFontName, Text(u"微软雅黑"));
    EXPECT_EQ(grid.DesignWidth(), 500);
    scale.Set(1.5);
    // A new grid is built after the scale changes, since a grid takes the scale when it is made.
    CenWuChaoLieKuang scaled;
    EXPECT_EQ(scaled.CheckBoxSize, 22);
    EXPECT_EQ(scaled.CellMargin, 7);
    EXPECT_EQ(scaled.DesignHeight(), 525);
}

// With NumberedTitles, each title gets "n." by its position. AddColumn returns the new index, or
// -1 once any row exists; after ClearRows it works again and numbers the column 3.
// SetSecondColumnTitle stores the title as given, without a number, and fails with fewer than two
// columns.
TEST_F(GridFixture, ColumnsAreNumberedOnlyWhileNoRowExists) {
    grid.NumberedTitles = 1;
    EXPECT_EQ(grid.AddColumn(u"序号", 60, -1), 0);
    EXPECT_EQ(grid.AddColumn(u"关键词", 80, 2), 1);
    EXPECT_EQ(grid.GetColumnTitle(0), Text(u"1.序号"));
    EXPECT_EQ(grid.GetColumnTitle(1), Text(u"2.关键词"));
    EXPECT_EQ(grid.GetColumnTitle(2), Text());
    EXPECT_EQ(grid.GetColumnTitle(-1), Text());
    EXPECT_TRUE(grid.SetSecondColumnTitle(u"标题"));
    EXPECT_EQ(grid.GetColumnTitle(1), Text(u"标题"));

    grid.InsertRow(-1, u"a", -1, 0);
    EXPECT_EQ(grid.AddColumn(u"late", 10, -1), -1);
    EXPECT_EQ(grid.ColumnCount(), 2);
    grid.ClearRows();
    EXPECT_EQ(grid.AddColumn(u"late", 10, -1), 2);
    EXPECT_EQ(grid.GetColumnTitle(2), Text(u"3.late"));

    CenWuChaoLieKuang one;
    one.AddColumn(u"x", 1, -1);
    EXPECT_FALSE(one.SetSecondColumnTitle(u"y"));
}

// The limit is the body width less 16: 496 - 16 = 480, so 900 is stored as 480. At 1.5 with
// fromPixels, 1200 becomes 800, which fits under 2000 - 16. A body of 10 or 16 gives a limit of 0
// or less, so there is no limit and 150 is kept; a body of 17 gives a limit of 1.
TEST_F(GridFixture, ColumnWidthIsLimitedByTheBodyOnlyWhenThatLimitIsPositive) {
    AddColumns(2);
    // Body 496 wide less a 16-pixel bar.
    struct Case { int scale10; int width; bool fromPixels; int bodyWidth; int stored; } cases[] = {
        {10, 300, false, 496, 300},
        {10, 900, false, 496, 480},
        {15, 1200, true, 2000, 800},
        {15, 1200, true, 496, 480},  // the bar keeps the 16 pixels it was made with
        {10, 150, false, 10, 150},   // narrow body: no limit instead of a hidden column
        {10, 150, false, 16, 150},
        {10, 150, false, 17, 1},
    };
    for (const Case& c : cases) {
        scale.Set(c.scale10 / 10.0);
        grid.BodyBuffer.SetWidth(c.bodyWidth);
        EXPECT_TRUE(grid.SetColumnWidth(1, c.width, c.fromPixels, true));
        EXPECT_EQ(grid.GetColumnWidth(1), c.stored) << c.width << " body " << c.bodyWidth;
    }
    // With two columns, index 2 and index -1 are both refused.
    EXPECT_FALSE(grid.SetColumnWidth(2, 10, false, true));
    EXPECT_FALSE(grid.SetColumnWidth(-1, 10, false, true));
}

// A new row holds only the first cell's text. Writing cell 3 fills in cells 1 and 2, so the row
// grows by 28 + 3 * 12 + 2 bytes: 28 through cell 0's text, 12 for each later cell's separator and
// two values, and 2 for "x".
TEST_F(GridFixture, InsertedRowHasTheDocumentedBytes) {
    AddColumns(4);
    EXPECT_EQ(grid.InsertRow(-1, u"a", -1, 7), 0);
    EXPECT_EQ(grid.CopyFirstRow(), Hex("FFFFFFFF FFFFFFFF 0700000000000000 00 00 FFFFFFFF FFFFFFFF 6100"));
    EXPECT_TRUE(grid.SetCellText(0, 3, u"x"));
    ByteBlock grown = grid.CopyFirstRow();
    EXPECT_EQ(grown.Size(), 28 + 3 * (4 + 8) + 2);
    EXPECT_EQ(grown, Hex("FFFFFFFF FFFFFFFF 0700000000000000 00 00 FFFFFFFF FFFFFFFF 6100"
                         " 01020304 FFFFFFFF FFFFFFFF 01020304 FFFFFFFF FFFFFFFF"
                         " 01020304 FFFFFFFF FFFFFFFF 7800"));
    EXPECT_EQ(grid.GetCellText(0, 1), Text());
    EXPECT_EQ(grid.GetCellText(0, 2), Text());
    EXPECT_EQ(grid.GetCellText(0, 3), Text(u"x"));
    // An empty text keeps the cell and its separator.
    EXPECT_TRUE(grid.SetCellText(0, 3, u""));
    // The emptied cell keeps its 12 bytes and only the 2 text bytes go, so the row keeps 4 cells.
    EXPECT_EQ(grid.CopyFirstRow().Size(), 28 + 3 * 12);
    EXPECT_EQ(grid.GetRow(0)->CellCount(), 4);
    EXPECT_TRUE(grid.CopyFirstRow() == grid.GetRowBytes(0));
    // A grid without rows gives an empty first row.
    CenWuChaoLieKuang empty;
    EXPECT_TRUE(empty.CopyFirstRow().IsEmpty());
}

// The first argument is the position: -1 and 99 (past the end) append, 0 prepends, 2 inserts
// before the third row. The return value is the new row's index. The third argument is the row
// value and the fourth the user value.
TEST_F(GridFixture, RowsInsertAppendDeleteAndClear) {
    AddColumns(2);
    grid.InsertRow(-1, u"b", -1, 2);
    grid.InsertRow(0, u"a", 5, 1);
    grid.InsertRow(99, u"d", -1, 4);
    grid.InsertRow(2, u"c", -1, 3);
    EXPECT_EQ(Column(0), Text(u"a,b,c,d"));
    EXPECT_EQ(grid.GetUserValue(2), 3);
    EXPECT_EQ(grid.GetRowValue(0), 5);
    EXPECT_EQ(grid.InsertRow(-1, u"", -1, 0, TextArray{u"e0", u"e1", u"e2"}), 4);
    EXPECT_EQ(grid.GetCellText(4, 1), Text(u"e1"));
    // A third cell is kept although there are two columns; it is never shown.
    EXPECT_EQ(grid.GetRow(4)->CellText(2), Text(u"e2"));
    EXPECT_EQ(grid.GetCellText(4, 2), Text());

    // Rows 3 and 1 are selected. Deleting row 1 drops its selection and shifts row 3's selection
    // to 2.
    grid.EnableMultiSelect();
    grid.SelectedRows.Add(3, grid.RowCount());
    grid.SelectedRows.Add(1, grid.RowCount());
    EXPECT_TRUE(grid.DeleteRow(1));
    EXPECT_FALSE(grid.DeleteRow(9));
    EXPECT_EQ(Column(0), Text(u"a,c,d,e0"));
    EXPECT_EQ(grid.SelectedRows.Rows(), (IntArray{2}));

    grid.CurrentRow = 3;
    grid.TopRow = 2;
    // ClearRows also empties the selection, sets CurrentRow to -1 and TopRow to 0.
    grid.ClearRows();
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_TRUE(grid.SelectedRows.IsEmpty());
    EXPECT_EQ(grid.CurrentRow, -1);
    EXPECT_EQ(grid.TopRow, 0);
    EXPECT_EQ(grid.GetCurrentRow(), -1);
}

// GetCurrentRow writes -1 over a CurrentRow past the rows. A selection of row 4 with one row is
// ignored; once row 0 is selected, GetCurrentRow gives 0.
TEST_F(GridFixture, CurrentRowThatIsGoneReadsAsNone) {
    AddColumns(1);
    grid.InsertRow(-1, u"a", -1, 0);
    grid.CurrentRow = 5;
    EXPECT_EQ(grid.GetCurrentRow(), -1);
    EXPECT_EQ(grid.CurrentRow, -1);
    grid.EnableMultiSelect();
    grid.SelectedRows.Add(4, grid.RowCount());
    EXPECT_FALSE(grid.SelectedRows.Contains(4));
    EXPECT_EQ(grid.GetCurrentRow(), -1);
    grid.SelectedRows.Clear();
    grid.SelectedRows.Add(0, grid.RowCount());
    EXPECT_EQ(grid.GetCurrentRow(), 0);
}

// The selection's table grows only to the rows it is told of, and gives its
// memory back when released, when the rows are cleared or the grid reset.
TEST_F(GridFixture, SelectionTableStaysWithinTheRowsAndGivesItsMemoryBack) {
    // Add ignores any row outside [0, count): -1, 10 with a count of 10, and the huge values, none
    // of which allocate. Row 9 is taken. Row 99999 of 100000 grows the table to at least 100000
    // bytes. Assigning from a small selection brings the table back under 100 bytes, and Release
    // both empties and frees it.
    GridSelection selection;
    for (int32_t row : {-1, 10, 0x5fffffff, INT32_MAX}) selection.Add(row, 10);
    EXPECT_TRUE(selection.IsEmpty());
    EXPECT_EQ(selection.TableBytes(), 0u);
    selection.Add(9, 10);
    EXPECT_TRUE(selection.Contains(9));
    selection.Add(99999, 100000);
    EXPECT_GE(selection.TableBytes(), 100000u);
    selection.Clear();
    EXPECT_FALSE(selection.Contains(99999));
    GridSelection small;
    small.Add(5, 10);
    selection = small;
    EXPECT_LT(selection.TableBytes(), 100u);
    EXPECT_EQ(selection.Rows(), (IntArray{5}));
    selection.Add(99999, 100000);
    selection.Release();
    EXPECT_TRUE(selection.IsEmpty());
    EXPECT_EQ(selection.TableBytes(), 0u);

    AddColumns(1);
    for (int i = 0; i < 3; ++i) grid.InsertRow(-1, u"r", -1, i);
    grid.EnableMultiSelect();
    grid.SelectedRows.Add(2, grid.RowCount());
    // ClearRows and Reset each leave the selection table at 0 bytes.
    grid.ClearRows();
    EXPECT_EQ(grid.SelectedRows.TableBytes(), 0u);
    grid.InsertRow(-1, u"r", -1, 0);
    grid.SelectedRows.Add(0, grid.RowCount());
    grid.Reset();
    EXPECT_EQ(grid.SelectedRows.TableBytes(), 0u);
}

// For each bad index, SetCellText fails and the row bytes stay the same. GetCellText gives empty
// text and empties the raw block passed in (it held AA), and the colour is -1. Bad rows give -1
// for the row value and 0 for the user value, flag and check state; setters fail.
TEST_F(GridFixture, BadIndexesGiveTheDocumentedResults) {
    AddColumns(2);
    grid.InsertRow(-1, u"a", 3, 9);
    ByteBlock before = grid.CopyFirstRow();
    struct Case { int row; int column; } bad[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 2}, {5, 5}};
    for (const Case& c : bad) {
        EXPECT_FALSE(grid.SetCellText(c.row, c.column, u"x")) << c.row << "," << c.column;
        EXPECT_EQ(grid.GetCellText(c.row, c.column), Text());
        ByteBlock raw = Hex("AA");
        EXPECT_EQ(grid.GetCellText(c.row, c.column, &raw), Text());
        EXPECT_TRUE(raw.IsEmpty());
        EXPECT_EQ(grid.GetCellTextColour(c.row, c.column), -1);
    }
    EXPECT_EQ(grid.CopyFirstRow(), before);
    for (int row : {-1, 1, 100}) {
        EXPECT_EQ(grid.GetRowValue(row), -1);
        EXPECT_EQ(grid.GetUserValue(row), 0);
        EXPECT_EQ(grid.GetRowFlag(row), 0);
        EXPECT_EQ(grid.GetCheckState(row), 0);
        EXPECT_FALSE(grid.SetRowValue(row, 1, true));
        EXPECT_FALSE(grid.SetCheckState(row, 1, true));
    }
    // A cell that exists in the row but not yet written reads as empty and -1.
    EXPECT_EQ(grid.GetCellText(0, 1), Text());
    EXPECT_EQ(grid.GetCellTextColour(0, 1), -1);
    EXPECT_EQ(grid.GetCellTextColour(0, 0), -1);
    ByteBlock raw;
    // On a real cell, raw receives the cell's stored bytes: 6100 for "a".
    EXPECT_EQ(grid.GetCellText(0, 0, &raw), Text());
    EXPECT_EQ(raw, Hex("6100"));
    EXPECT_TRUE(grid.SetRowValue(0, 1, true));
    EXPECT_EQ(grid.GetRowValue(0), 1);
}

// The separator's bytes inside a title, whether aligned or spread across code units, never split
// the cell: the next cells read correctly, and writing cell 2 leaves cells 1 and 3 alone.
TEST_F(GridFixture, TitleHoldingTheSeparatorStaysOneCell) {
    AddColumns(4);
    // U+0201 U+0403 is 01 02 03 04 in UTF-16LE; U+0100 U+0302 U+xx04 holds the
    // same bytes across code units.
    const Text titles[] = {u"手机\u0201\u0403壳", u"a\u0100\u0302\u0504b", u"\u0201\u0403"};
    for (const Text& title : titles) {
        grid.InsertRow(-1, u"", -1, 0, TextArray{u"1", title, u"59.90", u"shop"});
    }
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(grid.GetCellText(r, 1), titles[r]);
        EXPECT_EQ(grid.GetCellText(r, 2), Text(u"59.90"));
        EXPECT_EQ(grid.GetCellText(r, 3), Text(u"shop"));
        EXPECT_TRUE(grid.SetCellText(r, 2, u"60"));
        EXPECT_EQ(grid.GetCellText(r, 1), titles[r]);
        EXPECT_EQ(grid.GetCellText(r, 3), Text(u"shop"));
    }
    // The title also round-trips in the last cell and leaves cell 2's "60" as it was.
    GridFixture::grid.SetCellText(0, 3, titles[0]);
    EXPECT_EQ(grid.GetCellText(0, 3), titles[0]);
    EXPECT_EQ(grid.GetCellText(0, 2), Text(u"60"));
}

// CellValueA and CellValueB read each cell's two values; a value stored as FFFFFFFF reads -1, and
// so does any value of a cell that is not in the block. ToBytes rebuilds the block byte for byte.
TEST_F(GridFixture, ByteFormReadsCellsAndShortFields) {
    ByteBlock bytes = Hex("02000000 FFFFFFFF 0500000000000000 01 02 0A000000 0B000000 6100"
                          " 01020304 0C000000 FFFFFFFF 6200 6300");
    EXPECT_EQ(CenWuChaoLieKuang::CellTextOfRow(bytes, 0), Text(u"a"));
    EXPECT_EQ(CenWuChaoLieKuang::CellTextOfRow(bytes, 1), Text(u"bc"));
    EXPECT_EQ(CenWuChaoLieKuang::CellTextOfRow(bytes, 2), Text());
    EXPECT_EQ(CenWuChaoLieKuang::CellValueA(bytes, 0), 10);
    EXPECT_EQ(CenWuChaoLieKuang::CellValueB(bytes, 0), 11);
    EXPECT_EQ(CenWuChaoLieKuang::CellValueA(bytes, 1), 12);
    EXPECT_EQ(CenWuChaoLieKuang::CellValueB(bytes, 1), -1);
    EXPECT_EQ(CenWuChaoLieKuang::CellValueA(bytes, 2), -1);
    GridRow row = GridRow::FromBytes(bytes);
    EXPECT_EQ(row.RowValue, 2);
    EXPECT_EQ(row.UserValue, 5);
    EXPECT_EQ(row.Flag, 1);
    EXPECT_EQ(row.CheckState, 2);
    EXPECT_EQ(row.ToBytes(), bytes);
    // A block cut inside the header reads the missing bytes as 0.
    GridRow cut = GridRow::FromBytes(Hex("0300"));
    EXPECT_EQ(cut.RowValue, 3);
    EXPECT_EQ(cut.UserValue, 0);
    EXPECT_EQ(cut.CellCount(), 1);
    EXPECT_EQ(cut.CellValueA(0), 0);
}

// A value of 255 advances the state. Mode 2 cycles 0 and 1, and mode 3 cycles 0, 1 and 2. Values
// from the top of the cycle up to 126 go back to 0. From 127 up, the state goes up by one (200 to
// 201, 254 to 255). Any other value, such as 7, is stored as given.
TEST_F(GridFixture, CheckStatesCycleByMode) {
    AddColumns(1);
    grid.InsertRow(-1, u"a", -1, 0);
    struct Case { int mode; uint8_t from; uint8_t to; } cases[] = {
        {2, 0, 1}, {2, 1, 0}, {2, 3, 0}, {2, 126, 0}, {2, 127, 128}, {2, 200, 201},
        {3, 0, 1}, {3, 1, 2}, {3, 2, 0}, {3, 126, 0}, {3, 127, 128}, {3, 254, 255},
    };
    for (const Case& c : cases) {
        grid.CheckBoxMode = c.mode;
        grid.SetCheckState(0, c.from, true);
        EXPECT_TRUE(grid.SetCheckState(0, 255, true));
        EXPECT_EQ(grid.GetCheckState(0), c.to) << "mode " << c.mode << " from " << int(c.from);
    }
    grid.SetCheckState(0, 7, true);
    EXPECT_EQ(grid.GetCheckState(0), 7);
}

// Each pixel row of w * 3 bytes is rounded up to a multiple of 4, e.g. 3 wide: 9 bytes become 12.
BitmapObject SolidBitmap(int w, int h) {
    // A tiny BMP built by hand: 24 bits, bottom-up.
    int stride = (w * 3 + 3) & ~3;
    int size = 54 + stride * h;
    ByteBlock b;
    auto le = [&](uint32_t v, int n) { for (int i = 0; i < n; ++i) b.AppendByte(static_cast<uint8_t>(v >> (8 * i))); };
    b.AppendByte('B'); b.AppendByte('M'); le(size, 4); le(0, 4); le(54, 4);
    le(40, 4); le(w, 4); le(h, 4); le(1, 2); le(24, 2); le(0, 4); le(stride * h, 4); le(2835, 4); le(2835, 4);
    le(0, 4); le(0, 4);
    for (int i = 0; i < stride * h; ++i) b.AppendByte(0x40);
    return BitmapObject::FromBytes(b);
}

// The 12x9 image sets the size to 12, and an 8x20 image raises it to 20. Empty or unreadable bytes
// return -1 and add nothing, leaving the count, the modes and the size as they were.
TEST_F(GridFixture, ImageOfSizeZeroIsDroppedAloneAndTheOthersStay) {
    BitmapObject icon = SolidBitmap(12, 9);
    ASSERT_FALSE(icon.IsEmpty());
    EXPECT_EQ(grid.AddRowImage(ByteBlock(), &icon), 0);
    EXPECT_EQ(grid.RowImageSize, 12);
    EXPECT_EQ(grid.AddRowImage(ByteBlock()), -1);
    EXPECT_EQ(grid.AddRowImage(Hex("00010203")), -1);
    EXPECT_EQ(grid.RowImages.Count(), 1);
    EXPECT_EQ(grid.RowImageModes, (IntArray{-1}));
    EXPECT_EQ(grid.RowImageSize, 12);
    EXPECT_EQ(grid.AddRowImage(SolidBitmap(8, 20).ToPngBytes()), 1);
    EXPECT_EQ(grid.RowImageSize, 20);

    EXPECT_EQ(grid.AddHeaderImage(icon.ToBmpBytes()), 0);
    EXPECT_EQ(grid.AddHeaderImage(ByteBlock()), -1);
    EXPECT_EQ(grid.HeaderImages.Count(), 1);
    EXPECT_EQ(grid.HeaderImageSize, 12);
}

TEST_F(GridFixture, StreamWritesTheRowsInTheirByteFormAndLoadsThemBack) {
    grid.NumberedTitles = 1;
    grid.AddColumn(u"序号", 60, -1);
    grid.AddColumn(u"标题", 200, 0);
    grid.InsertRow(-1, u"", -1, 7, TextArray{u"1", u"a\u0201"});
    grid.InsertRow(-1, u"2", 1, 8);
    grid.SetCheckState(1, 1, true);
    grid.EnableMultiSelect();
    grid.SelectedRows.Add(1, grid.RowCount());

    MemoryOutputStream out;
    grid.Save(out);
    ASSERT_TRUE(out.Good());
    const ByteBlock& bytes = out.Block();

    // The rows section: count, then each row's byte form as a block.
    ByteBlock rows = Hex("02000000"
                         "2C000000 FFFFFFFF FFFFFFFF 0700000000000000 00 00 FFFFFFFF FFFFFFFF 3100"
                         " 01020304 FFFFFFFF FFFFFFFF 6100 0102"
                         "1C000000 01000000 FFFFFFFF 0800000000000000 00 01 FFFFFFFF FFFFFFFF 3200");
    // After the rows: two empty arrays, the two scroll bars, the separator
    // block, then 9 + 19 int32 and the 8-byte press tick.
    MemoryOutputStream bars;
    // The bars are saved on their own to learn their length, so the tail offset does not depend on
    // a fixed bar size.
    grid.VerticalBar.Save(bars);
    grid.HorizontalBar.Save(bars);
    // The tail is 8 (two empty arrays) + bars + 8 (separator block) + 9 * 4 + 19 * 4 + 8. The rows
    // section sits just before the tail.
    int tail = 8 + bars.Block().Size() + 8 + 4 * 9 + 4 * 19 + 8;
    ASSERT_GT(bytes.Size(), rows.Size() + tail);
    EXPECT_EQ(bytes.Mid(bytes.Size() - tail - rows.Size(), rows.Size()), rows);
    // The separator block is a count of 4 followed by the separator's bytes.
    EXPECT_EQ(bytes.Mid(bytes.Size() - tail + 8 + bars.Block().Size(), 8), Hex("04000000 01020304"));

    CenWuChaoLieKuang loaded;
    MemoryInputStream in(bytes);
    // The load uses up the whole stream and gives an equal grid, and saving that grid again gives
    // the same bytes.
    loaded.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_TRUE(loaded.Equals(grid));
    EXPECT_EQ(loaded.RowCount(), 2);
    EXPECT_EQ(loaded.ColumnCount(), 2);
    EXPECT_EQ(loaded.GetColumnTitle(1), Text(u"2.标题"));
    EXPECT_EQ(loaded.GetCellText(0, 1), Text(u"a\u0201"));
    EXPECT_EQ(loaded.GetCheckState(1), 1);
    EXPECT_EQ(loaded.GetUserValue(1), 8);
    EXPECT_TRUE(loaded.IsRowSelected(1));
    MemoryOutputStream again;
    loaded.Save(again);
    EXPECT_EQ(again.Block(), bytes);

    // Every cut of the stream fails as a short read and never crashes.
    for (int cut : {0, 10, bytes.Size() / 2, bytes.Size() - 1}) {
        // Cuts at 0, 10, half and one byte short of the full stream.
        CenWuChaoLieKuang partial;
        MemoryInputStream shortIn(bytes.Data(), cut);
        partial.Load(shortIn);
        EXPECT_EQ(shortIn.Status(), StreamShortRead) << cut;
    }
}

// Clone gives an equal grid, and a changed TextColour breaks Equals. Reset empties the rows and
// restores SelectedRowColour to 0xECECEC.
TEST_F(GridFixture, CloneCopiesRowsAndEqualsComparesFields) {
    AddColumns(2);
    grid.InsertRow(-1, u"x", -1, 3);
    grid.SelectedRowColour = 0x123456;
    std::unique_ptr<ObjectBase> copy(grid.Clone());
    auto* other = KindCast<CenWuChaoLieKuang>(copy.get());
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->Equals(grid));
    EXPECT_EQ(other->GetCellText(0, 0), Text(u"x"));
    other->TextColour = 5;
    EXPECT_FALSE(other->Equals(grid));
    other->Reset();
    EXPECT_EQ(other->RowCount(), 0);
    EXPECT_EQ(other->SelectedRowColour, 0xECECEC);
}

TEST_F(GridFixture, RowMetricsFollowTheSettingAndTheFont) {
    grid.UpdateMetrics();
    EXPECT_GT(grid.TextHeight, 0);
    // By default, TextHeight + 6, but never under 15.
    EXPECT_EQ(grid.RowHeight, std::max(grid.TextHeight + 6, 15));
    // A setting is scaled with the fraction dropped: 30 at 1.25 is 37, and 40 at 2.0 is 80. The
    // row height never falls below the text height.
    struct Case { double scale; int setting; int rowHeight; } cases[] = {{1.25, 30, 37}, {1.0, 30, 30}, {2.0, 40, 80}};
    for (const Case& c : cases) {
        scale.Set(c.scale);
        CenWuChaoLieKuang g;
        g.RowHeightSetting = c.setting;
        g.UpdateMetrics();
        EXPECT_EQ(g.RowHeight, std::max(c.rowHeight, g.TextHeight)) << c.scale;
        int pitch = g.RowHeight + g.RowSpacing;
        int body = g.BodyBuffer.GetClientHeight();
        // Adding pitch - 1 rounds up, so a part-visible row counts, worked on the body height less
        // 2.
        EXPECT_EQ(g.VisibleRowCount, (body - 2 + pitch - 1) / pitch) << c.scale;
    }
}

// The first SetCellText comes before Shown is set. After that, AutoRefresh 0 alone stops
// SetCellText and explicit paint calls from drawing: the pixel keeps 0x123456, no column is marked
// visible, and PaintedTopRow stays -1.
TEST_F(GridFixture, NothingPaintsWhileHiddenOrWithoutAutoRefresh) {
    AddColumns(2);
    grid.InsertRow(-1, u"a", -1, 0);
    grid.BodyBuffer.Clear(0x123456);
    grid.SetCellText(0, 0, u"b");
    grid.AutoRefresh = 0;
    grid.Shown = 1;
    grid.SetCellText(0, 1, u"c");
    grid.PaintRows(-1, -1, 0, 0, 0, 0);
    grid.PaintHeader(0, 0);
    EXPECT_EQ(grid.BodyBuffer.GetPixel(10, 10), 0x123456u);
    EXPECT_TRUE(grid.VisibleColumns.IsEmpty());
    EXPECT_EQ(grid.PaintedTopRow, -1);
}

}  // namespace
