// The grid classes loaded from damaged copies of their stream: a load either
// refuses the stream (status -3, the object reset) or gives a grid whose
// operations, painting and input stay inside its rows, columns and images.
#include "grid/CenWuChaoLieKuang.h"
#include "grid/CenWuChaoLieKuangBiaoTouLie.h"
#include "tests/grid/ForgedSelection.h"

#include "platform/core/Streams.h"
#include "platform/os/DpiScale.h"
#include "platform/ui/BitmapObject.h"
#include "platform/ui/InputState.h"
#include "platform/ui/WinForm.h"
#include "tests/support/common/ForgedStreams.h"
#include "tests/support/input/FakeInputState.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

namespace {

BitmapObject SmallImage() {
    // 3 x 2 white pixels, 24 bits, bottom-up.
    ByteBlock bmp;
    auto le = [&bmp](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) bmp.AppendByte(static_cast<uint8_t>(v >> (8 * i)));
    };
    bmp.AppendByte('B');
    bmp.AppendByte('M');
    le(54 + 24, 4);
    le(0, 4);
    le(54, 4);
    le(40, 4);
    le(3, 4);
    le(2, 4);
    le(1, 2);
    le(24, 2);
    for (int i = 0; i < 6; ++i) le(0, 4);
    for (int i = 0; i < 24; ++i) bmp.AppendByte(0xFF);
    return BitmapObject::FromBytes(bmp);
}

// A grid with something in every streamed list: images, columns with a header
// image, rows with values, check states and a selection.
void FillSample(CenWuChaoLieKuang& grid) {
    const BitmapObject image = SmallImage();
    grid.AddRowImage(ByteBlock(), &image);
    grid.AddHeaderImage(image.ToBmpBytes());
    grid.AddColumn(u"序号", 60, -1);
    grid.AddColumn(u"标题", 120, 0);
    grid.AddColumn(u"价格", 80, -1);
    grid.CheckBoxes = 1;
    grid.InsertRow(-1, u"", 0, 7, TextArray{u"1", u"商品一", u"9.9"});
    grid.InsertRow(-1, u"", -1, 8, TextArray{u"2", u"商品二"});
    grid.InsertRow(-1, u"3", 0, 9);
    grid.SetCheckState(1, 1, true);
    grid.EnableMultiSelect();
    grid.SelectedRows.Add(1, grid.RowCount());
    grid.SelectedRows.Add(2, grid.RowCount());
    grid.CurrentRow = 1;
    grid.TopRow = 1;
    grid.CutTexts[1] = u"商品二";
}

// Reads a loaded grid must survive: every row, cell and selection entry.
void ReadModel(CenWuChaoLieKuang& grid) {
    const int rows = grid.RowCount();
    EXPECT_GE(grid.GetCurrentRow(), -1);
    EXPECT_LT(grid.GetCurrentRow(), rows);
    for (int r = -1; r <= rows; ++r) {
        for (int c = -1; c <= grid.ColumnCount(); ++c) {
            grid.GetCellText(r, c);
            grid.GetCellTextColour(r, c);
        }
        grid.IsRowSelected(r);
        grid.GetRowBytes(r);
    }
    grid.CopyFirstRow();
}

// Every 13th byte: all four alignments of a field are met along the stream,
// at a fraction of the cost (each load builds several grids with their fonts).
std::vector<int> SampledOffsets(const ObjectBase& sample) {
    MemoryOutputStream out;
    sample.Save(out);
    std::vector<int> offsets;
    for (int i = 0; i < out.Block().Size(); i += 13) offsets.push_back(i);
    return offsets;
}

}  // namespace

TEST(GridForgedStreams, ColumnsLoadOrRefuseDamagedStreams) {
    CenWuChaoLieKuangBiaoTouLie column;
    column.Title = u"标题";
    column.Width = 120;
    column.HeaderImage = 0;
    LoadForgedStreams(column, CheckLoadedObject);
}

TEST(GridForgedStreams, GridLoadsOrRefusesDamagedStreams) {
    SetDpiScale(1.0);
    ResetControlDpiFactor();
    CenWuChaoLieKuang sample;
    FillSample(sample);
    LoadForgedStreams(sample, [](ObjectBase& object, int status) {
        CheckLoadedObject(object, status);
        auto& grid = static_cast<CenWuChaoLieKuang&>(object);
        if (status != StreamOk) {
            // A refused stream leaves a grid as new, whatever was read before.
            EXPECT_EQ(grid.RowCount(), 0);
            EXPECT_EQ(grid.ColumnCount(), 0);
        }
        ReadModel(grid);
    }, SampledOffsets(sample));
}

// A selected row past the rows is refused before anything is sized by it: the
// selection's table holds no more than the grid's few rows, loaded or refused.
TEST(GridForgedStreams, SelectionPastTheRowsIsRefusedWithoutSizingByIt) {
    struct Case {
        int32_t row;
        int status;
    } cases[] = {{2, StreamOk}, {3, StreamShortRead}, {-1, StreamShortRead}, {0x5fffffff, StreamShortRead},
                 {INT32_MAX, StreamShortRead}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        CenWuChaoLieKuang loaded;
        const ByteBlock stream = GridStreamSelectingRow(c.row);
        MemoryInputStream in(stream);
        loaded.Load(in);
        EXPECT_EQ(in.Status(), c.status);
        EXPECT_LE(loaded.SelectedRows.TableBytes(), 64u);
        if (c.status == StreamOk) {
            EXPECT_EQ(loaded.SelectedRows.Rows(), (IntArray{c.row}));
        } else {
            EXPECT_EQ(loaded.RowCount(), 0);
            EXPECT_TRUE(loaded.SelectedRows.IsEmpty());
        }
    }
}

// The loaded state is taken over by a grid that has a window, which then
// paints and takes input with it.
TEST(GridForgedStreams, ShownGridPaintsAndTakesInputWithLoadedState) {
    SetDpiScale(1.0);
    ResetControlDpiFactor();
    ScopedFakeInputState input;
    WinForm form;
    form.Move(0, 0, 500, 300);
    ASSERT_TRUE(form.CreateForm());
    CenWuChaoLieKuang shown;
    ASSERT_TRUE(shown.CreateAt(&form, 0, 0, 400, 200));
    TestInput::ShowAndActivate(form);
    TestInput::ProcessEvents();

    CenWuChaoLieKuang sample;
    FillSample(sample);
    LoadForgedStreams(sample, [&shown](ObjectBase& object, int status) {
        if (status != StreamOk) return;
        ASSERT_TRUE(shown.Assign(object));
        // As the grid's show handler leaves them, so that everything paints.
        shown.Shown = 1;
        shown.AutoRefresh = 1;
        ReadModel(shown);
        const int rows = shown.RowCount();
        shown.SetCheckState(0, 255, true);
        shown.SortRows(0, 0);
        shown.SortRows(13, shown.ColumnCount() - 1);
        shown.AutoSizeColumns(1.0, 1.0);
        shown.InsertRow(0, u"新", 0, 1);
        shown.DeleteRow(rows);
        shown.UpdateMetrics();
        shown.LayoutScrollBars();
        shown.PaintHeader(0, 1);
        shown.PaintRows(-1, -1, 1, 0, 0, 1);
        shown.DrainRowPaintQueue();
        shown.DrainHeaderPaintQueue();
        shown.EnsureVisible(shown.RowCount() - 1, shown.ColumnCount() - 1);
        shown.UpdateHotCell(30, 40, 1);
        shown.HandleMouseMove(&shown.HeaderSurface, 30, 5);
        shown.HandleMouseMove(&shown.BodySurface, 30, 40);
        shown.HandleKeyDown(VK_DOWN, 0);
        shown.HandleKeyDown(VK_END, 0);
        shown.HandleKeyDown(VK_SPACE, 0);
        shown.TrackMouse(&shown.BodySurface, 30, 40, 0, 0);
        shown.TrackMouse(&shown.HeaderSurface, 30, 5, 0, 0);
        shown.DragTimerTick(&shown.HoverTimer);
    }, SampledOffsets(sample));
}
