// The grid as a window, offscreen with the fake input state: selection by
// click, Ctrl, Shift and Ctrl+A, keys, wheel and bars, column resize, header
// sort with its mark, inline editing, scrolling into view and painted pixels.
#include "grid/CenWuChaoLieKuang.h"

#include "platform/os/DpiScale.h"
#include "platform/ui/BitmapObject.h"
#include "platform/ui/InputState.h"
#include "platform/ui/PainterControl.h"
#include "platform/ui/WinForm.h"
#include "tests/support/input/FakeInputState.h"
#include "tests/support/input/PointerWaysOff.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct GridWindow : ::testing::Test {
    ScopedFakeInputState input;
    WinForm form;
    CenWuChaoLieKuang grid;
    std::vector<std::pair<int, int>> selections;  // (row, how)

    void SetUp() override {
        if (ControlDpiFactor() != 1) GTEST_SKIP() << "needs a DPI factor of 1";
        form.Move(0, 0, 700, 500);
        ASSERT_TRUE(form.CreateForm());
        grid.RowHeightSetting = 30;
        grid.AutoRefresh = 0;
        for (int c = 0; c < 6; ++c) grid.AddColumn(u"列" + Text::FromInt(c), 90, -1);
        grid.AutoRefresh = 1;
        ASSERT_TRUE(grid.CreateAt(&form, 0, 0, 600, 400));
        grid.SelectionChanged.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
            selections.emplace_back(static_cast<int>(a.Arg1), static_cast<int>(a.Arg2));
            return 0;
        });
        TestInput::ShowAndActivate(form);
        TestInput::ProcessEvents();
    }
    // The pointer brought to rest on the header's third column, the form active.
    PointerRest RestOnHeader() {
        auto tick = [this] { grid.DragTimerTick(&grid.HoverTimer); };
        TestInput::ShowAndActivate(form);
        TestInput::PointerTo(*input, grid.HeaderSurface, 221, 5);
        TestInput::PointerTo(*input, grid.HeaderSurface, 220, 5);
        tick();
        return PointerRest{*input, grid.HeaderSurface, 220, 5, tick, [this] { return grid.HotColumn == 2; }};
    }
    void AddRows(int n) {
        for (int i = 0; i < n; ++i)
            grid.InsertRow(-1, u"", -1, i, TextArray{Text::FromInt(i), u"商品" + Text::FromInt(i), Text::FromInt(n - i)});
    }
    int Pitch() const { return grid.RowHeight + grid.RowSpacing; }
    // y in the body of the middle of a drawn row place.
    int PlaceY(int place) const { return place * Pitch() + Pitch() / 2; }
    void Click(int x, int y, int flags = 0) {
        TestInput::MouseMove(grid.BodySurface, x, y);
        TestInput::MouseDown(grid.BodySurface, TestInput::Left, x, y, flags);
        TestInput::MouseUp(grid.BodySurface, TestInput::Left, x, y, flags);
    }
    void Key(int vk, int flags = 0) {
        grid.BodySurface.SetFocus();
        TestInput::KeyDown(grid.BodySurface, vk, flags);
    }
    IntArray Selected() const { return grid.SelectedRows.Rows(); }
    // Moves the fake cursor over the header at x and lets the hover timer look.
    void HoverHeader(int x) {
        PointInfo origin = grid.HeaderSurface.ClientToScreen(PointInfo{0, 0});
        input->SetCursorPos(origin.X + x, origin.Y + 5);
        TestInput::MouseMove(grid.HeaderSurface, x, 5);
        grid.DragTimerTick(&grid.HoverTimer);
    }
};

TEST_F(GridWindow, ClickCtrlShiftAndCtrlASelectRows) {
    AddRows(30);
    grid.EnableMultiSelect();
    Click(100, PlaceY(2));
    EXPECT_EQ(Selected(), (IntArray{2}));
    input->SetKeyDown(VK_CONTROL, true);
    Click(100, PlaceY(4), KeyFlagCtrl);
    EXPECT_EQ(Selected(), (IntArray{2, 4}));
    Click(100, PlaceY(2), KeyFlagCtrl);
    EXPECT_EQ(Selected(), (IntArray{4}));
    input->SetKeyDown(VK_CONTROL, false);
    input->SetKeyDown(VK_SHIFT, true);
    Click(100, PlaceY(7), KeyFlagShift);
    EXPECT_EQ(Selected(), (IntArray{4, 5, 6, 7}));
    input->SetKeyDown(VK_SHIFT, false);
    EXPECT_EQ(selections, (std::vector<std::pair<int, int>>{{2, 1}, {4, 1}, {2, 1}, {7, 1}}));
    EXPECT_TRUE(grid.IsRowSelected(6));
    EXPECT_FALSE(grid.IsRowSelected(8));

    // Shift with nothing selected takes the rows from 0.
    grid.SelectedRows.Clear();
    input->SetKeyDown(VK_SHIFT, true);
    Click(100, PlaceY(3), KeyFlagShift);
    input->SetKeyDown(VK_SHIFT, false);
    EXPECT_EQ(Selected(), (IntArray{0, 1, 2, 3}));

    selections.clear();
    Key('A', KeyFlagCtrl);
    EXPECT_EQ(grid.SelectedRows.Count(), 30);
    EXPECT_TRUE(selections.empty());

    // A press below the last row keeps the selection unless asked to clear it.
    grid.ClearRows();
    AddRows(2);
    Click(100, PlaceY(0));
    Click(100, PlaceY(5));
    EXPECT_EQ(Selected(), (IntArray{0}));
    EXPECT_EQ(selections.back(), std::make_pair(-1, 1));
    grid.ClickEmptyClearsSelection = 1;
    Click(100, PlaceY(5));
    EXPECT_TRUE(Selected().IsEmpty());
}

TEST_F(GridWindow, KeysMoveTheSelectionAndTheBarFollows) {
    AddRows(100);
    grid.EnableMultiSelect();
    ASSERT_EQ(grid.VerticalBarShown, 1);
    int visible = grid.VisibleRowCount;
    Key(VK_DOWN);  // nothing selected: row 0
    EXPECT_EQ(grid.GetCurrentRow(), 0);
    EXPECT_EQ(selections.back(), std::make_pair(0, 2));
    Key(VK_UP);  // row 0 stays and nothing is raised
    EXPECT_EQ(selections.size(), 1u);
    for (int i = 0; i < visible + 3; ++i) Key(VK_DOWN);
    int row = visible + 3;
    EXPECT_EQ(grid.GetCurrentRow(), row);
    EXPECT_GT(grid.TopRow, 0);
    EXPECT_LE(grid.TopRow, row);
    EXPECT_GE(grid.TopRow + visible - 1, row);
    EXPECT_EQ(grid.VerticalBar.Position, grid.TopRow + 1);

    Key(VK_END);
    EXPECT_EQ(grid.GetCurrentRow(), 99);
    EXPECT_EQ(grid.VerticalBar.Position, grid.TopRow + 1);
    EXPECT_EQ(grid.VerticalBar.Position, grid.VerticalBar.Maximum);
    Key(VK_DOWN);  // the last row: nothing
    EXPECT_EQ(grid.GetCurrentRow(), 99);
    Key(VK_PRIOR);
    EXPECT_EQ(grid.GetCurrentRow(), 99 - (visible - 2));
    EXPECT_LE(grid.TopRow, grid.GetCurrentRow());
    Key(VK_HOME);
    EXPECT_EQ(grid.GetCurrentRow(), 0);
    EXPECT_EQ(grid.TopRow, 0);
    EXPECT_EQ(grid.VerticalBar.Position, 1);
    Key(VK_NEXT);
    EXPECT_EQ(grid.GetCurrentRow(), visible - 2);
    EXPECT_EQ(grid.VerticalBar.Position, grid.TopRow + 1);
}

TEST_F(GridWindow, WheelScrollsAndTheBarFollows) {
    AddRows(100);
    TestInput::Wheel(grid.BodySurface, -120 * 3, 50, 50);
    EXPECT_EQ(grid.TopRow, 3);
    EXPECT_EQ(grid.VerticalBar.Position, 4);
    TestInput::Wheel(grid.BodySurface, 120 * 5, 50, 50);
    EXPECT_EQ(grid.TopRow, 0);
    EXPECT_EQ(grid.VerticalBar.Position, 1);
    grid.VerticalBar.SetPosition(grid.VerticalBar.Maximum + 10);
    EXPECT_EQ(grid.TopRow, grid.VerticalBar.Maximum - 1);
    // The last row is drawn in the second-to-last place or above.
    EXPECT_LE(99 - grid.TopRow, grid.VisibleRowCount - 1);
}

TEST_F(GridWindow, ColumnDragChangesTheWidthAndNeverHidesIt) {
    AddRows(3);
    // The right border of column 1 lies at 180.
    HoverHeader(178);
    ASSERT_EQ(grid.ResizeColumn, 1);
    EXPECT_EQ(grid.HeaderSurface.GetCursorShape(), CursorSizeWE);
    input->SetKeyDown(VK_LBUTTON, true);
    TestInput::MouseDown(grid.HeaderSurface, TestInput::Left, 178, 5);
    EXPECT_TRUE(grid.ResizeTimer.IsRunning());
    PointInfo origin = grid.HeaderSurface.ClientToScreen(PointInfo{0, 0});
    input->SetCursorPos(origin.X + 208, origin.Y + 5);
    grid.DragTimerTick(&grid.ResizeTimer);
    EXPECT_EQ(grid.GetColumnWidth(1), 120);
    input->SetCursorPos(origin.X - 400, origin.Y + 5);
    grid.DragTimerTick(&grid.ResizeTimer);
    EXPECT_EQ(grid.GetColumnWidth(1), 2 * grid.CellMargin);
    input->SetKeyDown(VK_LBUTTON, false);
    grid.DragTimerTick(&grid.ResizeTimer);
    EXPECT_FALSE(grid.ResizeTimer.IsRunning());
}

// The header's hover looks once after a move and then sleeps while the pointer
// rests; the header's leave event ends the hot look wherever the pointer went.
TEST_F(GridWindow, TheHeadersHoverSleepsAtRestAndEndsWhenThePointerLeaves) {
    AddRows(3);
    auto pointerTo = [&](int x, int y) { TestInput::PointerTo(*input, grid.HeaderSurface, x, y); };
    struct Case {
        const char* name;
        int x, y;  // where the pointer goes off the header (header coordinates)
    } cases[] = {{"into the body", 5, 200}, {"off the window", 900, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pointerTo(221, 5);
        pointerTo(220, 5);
        ASSERT_TRUE(grid.HoverTimer.IsRunning());
        grid.DragTimerTick(&grid.HoverTimer);
        EXPECT_EQ(grid.HotColumn, 2);
        EXPECT_FALSE(grid.HoverTimer.IsRunning());
        pointerTo(c.x, c.y);
        EXPECT_EQ(grid.HotColumn, -1);
        EXPECT_EQ(grid.PaintedHotColumn, -1);
        EXPECT_FALSE(grid.HoverTimer.IsRunning());
    }
}

// The hot look lasts only while the pointer is over the header: each way the
// pointer goes from a rest on it ends the look with the poll asleep, a move
// over the body after it leaves it ended, and the next move brings it back.
TEST_F(GridWindow, TheHeadersHotLookEndsEachWayThePointerGoes) {
    AddRows(3);
    auto pointerTo = [&](int x, int y) { TestInput::PointerTo(*input, grid.HeaderSurface, x, y); };
    auto tick = [&] { grid.DragTimerTick(&grid.HoverTimer); };
    for (const PointerWayOff& way : PointerWaysOff()) {
        SCOPED_TRACE(way.name);
        PointerRest rest = RestOnHeader();
        ASSERT_EQ(grid.HotColumn, 2);
        ASSERT_FALSE(grid.HoverTimer.IsRunning());  // at rest: the poll sleeps
        std::shared_ptr<void> window = way.go(rest);
        EXPECT_FALSE(rest.lookNotBack);
        EXPECT_EQ(grid.HotColumn, -1);
        EXPECT_EQ(grid.PaintedHotColumn, -1);
        EXPECT_FALSE(grid.HoverTimer.IsRunning());
        window.reset();
        TestInput::ShowAndActivate(form);
        pointerTo(220, 200);  // over the body
        EXPECT_EQ(grid.HotColumn, -1);
        pointerTo(220, 5);
        tick();
        EXPECT_EQ(grid.HotColumn, 2);
        pointerTo(220, 200);
        ASSERT_EQ(grid.HotColumn, -1);
    }
}

// A hot look the pointer lost without moving comes back once the pointer
// rests on the header again, each way, with the poll asleep; and it goes
// again with the pointer, also where only the program sees the move off it.
TEST_F(GridWindow, TheHeadersHotLookComesBackUnderAPointerAtRestEachWay) {
    AddRows(3);
    auto pointerTo = [&](int x, int y) { TestInput::PointerTo(*input, grid.HeaderSurface, x, y); };
    for (const PointerWayBack& way : PointerWaysBack()) {
        SCOPED_TRACE(way.name);
        PointerRest rest = RestOnHeader();
        ASSERT_EQ(grid.HotColumn, 2);
        ASSERT_FALSE(grid.HoverTimer.IsRunning());
        way.go(rest);
        EXPECT_EQ(rest.lookMeanwhile, way.keeps);
        EXPECT_EQ(grid.HotColumn, 2);
        EXPECT_EQ(grid.PaintedHotColumn, 2);
        EXPECT_FALSE(grid.HoverTimer.IsRunning());
        pointerTo(220, 200);  // one move straight off, over the body
        EXPECT_EQ(grid.HotColumn, -1);
    }
}

// A press on the header acts on the column under the press, also when the
// hover timer has not looked since the pointer came back (a busy machine, or
// the pointer coming from another control): not on what the hover saw last.
TEST_F(GridWindow, HeaderPressActsOnTheColumnUnderItBeforeTheHoverLooks) {
    AddRows(3);
    std::vector<int> clicked;
    grid.HeaderClick.Bind([&](ObjectBase*, intptr_t, EventArgs& a) {
        clicked.push_back(static_cast<int>(a.Arg1));
        return 0;
    });
    const PointInfo origin = grid.HeaderSurface.ClientToScreen(PointInfo{0, 0});
    struct Case {
        const char* name;
        int lastHoverX;  // where the hover last looked before the pointer left; -1 none
        int pressX;
        int clickedColumn;  // -1: no click, a column resize starts
    } cases[] = {
        {"no hover yet", -1, 220, 2},
        {"left through column 1's border", 178, 310, 3},
        {"left over column 2", 220, 40, 0},
        {"pressed on column 1's border", 220, 178, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicked.clear();
        if (c.lastHoverX >= 0) {
            HoverHeader(c.lastHoverX);
            input->SetCursorPos(origin.X + 5, origin.Y + 200);  // into the body
            grid.DragTimerTick(&grid.HoverTimer);
            ASSERT_FALSE(grid.HoverTimer.IsRunning());
        }
        // Back onto the header and pressed at once: no hover tick between.
        input->SetCursorPos(origin.X + c.pressX, origin.Y + 5);
        TestInput::MouseMove(grid.HeaderSurface, c.pressX, 5);
        input->SetKeyDown(VK_LBUTTON, true);
        TestInput::MouseDown(grid.HeaderSurface, TestInput::Left, c.pressX, 5);
        EXPECT_EQ(grid.ResizeTimer.IsRunning(), c.clickedColumn == -1);
        input->SetKeyDown(VK_LBUTTON, false);
        TestInput::MouseUp(grid.HeaderSurface, TestInput::Left, c.pressX, 5);
        grid.DragTimerTick(&grid.ResizeTimer);
        EXPECT_EQ(clicked, c.clickedColumn == -1 ? std::vector<int>{} : std::vector<int>{c.clickedColumn});
        input->SetCursorPos(origin.X + 5, origin.Y + 200);
        grid.DragTimerTick(&grid.HoverTimer);
    }
}

TEST_F(GridWindow, HeaderClickSortsAndShowsTheMark) {
    AddRows(5);  // column 2 holds 5, 4, 3, 2, 1
    std::vector<int> clicked;
    grid.HeaderClick.Bind([&](ObjectBase*, intptr_t, EventArgs& a) {
        clicked.push_back(static_cast<int>(a.Arg1));
        GridSortAscending = GridSortAscending ? 0 : 1;
        grid.SortRows(1, static_cast<int>(a.Arg1));
        return 0;
    });
    GridSortAscending = 0;
    HoverHeader(220);
    ASSERT_EQ(grid.HotColumn, 2);
    TestInput::MouseDown(grid.HeaderSurface, TestInput::Left, 220, 5);
    EXPECT_EQ(clicked, (std::vector<int>{2}));
    EXPECT_EQ(grid.GetCellText(0, 2), Text(u"1"));
    EXPECT_EQ(grid.SortedColumn(), 2);
    EXPECT_TRUE(grid.SortedAscending());
    // The mark: grey pixels near the right of column 2's header cell, none in column 1's.
    auto greyIn = [&](int left, int right) {
        int n = 0;
        for (int x = left; x < right; ++x)
            for (int y = 0; y < grid.HeaderSurface.GetClientHeight(); ++y)
                if (grid.HeaderSurface.GetPixel(x, y) == 0x808080) ++n;
        return n;
    };
    EXPECT_GT(greyIn(250, 270), 10);
    EXPECT_EQ(greyIn(160, 180), 0);
    TestInput::MouseDown(grid.HeaderSurface, TestInput::Left, 220, 5);
    EXPECT_EQ(grid.GetCellText(0, 2), Text(u"5"));
    EXPECT_FALSE(grid.SortedAscending());
    EXPECT_GT(greyIn(250, 270), 10);
}

TEST_F(GridWindow, InlineEditCommitsOnEnterAndCancelsOnEscape) {
    AddRows(5);
    grid.Editable = 1;
    std::vector<Text> edits;
    grid.CellEdited.Bind([&](ObjectBase*, intptr_t, EventArgs& a) {
        edits.push_back(*static_cast<const Text*>(a.Pointer) + u"->" + a.TextArg);
        return 0;
    });
    // The second press on the same cell opens the editor.
    Click(100, PlaceY(1));
    EXPECT_FALSE(grid.IsEditing());
    Click(100, PlaceY(1));
    ASSERT_TRUE(grid.IsEditing());
    EXPECT_TRUE(grid.CellEditor.IsVisible());
    EXPECT_EQ(grid.CellEditor.GetText(), Text(u"商品1"));
    EXPECT_EQ(grid.CellEditor.GetLeft(), 89);
    grid.CellEditor.SetText(u"新标题");
    TestInput::KeyDown(grid.CellEditor, VK_RETURN);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_FALSE(grid.CellEditor.IsVisible());
    EXPECT_EQ(grid.GetCellText(1, 1), Text(u"新标题"));
    EXPECT_EQ(edits, (std::vector<Text>{u"商品1->新标题"}));

    // Esc keeps the cell; F2 opens on the cell of the last press.
    Click(100, PlaceY(2));
    Key(VK_F1 + 1);
    ASSERT_TRUE(grid.IsEditing());
    grid.CellEditor.SetText(u"丢弃");
    TestInput::KeyDown(grid.CellEditor, VK_ESCAPE);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.GetCellText(2, 1), Text(u"商品2"));
    EXPECT_EQ(edits.size(), 1u);

    // BeforeEdit can refuse.
    grid.BeforeEdit.Bind([](ObjectBase*, intptr_t, EventArgs&) { return 1; });
    EXPECT_FALSE(grid.BeginCellEdit(0, 0, 2));
}

TEST_F(GridWindow, EditAfterHorizontalScrollLandsOnTheRightCell) {
    for (int c = 0; c < 6; ++c) grid.SetColumnWidth(c, 0, false, true);
    grid.ClearRows();
    CenWuChaoLieKuang& g = grid;
    g.AutoRefresh = 0;
    g.AutoRefresh = 1;
    for (int c = 0; c < 6; ++c) g.SetColumnWidth(c, 200, false, true);
    AddRows(3);
    g.PaintHeader(0, 0);
    ASSERT_EQ(g.HorizontalBarShown, 1);
    g.HorizontalBar.SetPosition(6);  // the second shown column first
    EXPECT_EQ(g.FirstVisibleColumn, 1);
    ASSERT_TRUE(g.BeginCellEdit(0, 3, 2));
    EXPECT_EQ(g.CellEditor.GetText(), Text());
    int k = 3 - g.FirstVisibleColumn;
    EXPECT_EQ(g.CellEditor.GetLeft(), g.ColumnRightEdges[k - 1] - 1);
    g.CancelCellEdit();
    ASSERT_TRUE(g.BeginCellEdit(1, 1, 2));
    EXPECT_EQ(g.CellEditor.GetText(), Text(u"商品1"));
    g.CancelCellEdit();
    // A column the header did not reach is painted first, then edited.
    g.FirstVisibleColumn = 0;
    g.PaintHeader(1, 1);
    ASSERT_TRUE(g.BeginCellEdit(2, 5, 2));
    EXPECT_EQ(g.EditColumn, 5);
    EXPECT_GE(5 - g.FirstVisibleColumn, 0);
    EXPECT_LT(5 - g.FirstVisibleColumn, g.ColumnRightEdges.Count());
}

TEST_F(GridWindow, EnsureVisibleWithAColumnMovesTheVerticalBarToo) {
    AddRows(200);
    grid.EnsureVisible(150, 2);
    EXPECT_GT(grid.TopRow, 0);
    EXPECT_EQ(grid.VerticalBar.Position, grid.TopRow + 1);
    int top = grid.TopRow;
    // The next wheel turn goes on from there instead of jumping back.
    TestInput::Wheel(grid.BodySurface, -120, 50, 50);
    EXPECT_EQ(grid.TopRow, top + 1);
    // Without a column it ends as the last fully shown row.
    grid.EnsureVisible(20, -1);
    EXPECT_EQ(grid.TopRow, 20 + (grid.HorizontalBarShown ? 1 : 0) - grid.VisibleRowCount + 2);
}

BitmapObject Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    int stride = (w * 3 + 3) & ~3;
    ByteBlock bmp;
    auto le = [&](uint32_t v, int n) { for (int i = 0; i < n; ++i) bmp.AppendByte(static_cast<uint8_t>(v >> (8 * i))); };
    bmp.AppendByte('B'); bmp.AppendByte('M'); le(54 + stride * h, 4); le(0, 4); le(54, 4);
    le(40, 4); le(w, 4); le(h, 4); le(1, 2); le(24, 2); le(0, 4); le(stride * h, 4); le(2835, 4); le(2835, 4);
    le(0, 4); le(0, 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) { bmp.AppendByte(b); bmp.AppendByte(g); bmp.AppendByte(r); }
        for (int p = w * 3; p < stride; ++p) bmp.AppendByte(0);
    }
    return BitmapObject::FromBytes(bmp);
}

TEST_F(GridWindow, DotsAreMeasuredInTheNewCellFont) {
    const int small = grid.DotsWidth;
    grid.CellFontSize = 30;
    grid.OnResize();
    PainterControl probe;
    probe.SetFontText(grid.CellFont.ToText());
    EXPECT_EQ(grid.DotsWidth, probe.MeasureText(u"..").Width);
    EXPECT_GT(grid.DotsWidth, small);
}

TEST_F(GridWindow, PaintedPixels) {
    BitmapObject green = Solid(12, 12, 0, 200, 0);
    grid.AddRowImage(ByteBlock(), &green);
    grid.CheckBoxes = 1;
    AddRows(4);
    grid.SetRowValue(2, 0, false);
    grid.SetCheckState(1, 1, false);
    grid.EnableMultiSelect();
    Click(300, PlaceY(3));
    grid.PaintRows(-1, -1, 0, 0, 0, 0);
    PainterControl& b = grid.BodyBuffer;
    int pitch = Pitch();
    // Selected row background, away from text.
    EXPECT_EQ(b.GetPixel(185, 3 * pitch + 3), static_cast<uint32_t>(grid.SelectedRowColour));
    EXPECT_EQ(b.GetPixel(185, 2 * pitch + 3), static_cast<uint32_t>(grid.BodyColour));
    // Grid lines: below place 0 and right of column 0.
    EXPECT_EQ(b.GetPixel(300, pitch), static_cast<uint32_t>(grid.GridLineColour));
    EXPECT_EQ(b.GetPixel(90, pitch / 2), static_cast<uint32_t>(grid.GridLineColour));
    // A ticked check box in row 1: red inside a blue frame.
    int boxX = grid.CellMargin + static_cast<int>(0.3 * grid.CellMargin);
    int boxY = (pitch - grid.CheckBoxSize) / 2 + pitch + 1;
    EXPECT_EQ(b.GetPixel(boxX + grid.CheckBoxSize / 2, boxY + grid.CheckBoxSize / 2), 0x0000FFu);
    EXPECT_EQ(b.GetPixel(boxX, boxY + grid.CheckBoxSize / 2), 0xFF0000u);
    // The row image of row 2 after its check box.
    int imageX = boxX + grid.CellMargin + grid.CheckBoxSize + static_cast<int>(0.3 * grid.CellMargin);
    EXPECT_EQ(b.GetPixel(imageX + 6, 2 * pitch + pitch / 2), 0x00C800u);
    // What the buffer shows is what the visible surface shows.
    EXPECT_EQ(grid.BodySurface.GetPixel(185, 3 * pitch + 3), static_cast<uint32_t>(grid.SelectedRowColour));
}

TEST_F(GridWindow, CheckBoxPressTogglesWithoutSelecting) {
    grid.CheckBoxes = 1;
    AddRows(3);
    grid.EnableMultiSelect();
    std::vector<int> states;
    grid.CheckBoxClicked.Bind([&](ObjectBase*, intptr_t, EventArgs& a) { states.push_back(static_cast<int>(a.Arg2)); return 0; });
    int boxX = grid.CellMargin + 2;
    Click(boxX, Pitch() + Pitch() / 2);
    Click(boxX, Pitch() + Pitch() / 2);
    EXPECT_EQ(states, (std::vector<int>{1, 0}));
    EXPECT_TRUE(grid.SelectedRows.IsEmpty());
    EXPECT_TRUE(selections.empty());
}

TEST_F(GridWindow, DoubleClickActivatesAndRightClickSelectsFirst) {
    AddRows(4);
    grid.EnableMultiSelect();
    std::vector<std::pair<int, int>> activated, right;
    grid.CellActivated.Bind([&](ObjectBase*, intptr_t, EventArgs& a) {
        activated.emplace_back(static_cast<int>(a.Arg1), static_cast<int>(a.Arg2));
        return 0;
    });
    grid.BodyRightClick.Bind([&](ObjectBase*, intptr_t, EventArgs& a) {
        right.emplace_back(static_cast<int>(a.Arg1), static_cast<int>(a.Arg2));
        return 0;
    });
    TestInput::MouseMove(grid.BodySurface, 100, PlaceY(1));
    TestInput::DoubleClick(grid.BodySurface, TestInput::Left, 100, PlaceY(1));
    EXPECT_EQ(activated, (std::vector<std::pair<int, int>>{{1, 1}}));
    TestInput::MouseMove(grid.BodySurface, 200, PlaceY(3));
    TestInput::MouseDown(grid.BodySurface, TestInput::Right, 200, PlaceY(3));
    EXPECT_EQ(Selected(), (IntArray{3}));
    EXPECT_EQ(right, (std::vector<std::pair<int, int>>{{3, 2}}));
    EXPECT_EQ(selections.back(), std::make_pair(3, 3));
}

TEST_F(GridWindow, CutCellShowsItsTextAsToolTip) {
    AddRows(3);
    Text longText = u"一段很长很长的商品标题文字，放不进这一列";
    grid.SetCellText(1, 1, longText);
    grid.PaintRows(-1, -1, 0, 0, 0, 0);
    TestInput::MouseMove(grid.BodySurface, 120, PlaceY(1));
    EXPECT_EQ(grid.BodySurface.GetToolTipText(), longText);
    TestInput::MouseMove(grid.BodySurface, 120, PlaceY(0));
    EXPECT_EQ(grid.BodySurface.GetToolTipText(), Text());
    // Right of every column: no cell, no tip.
    TestInput::MouseMove(grid.BodySurface, 590, PlaceY(1));
    EXPECT_EQ(grid.HotCellColumn, -1);
    EXPECT_EQ(grid.BodySurface.GetToolTipText(), Text());
}

TEST_F(GridWindow, DragSelectsTheRowsBetweenPressAndPointer) {
    AddRows(20);
    grid.EnableMultiSelect();
    PointInfo origin = grid.BodySurface.ClientToScreen(PointInfo{0, 0});
    input->SetCursorPos(origin.X + 100, origin.Y + PlaceY(1));
    input->SetKeyDown(VK_LBUTTON, true);
    TestInput::MouseMove(grid.BodySurface, 100, PlaceY(1));
    TestInput::MouseDown(grid.BodySurface, TestInput::Left, 100, PlaceY(1));
    TestInput::MouseMove(grid.BodySurface, 100, PlaceY(1) + 3);
    EXPECT_TRUE(grid.DragTimer.IsRunning());
    input->SetCursorPos(origin.X + 100, origin.Y + PlaceY(4));
    grid.DragTimerTick(&grid.DragTimer);
    EXPECT_EQ(Selected(), (IntArray{1, 2, 3, 4}));
    input->SetCursorPos(origin.X + 100, origin.Y + PlaceY(0));
    grid.DragTimerTick(&grid.DragTimer);
    EXPECT_EQ(Selected(), (IntArray{0, 1}));
    input->SetKeyDown(VK_LBUTTON, false);
    grid.DragTimerTick(&grid.DragTimer);
    EXPECT_FALSE(grid.DragTimer.IsRunning());
}

TEST(GridLayout, HorizontalBarCountsFiveStepsPerShownColumn) {
    if (ControlDpiFactor() != 1) GTEST_SKIP() << "needs a DPI factor of 1";
    WinForm form;
    form.Move(0, 0, 700, 500);
    ASSERT_TRUE(form.CreateForm());
    CenWuChaoLieKuang grid;
    for (int c = 0; c < 13; ++c) grid.AddColumn(u"c", c == 4 || c == 9 ? 0 : 100, -1);
    ASSERT_TRUE(grid.CreateAt(&form, 0, 0, 450, 300));
    TestInput::ShowAndActivate(form);
    TestInput::ProcessEvents();
    grid.PaintHeader(0, 0);
    ASSERT_EQ(grid.BodyBuffer.GetClientWidth(), 450);
    EXPECT_EQ(grid.HorizontalBarShown, 1);
    // 11 shown columns, the last four fit: 5 x 11 - 5 x 4 + 5.
    EXPECT_EQ(grid.HorizontalBar.Maximum, 40);
    grid.HorizontalBar.SetPosition(36);  // 36 / 5 rounded up: the 8th shown column
    EXPECT_EQ(grid.FirstVisibleColumn, 8);
    EXPECT_EQ(grid.VisibleColumns.Get(0), 8);
    // No rows: no vertical bar.
    EXPECT_EQ(grid.VerticalBarShown, 0);
    // Narrow columns together: no horizontal bar, and its position goes back to 1.
    for (int c = 0; c < 13; ++c) grid.SetColumnWidth(c, c == 4 || c == 9 ? 0 : 20, false, true);
    grid.PaintHeader(0, 0);
    EXPECT_EQ(grid.HorizontalBarShown, 0);
    EXPECT_EQ(grid.HorizontalBar.Position, 1);
}

}  // namespace

TEST_F(GridWindow, WidestColumnsPaintAndHitTestWithoutOverflow) {
    AddRows(3);
    grid.AutoRefresh = 0;
    grid.SetColumnWidth(1, INT32_MAX, false, true);
    CenWuChaoLieKuang wide;
    wide.AddColumn(u"a", 50, -1);
    wide.AddColumn(u"b", INT32_MAX, -1);
    wide.AddColumn(u"c", INT32_MAX, -1);
    wide.InsertRow(-1, u"x", -1, 0, TextArray{u"1", u"2", u"3"});
    ASSERT_TRUE(wide.CreateAt(&form, 0, 0, 300, 200));
    TestInput::ProcessEvents();
    wide.PaintHeader(0, 1);
    wide.PaintRows(-1, -1, 1, 0, 0, 1);
    wide.UpdateHotCell(100, 10, 1);
    wide.EnsureVisible(0, 2);
    wide.AutoSizeColumns(1.0, 1.0);
    EXPECT_GT(wide.GetColumnWidth(1), 0);
}
