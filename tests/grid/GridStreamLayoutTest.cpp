// The grid's object stream spelled out field by field, in the order it has
// always had, so that a field moved, dropped or added shows here; and which
// fields a copy takes and a comparison looks at.
#include "grid/CenWuChaoLieKuang.h"

#include "platform/core/Streams.h"
#include "platform/os/DpiScale.h"
#include "platform/ui/BitmapObject.h"
#include "tests/support/common/StreamLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using Grid = CenWuChaoLieKuang;

// The int32 fields a copy takes and a comparison looks at.
constexpr int32_t Grid::* kScalars[] = {
    &Grid::SelectedRowColour, &Grid::SelectedTextColour, &Grid::TextColour, &Grid::BodyColour,
    &Grid::ReservedColour, &Grid::BorderColour, &Grid::GridLineColour, &Grid::HeaderFillColour, &Grid::HeaderColour,
    &Grid::HotHeaderColour, &Grid::HeaderTextColour, &Grid::HeaderOriginX, &Grid::HeaderOriginY, &Grid::RowHeight,
    &Grid::RowImageSize, &Grid::CheckBoxSize, &Grid::TextHeight, &Grid::HeaderImageSize, &Grid::FirstVisibleColumn,
    &Grid::HotColumn, &Grid::ResizeColumn, &Grid::ResizeStartX, &Grid::ResizeStartWidth, &Grid::AutoRefresh,
    &Grid::TopRow, &Grid::CheckBoxMode, &Grid::VisibleRowCount, &Grid::VerticalBarShown, &Grid::HorizontalBarShown,
    &Grid::PaintedHotColumn, &Grid::Shown, &Grid::ProgressColumn, &Grid::RedrawMode, &Grid::DotsWidth,
    &Grid::ProgressColour, &Grid::PaintedTopRow, &Grid::Editable, &Grid::ClickEmptyClearsSelection,
    &Grid::RowHeightSetting, &Grid::HeaderHeightSetting, &Grid::CellFontSize, &Grid::HeaderFontSize,
    &Grid::MultiSelect, &Grid::CurrentRow, &Grid::CellMargin, &Grid::RowSpacing, &Grid::HeaderCheckBox,
    &Grid::CheckBoxes, &Grid::NumberedTitles, &Grid::ThreadSafe, &Grid::Pressed, &Grid::HotX, &Grid::HotY,
    &Grid::HotRow, &Grid::HotCellColumn, &Grid::DragY, &Grid::PressY, &Grid::DragLastRow, &Grid::DragAnchorRow,
    &Grid::DragRow, &Grid::PressScreenY, &Grid::DragCursorY, &Grid::DragCursorX, &Grid::SpaceTogglesCheck,
    &Grid::ClickedRow, &Grid::ClickedColumn, &Grid::EditRow, &Grid::EditColumn, &Grid::Scrolled};

// What a stream holds beside the fields: the paint requests queued when it was
// written, and the reserved slots as this program writes them or as another
// writer may have filled them.
struct Extras {
    // One entry per queued row paint request, holding the five values in the order they were
    // passed to PaintRows in SetUp.
    std::vector<std::array<int32_t, 5>> rowRequests;
    // The argument of each queued header paint request; each one becomes a pair of ints in the
    // stream.
    std::vector<int32_t> headerRequests;
    // When true, the reserved slots, both reserved int lists and the separator block get content
    // other than this program writes. A load must accept either form.
    bool reservedFilled = false;
};

// Builds the expected bytes by hand with the same stream primitives, field by field, so that
// comparing with Saved(g) fails on any field moved, dropped or added. The paint requests come from
// x, not g, because a load drops them.
ByteBlock Spelled(const Grid& g, const Extras& x) {
    MemoryOutputStream s;
    // Plain int32 values in the order given, with no count in front.
    auto ints = [&s](std::initializer_list<int32_t> values) {
        for (int32_t v : values) s.WriteInt32(v);
    };
    // Writes each reserved slot's default, or 77 in every slot when x.reservedFilled is set.
    auto reserved = [&s, &x](std::initializer_list<int32_t> values) {
        for (int32_t v : values) s.WriteInt32(x.reservedFilled ? 77 : v);
    };
    // A count-prefixed list: the count, then each element.
    auto intArray = [&s](const IntArray& a) {
        s.WriteInt32(a.Count());
        for (int32_t v : a) s.WriteInt32(v);
    };
    // Count-prefixed objects, each one written by its own Save, so these bytes follow that
    // object's format.
    auto objects = [&s](const ObjectArray& a) {
        s.WriteInt32(a.Count());
        for (int i = 0; i < a.Count(); ++i) a.Get(i)->Save(s);
    };
    // The qualified call writes only the base part, which must come first.
    g.ComponentHost::Save(s);
    ints({g.SelectedRowColour, g.SelectedTextColour, g.TextColour, g.BodyColour, g.ReservedColour, g.BorderColour,
          g.GridLineColour, g.HeaderFillColour, g.HeaderColour, g.HotHeaderColour, g.HeaderTextColour,
          g.HeaderOriginX, g.HeaderOriginY, g.RowHeight});
    reserved({0});
    ints({g.RowImageSize, g.CheckBoxSize, g.TextHeight});
    objects(g.RowImages);
    intArray(g.RowImageModes);
    objects(g.HeaderImages);
    intArray(g.HeaderImageModes);
    ints({g.HeaderImageSize, g.FirstVisibleColumn, g.HotColumn, g.ResizeColumn, g.ResizeStartX, g.ResizeStartWidth,
          g.AutoRefresh, g.TopRow, g.CheckBoxMode, g.VisibleRowCount, g.VerticalBarShown, g.HorizontalBarShown});
    // Four reserved slots with defaults -1, 0, 0, 0.
    reserved({-1, 0, 0, 0});
    ints({g.PaintedHotColumn});
    g.CellFont.Save(s);
    reserved({0});
    ints({g.Shown});
    // Each paint request as a block of its five values.
    s.WriteInt32(static_cast<int32_t>(x.rowRequests.size()));
    for (const auto& r : x.rowRequests) {
        s.WriteInt32(20);
        for (int32_t v : r) s.WriteInt32(v);
    }
    // ProgressRect is written as four separate ints, in the order Left, Top, Right, Bottom.
    ints({g.RowQueueBusy, g.ProgressColumn, g.RedrawMode, g.DotsWidth, g.ProgressRect.Left, g.ProgressRect.Top,
          g.ProgressRect.Right, g.ProgressRect.Bottom, g.ProgressColour});
    intArray(g.ColumnRightEdges);
    intArray(g.VisibleColumns);
    ints({g.PaintedTopRow});
    intArray(g.PaintedSelection);
    intArray(g.VisibleSelection);
    // The one field written as a single byte; SetUp's value 2 fits.
    s.WriteInt8(static_cast<int8_t>(g.HeaderCheckState));
    // A count, then a pair per header request whose first int is 4 and whose second is the
    // request's argument.
    s.WriteInt32(static_cast<int32_t>(x.headerRequests.size()));
    for (int32_t h : x.headerRequests) ints({4, h});
    ints({g.HeaderQueueBusy});
    // A count, then key and text pairs in the map's own iteration order, which Saved must share.
    s.WriteInt32(static_cast<int32_t>(g.CutTexts.size()));
    for (const auto& [key, text] : g.CutTexts) {
        s.WriteInt32(key);
        s.WriteText(text);
    }
    ints({g.Editable});
    reserved({0});
    ints({g.ClickEmptyClearsSelection, g.RowHeightSetting, g.HeaderHeightSetting});
    s.WriteText(g.CellFontName);
    ints({g.CellFontSize});
    s.WriteText(g.HeaderFontName);
    ints({g.HeaderFontSize, g.MultiSelect, g.CurrentRow});
    // The selection is stored as the list of its row numbers.
    intArray(g.SelectedRows.Rows());
    ints({g.CellMargin, g.RowSpacing, g.HeaderCheckBox, g.CheckBoxes});
    objects(g.Columns);
    // Each row's byte form is written as one block, after the row count.
    s.WriteInt32(g.RowCount());
    for (int r = 0; r < g.RowCount(); ++r) s.WriteBlock(g.GetRowBytes(r));
    // Two reserved lists: empty as this program writes them, or {77, 78} in the filled form.
    for (int i = 0; i < 2; ++i) intArray(x.reservedFilled ? IntArray{77, 78} : IntArray());
    g.VerticalBar.Save(s);
    g.HorizontalBar.Save(s);
    // The row byte form's separator and its lengths.
    s.WriteBlock(ByteBlock(x.reservedFilled ? std::string_view("ABCDE") : std::string_view("\x01\x02\x03\x04", 4)));
    reserved({4, 18});
    ints({g.NumberedTitles, g.ThreadSafe});
    reserved({0, 0, 0, 0, 0});
    ints({g.Pressed, g.HotX, g.HotY, g.HotRow, g.HotCellColumn, g.DragY, g.PressY, g.DragLastRow, g.DragAnchorRow,
          g.DragRow, g.PressScreenY, g.DragCursorY, g.DragCursorX, g.SpaceTogglesCheck, g.ClickedRow,
          g.ClickedColumn, g.EditRow, g.EditColumn, g.Scrolled});
    // The only 64-bit field, and the last one; the load test checks that nothing remains after it.
    s.WriteInt64(g.PressTick);
    return s.Block();
}

struct GridStreamLayout : ::testing::Test {
    Grid grid;
    // Two row requests and two header requests (arguments 1 and 0), with the reserved slots as
    // this program writes them.
    Extras queued{{{-1, -1, 1, 0, 0}, {5, 1, 1, 1, 0}}, {1, 0}, false};

    // A value of its own in every field the stream holds, each within what a
    // load accepts, and two paint requests of each kind left in the queues.
    void SetUp() override {
        // The scale is fixed at 1 before any column or font is made, so nothing saved depends on
        // the machine's scale.
        SetDpiScale(1.0);
        ResetControlDpiFactor();
        // Two columns and two rows, so Columns and the row blocks are not empty.
        grid.AddColumn(u"序号", 60, -1);
        grid.AddColumn(u"标题", 120, 0);
        grid.InsertRow(-1, u"", 0, 7, TextArray{u"1", u"商品一"});
        grid.InsertRow(-1, u"2", -1, 8);
        grid.SetCheckState(1, 1, true);
        grid.EnableMultiSelect();
        grid.SelectedRows.Add(1, grid.RowCount());
        // Each field in kScalars gets a distinct value in array order (SelectedRowColour 100,
        // SelectedTextColour 101 and so on), so two fields swapped in the stream give different
        // bytes.
        int32_t next = 100;
        for (int32_t Grid::* f : kScalars) grid.*f = next++;
        // Set again after the loop: only columns 0 and 1 and rows 0 and 1 exist, so these must
        // stay within that range.
        grid.FirstVisibleColumn = 1;
        grid.CurrentRow = 1;
        grid.RowImages.Add(new BitmapObject);
        grid.RowImageModes.Add(-1);
        grid.HeaderImages.Add(new BitmapObject);
        grid.HeaderImages.Add(new BitmapObject);
        grid.HeaderImageModes = IntArray{3, -4};
        grid.CellFont.FaceName = u"宋体";
        grid.CellFont.PointSize = 14;
        grid.CellFont.Bold = 1;
        grid.ProgressRect = RectInfo{1, 2, 3, 4};
        grid.ColumnRightEdges = IntArray{60, 180};
        grid.VisibleColumns = IntArray{0, 1};
        grid.PaintedSelection = IntArray{0, 1, 0};
        grid.VisibleSelection = IntArray{1};
        grid.HeaderCheckState = 2;
        grid.CutTexts[1] = u"商品一";
        grid.CutTexts[4] = u"价";
        grid.CellFontName = u"宋体";
        grid.HeaderFontName = u"黑体";
        // A different byte in each position, so any change to the byte order or width of the
        // 64-bit write shows.
        grid.PressTick = 0x0102030405060708;
        grid.VerticalBar.Maximum = 9;
        grid.HorizontalBar.Position = 3;
        // The loop gave these flags values above 100; they are set back to 1.
        grid.AutoRefresh = 1;
        grid.Shown = 1;
        grid.RowQueueBusy = 1;
        grid.HeaderQueueBusy = 1;
        // The same values as queued, so the grid's save writes them where Spelled writes
        // x.rowRequests.
        for (const auto& r : queued.rowRequests) grid.PaintRows(r[0], r[1], r[2], r[3], r[4], 0);
        for (int32_t h : queued.headerRequests) grid.PaintHeader(h, 0);
    }
};

}  // namespace

// The grid's own save must match the spelled stream byte for byte.
TEST_F(GridStreamLayout, SaveWritesEveryFieldInItsPlace) { EXPECT_EQ(Saved(grid), Spelled(grid, queued)); }

// A load takes every field from its slot, whatever the reserved slots hold,
// and drops the paint requests of the session that wrote it.
TEST_F(GridStreamLayout, LoadTakesEveryFieldAndLeavesTheReservedSlots) {
    // The stream is loaded once as this program writes the reserved slots, and once with them
    // filled.
    for (bool filled : {false, true}) {
        SCOPED_TRACE(filled);
        ByteBlock bytes = Spelled(grid, Extras{queued.rowRequests, queued.headerRequests, filled});
        Grid loaded;
        MemoryInputStream in(bytes);
        loaded.Load(in);
        EXPECT_TRUE(in.Good());
        // The load must consume exactly the spelled bytes, no fewer and no more.
        EXPECT_EQ(in.Remaining(), 0);
        // Equals skips the lists, rows and columns, so the re-save below is what checks them.
        EXPECT_TRUE(loaded.Equals(grid));
        // Re-saving with empty Extras shows that the paint requests are gone and the reserved
        // slots are back to their defaults, whichever form was loaded.
        EXPECT_EQ(Saved(loaded), Spelled(grid, Extras{}));
    }
}

// A copy takes every field but the queues' busy flags and the scroll bars;
// a comparison looks at the single values and the font faces, not at the
// lists, the rows, the columns or the cell font.
TEST_F(GridStreamLayout, CopiesAndComparisonsTakeTheirFields) {
    // The unique_ptr owns the clone; the cast below relies on Clone returning a Grid.
    std::unique_ptr<ObjectBase> made(grid.Clone());
    Grid& copy = static_cast<Grid&>(*made);
    EXPECT_TRUE(copy.Equals(grid));
    // The copy's busy flags start at 0 and its scroll bars match a fresh grid's, not the source's.
    EXPECT_EQ(copy.RowQueueBusy, 0);
    EXPECT_EQ(copy.HeaderQueueBusy, 0);
    EXPECT_EQ(copy.VerticalBar.Maximum, Grid().VerticalBar.Maximum);
    // Once these are put back by hand, the copy's save matches the spelled stream without
    // requests, so the copy took every other stream field, lists and rows included.
    copy.RowQueueBusy = copy.HeaderQueueBusy = 1;
    copy.VerticalBar.Assign(grid.VerticalBar);
    copy.HorizontalBar.Assign(grid.HorizontalBar);
    EXPECT_EQ(Saved(copy), Spelled(grid, Extras{}));

    // Each scalar in turn is raised by 1000 and then restored, so each field is shown to be
    // compared on its own.
    for (size_t i = 0; i < std::size(kScalars); ++i) {
        const int32_t kept = copy.*kScalars[i];
        copy.*kScalars[i] = kept + 1000;
        EXPECT_FALSE(copy.Equals(grid)) << i;
        copy.*kScalars[i] = kept;
    }
    // Fields outside kScalars that Equals still looks at.
    const std::function<void(Grid&)> compared[] = {
        [](Grid& g) { g.CellFontName = u"楷体"; },
        [](Grid& g) { g.HeaderFontName = u"楷体"; },
        [](Grid& g) { g.ProgressRect.Bottom = 40; },
        [](Grid& g) { g.HeaderCheckState = 1; },
        [](Grid& g) { g.PressTick = 5; },
    };
    for (const auto& change : compared) {
        Grid changed;
        // Each change starts from a fresh grid assigned from the fixture's, which compares equal.
        changed.Assign(grid);
        change(changed);
        // The pointer difference gives the change's index for the failure message.
        EXPECT_FALSE(changed.Equals(grid)) << (&change - compared);
    }
    // Changes that Equals must not see: lists, images, the cell font's size, rows, columns, the
    // busy flags and the bars.
    const std::function<void(Grid&)> uncompared[] = {
        [](Grid& g) { g.RowImages.Clear(); },
        [](Grid& g) { g.RowImageModes.Add(1); },
        [](Grid& g) { g.HeaderImages.Clear(); },
        [](Grid& g) { g.HeaderImageModes.Add(1); },
        [](Grid& g) { g.CellFont.PointSize = 30; },
        [](Grid& g) { g.ColumnRightEdges.Add(1); },
        [](Grid& g) { g.VisibleColumns.Add(1); },
        [](Grid& g) { g.PaintedSelection.Add(1); },
        [](Grid& g) { g.VisibleSelection.Add(1); },
        [](Grid& g) { g.CutTexts.clear(); },
        [](Grid& g) { g.SelectedRows.Add(0, g.RowCount()); },
        [](Grid& g) { g.SetCellText(0, 1, u"商品二"); },
        [](Grid& g) { g.SetColumnWidth(0, 80, false, true); },
        [](Grid& g) { g.RowQueueBusy = 5; },
        [](Grid& g) { g.HeaderQueueBusy = 5; },
        [](Grid& g) { g.VerticalBar.Maximum = 1; },
    };
    for (const auto& change : uncompared) {
        Grid changed;
        changed.Assign(grid);
        change(changed);
        EXPECT_TRUE(changed.Equals(grid)) << (&change - uncompared);
    }
}
