// The grid's mouse and keyboard input, selection, scrolling into view and
// inline editing.

#include "grid/CenWuChaoLieKuang.h"

#include "grid/GridDataGuard.h"

#include "platform/os/DpiScale.h"
#include "controls/WindowHelpers.h"
#include "platform/os/Clock.h"
#include "platform/ui/InputState.h"

#include <algorithm>

// Packs the row into Arg1 and the cause into Arg2 and returns the handlers' combined result. The
// causes used here are 1 for a real left press, 2 for a keyboard move and 3 for the press made by
// a right click.
int32_t CenWuChaoLieKuang::RaiseSelectionChanged(int32_t row, int32_t how) {
    EventArgs a;
    a.Arg1 = row;
    a.Arg2 = how;
    return SelectionChanged.Fire(this, a);
}

// --- scrolling -----------------------------------------------------------------

void CenWuChaoLieKuang::OnVerticalPosition(int32_t position) {
    // Bar positions are 1-based, so position 1 shows row 0; max keeps a position of 0 from giving
    // a negative top row. Scrolled tells the next double or right click that the rows under a
    // still pointer have changed.
    TopRow = std::max(0, position - 1);
    PaintRows(-1, -1, 0, 0, 0, 0);
    Scrolled = 1;
}

void CenWuChaoLieKuang::OnHorizontalPosition(int32_t position) {
    // The horizontal bar gives each shown column a band of five positions: 1..5 is the first
    // column of nonzero width, 6..10 the second, and so on. Position 7 gives b = 11 / 5 = 2, the
    // second shown column.
    int32_t b = (position + 4) / 5;
    int32_t seen = 0, found = -1;
    for (int32_t c = 0; c < ColumnCount(); ++c) {
        if (ColumnAt(c)->Width <= 0) continue;
        if (++seen == b) {
            found = c;
            break;
        }
    }
    // A band past the last shown column puts the last column first.
    if (found >= 0) FirstVisibleColumn = found;
    else if (seen > 0) FirstVisibleColumn = ColumnCount() - 1;
    else FirstVisibleColumn = ColumnCount() + b - 1;
    PaintHeader(0, 0);
}

void CenWuChaoLieKuang::OnWheel(int32_t steps) {
    {
        // The lock is held only while the position changes; the bar is painted after it is
        // released. A positive step count moves the bar toward the top.
        MutexLocker lock(VerticalBar.ComponentLock);
        VerticalBar.Position -= steps;
    }
    VerticalBar.Paint(0, 0, 0);
}

void CenWuChaoLieKuang::SyncVerticalBar(int32_t row, int32_t changedOnly) {
    // The bar's position is TopRow + 1. A bar out of step is moved to match; a hidden bar, or one
    // already in step, leads to a direct paint instead: one row when row is given, every row when
    // it is -1.
    if (VerticalBarShown && VerticalBar.Position != TopRow + 1) VerticalBar.SetPosition(TopRow + 1);
    else PaintRows(row, -1, row == -1 ? 0 : 1, changedOnly, 0, 0);
}

void CenWuChaoLieKuang::EnsureVisible(int32_t row, int32_t column) {
    // Without a horizontal bar one more row fits, so rows TopRow to TopRow + VisibleRowCount +
    // extra - 3 count as in view. With VisibleRowCount 10 and no bar, row 20 gives TopRow = 20 -
    // 10 + 2 = 12, which makes row 20 the last row in view (12 + 8).
    int extra = HorizontalBarShown ? 0 : 1;
    if (IsRow(row) && (row < TopRow || row > TopRow + VisibleRowCount + extra - 3))
        TopRow = std::max(0, row + (HorizontalBarShown ? 1 : 0) - VisibleRowCount + 2);
    // Setting a bar position or painting can run handlers that destroy the grid, so the token is
    // checked before any member is touched again.
    Liveness::Token alive = GetLivenessToken();
    if (column >= 0 && column < ColumnCount()) {
        // VisibleColumns is from the last header paint. A column left of the view becomes the
        // first one; a column right of it shifts the first column by the overshoot.
        if (column < FirstVisibleColumn) FirstVisibleColumn = column;
        else if (!VisibleColumns.IsEmpty() && column > VisibleColumns.Last())
            FirstVisibleColumn += column - VisibleColumns.Last();
        // d counts the shown columns up to and including the first visible one, and 5 * d - 4 is
        // the first position of that column's band. For d = 2 this is position 6, which
        // OnHorizontalPosition turns back into (6 + 4) / 5 = 2.
        int32_t d = 0;
        for (int32_t c = 0; c <= FirstVisibleColumn && c < ColumnCount(); ++c)
            if (ColumnAt(c)->Width > 0) ++d;
        if (HorizontalBarShown && 5 * d != HorizontalBar.Position + 4) HorizontalBar.SetPosition(5 * d - 4);
        else PaintHeader(0, 0);
        if (!*alive) return;
        // The vertical bar follows the top row too, or the next wheel turn
        // would jump back to where the bar was.
        LayoutScrollBars();
        if (VerticalBarShown && VerticalBar.Position != TopRow + 1) VerticalBar.SetPosition(TopRow + 1);
        return;
    }
    // With no column to reach, only the row scroll is applied to the bars and the rows.
    LayoutScrollBars();
    SyncVerticalBar(row, 0);
}

// --- hot cell and header hover -------------------------------------------------

void CenWuChaoLieKuang::UpdateHotCell(int32_t x, int32_t y, int32_t force) {
    // The same point is skipped unless forced; callers force it after a scroll, when the point may
    // lie over another row.
    if (!force && x == HotX && y == HotY) return;
    HotX = x;
    HotY = y;
    int pitch = Pitch();
    if (pitch <= 0) return;
    // place is the row's slot on screen and row its data index. With pitch 24, y 50 and TopRow 10,
    // place is 2 and row is 12.
    int32_t place = y / pitch;
    int32_t row = place + TopRow;
    // A point above the body or below the last row clears the tooltip and leaves no hot cell.
    if (y < 0 || !IsRow(row)) {
        BodySurface.SetToolTipText(Text());
        HotRow = HotCellColumn = -1;
        return;
    }
    int k = -1;
    // ColumnRightEdges rises from left to right and runs parallel to VisibleColumns. The first
    // edge beyond x gives the slot k of the column under the pointer.
    for (int i = 0; i < ColumnRightEdges.Count(); ++i) {
        if (ColumnRightEdges[i] > x) {
            k = i;
            break;
        }
    }
    // Right of every column, the row stays hot but no cell does.
    if (k < 0) {
        BodySurface.SetToolTipText(Text());
        HotRow = row;
        HotCellColumn = -1;
        return;
    }
    int32_t column = VisibleColumns[k];
    // The event and the tooltip change only when the hot cell changes. The tooltip is the full
    // text that PaintCell stored for a cut cell under the same slot and column key, or empty for a
    // cell that fitted.
    if (row != HotRow || column != HotCellColumn) {
        EventArgs a;
        a.Arg1 = row;
        a.Arg2 = column;
        HotCellChanged.Fire(this, a);
        auto it = CutTexts.find(MakeLong(place, k));
        BodySurface.SetToolTipText(it == CutTexts.end() ? Text() : it->second);
    }
    HotRow = row;
    HotCellColumn = column;
}

// Header coordinates come with each move, but HoverTick reads only the screen cursor. The header's
// screen origin is therefore kept as the cursor minus the client point, and a 20 ms poll starts.
void CenWuChaoLieKuang::HandleMouseMove(ObjectBase* source, int32_t x, int32_t y) {
    if (source == &HeaderSurface) {
        if (!headerWatch_.Following()) headerWatch_.Follow(HeaderSurface);
        if (!HoverTimer.IsRunning()) {
            PointInfo cursor = GetCursorPos();
            HeaderOriginX = cursor.X - x;
            HeaderOriginY = cursor.Y - y;
            HoverTimer.SetInterval(20);
        }
    } else if (source == &BodySurface) {
        // The first move after a body press clears Pressed instead of moving the hot cell. With
        // multi-select and the left button still held, that move starts the 10 ms drag poll.
        if (Pressed == 0) {
            UpdateHotCell(x, y, 0);
        } else {
            Pressed = 0;
            if (MultiSelect == 1 && !DragTimer.IsRunning() && IsKeyDown(VK_LBUTTON)) DragTimer.SetInterval(10);
        }
    }
}

// The screen cursor minus the saved origin gives header coordinates; a cursor outside the header's
// client area ends the hover.
void CenWuChaoLieKuang::HoverTick() {
    PointInfo cursor = GetCursorPos();
    int c = cursor.X - HeaderOriginX, d = cursor.Y - HeaderOriginY;
    if (c < 0 || c >= HeaderSurface.GetClientWidth() || d < 0 || d >= HeaderSurface.GetClientHeight()) {
        EndHeaderHover();
        return;
    }
    // During a column resize the hot column and cursor shape stay as they were when the drag
    // began.
    if (ResizeTimer.IsRunning()) return;
    UpdateHotHeader(c);
    // The hot column is where the pointer is: the poll sleeps until the next
    // move over the header or its leave event.
    HoverTimer.SetInterval(0);
}

// Stops following the header and then clears the hot look.
void CenWuChaoLieKuang::EndHeaderHover() {
    headerWatch_.Stop();
    EndHeaderLook();
}

void CenWuChaoLieKuang::EndHeaderLook() {
    HoverTimer.SetInterval(0);
    HotColumn = -1;
    // Clearing the painted value as well makes the next hot column repaint the header, whatever
    // column it is.
    PaintedHotColumn = -1;
    PaintHeader(1, 0);
}

// Takes up the hover again from a known header point: the origin is rebuilt and following
// restarts. The hot column is left alone while a resize runs.
void CenWuChaoLieKuang::HeaderLookBack(int32_t x, int32_t y) {
    PointInfo cursor = GetCursorPos();
    HeaderOriginX = cursor.X - x;
    HeaderOriginY = cursor.Y - y;
    headerWatch_.Follow(HeaderSurface);
    if (!ResizeTimer.IsRunning()) UpdateHotHeader(x);
}

// Walks the drawn columns from the first visible one, with h the left edge and s the right edge of
// each in pixels. With CellMargin 6 and a column from 100 to 200, x 195..199 resizes this column,
// x 100..105 resizes the one before it, and anything between makes it hot.
void CenWuChaoLieKuang::UpdateHotHeader(int32_t c) {
    int h = 0;
    for (int32_t m = std::max(FirstVisibleColumn, 0); m < ColumnCount(); ++m) {
        int s = h + ScaledWidth(ColumnAt(m)->Width);
        if (h <= c && c < s) {
            if (c > s - CellMargin) {
                HeaderSurface.SetCursorShape(CursorSizeWE);
                ResizeColumn = m;
            } else if (h != 0 && c < h + CellMargin) {
                HeaderSurface.SetCursorShape(CursorSizeWE);
                ResizeColumn = m - 1;
            } else {
                HeaderSurface.SetCursorShape(CursorArrow);
                ResizeColumn = -1;
            }
            // A pointer on a border makes no column hot, and the header is repainted only when the
            // hot column changes.
            HotColumn = ResizeColumn == -1 ? m : -1;
            if (HotColumn != PaintedHotColumn) {
                PaintedHotColumn = HotColumn;
                PaintHeader(1, 0);
            }
            return;
        }
        h = s;
    }
    // Past the last drawn edge, a pointer within CellMargin on either side of it still resizes the
    // last column; anything further right is plain header fill.
    if (c < h + CellMargin && c >= h - CellMargin && ColumnCount() > 0) {
        HeaderSurface.SetCursorShape(CursorSizeWE);
        ResizeColumn = ColumnCount() - 1;
    } else {
        HeaderSurface.SetCursorShape(CursorArrow);
        ResizeColumn = -1;
    }
    HotColumn = -1;
    if (PaintedHotColumn != -1) {
        PaintedHotColumn = -1;
        PaintHeader(1, 0);
    }
}

// --- presses -------------------------------------------------------------------

void CenWuChaoLieKuang::TrackMouse(ObjectBase* source, int32_t x, int32_t y, int32_t flags, int32_t userValue) {
    // The body press takes the caller's value: 0 from a left press, -1 from a right click.
    if (source == &HeaderSurface) PressHeader(x, y, flags);
    else if (source == &BodySurface) PressBody(x, y, userValue);
}

void CenWuChaoLieKuang::PressHeader(int32_t x, int32_t y, int32_t flags) {
    // The hover timer may not have looked since the pointer came onto the
    // header (a busy machine, or a pointer coming straight from another
    // control), so the press finds its own column and border first.
    HandleMouseMove(&HeaderSurface, x, y);
    UpdateHotHeader(x);
    // A press on a border starts a resize: ResizeTick compares later screen X values with this
    // start X and adds the difference to the start width in pixels.
    if (ResizeColumn != -1) {
        ResizeStartX = GetCursorPos().X;
        DragCursorX = ResizeStartX;
        ResizeStartWidth = ScaledWidth(GetColumnWidth(ResizeColumn));
        ResizeTimer.SetInterval(20);
        return;
    }
    // The header check box is tested only while column 0 is the first drawn column and header
    // check boxes are on.
    int H = HeaderSurface.GetClientHeight();
    int boxTop = (H - CheckBoxSize) / 2 + 1;
    if (CheckBoxes == 1 && HeaderCheckBox == 1 && !VisibleColumns.IsEmpty() && VisibleColumns[0] == 0 &&
        x >= CellMargin && x < CellMargin + CheckBoxSize && y >= boxTop && y < boxTop + CheckBoxSize) {
        // A Ctrl click passes 255 to each row instead of a shared state and leaves the header's
        // own state as it was.
        bool each = flags == KeyFlagCtrl;
        if (!each) {
            uint8_t s = HeaderCheckState;
            uint8_t next = static_cast<uint8_t>(s + 1);
            // The header state steps up by one and wraps to 0 by mode: in mode 2 the cycle is 0,
            // 1, 0; in mode 3 it is 0, 1, 2, 0. Other modes count up to 255 and wrap through the
            // uint8_t.
            if ((CheckBoxMode == 2 && s >= 1 && s <= 126) || (CheckBoxMode == 3 && s >= 2 && s <= 126)) next = 0;
            HeaderCheckState = next;
        }
        for (int32_t r = 0; r < RowCount(); ++r) SetCheckState(r, each ? 255 : HeaderCheckState, true);
        PaintHeader(0, 0);
        return;
    }
    // While the button is down, the repaint gives the hot column its pressed look; HeaderClick
    // then reports the column index.
    PaintHeader(0, 0);
    if (HotColumn != -1) {
        EventArgs a;
        a.Arg1 = HotColumn;
        HeaderClick.Fire(this, a);
    }
}

// Only a real left press (userValue 0) may toggle a check box or start an edit, and it reports
// cause 1; the right-click path reports cause 3.
void CenWuChaoLieKuang::PressBody(int32_t x, int32_t y, int32_t userValue) {
    bool real = userValue == 0;
    // The hot cell is the cell under the press, also when no move came first.
    UpdateHotCell(x, y, 0);
    // The press time lets HandleDoubleClick accept only activations within 1000 ms of it.
    PressTick = static_cast<int64_t>(GetTickCount64());
    int pitch = Pitch();
    // The anchor keeps the raw row under the press, even past the last row, and DragTick clamps it
    // later. PressScreenY and PressY let DragTick map later screen Y values to body Y.
    int32_t e = pitch > 0 && y >= 0 ? y / pitch + TopRow : -1;
    DragAnchorRow = DragLastRow = e;
    PressScreenY = GetCursorPos().Y;
    PressY = y;
    if (!IsRow(e)) e = -1;
    // Rows in state 3 have no box to hit; PaintCell draws a box only for states 0 to 2.
    if (real && CheckBoxes == 1 && FirstVisibleColumn == 0 && e != -1 && GetCheckState(e) != 3 &&
        x >= CellMargin && x < CellMargin + CheckBoxSize) {
        // The one subtracted here matches the one-pixel row offset at which PaintCell draws the
        // box, so the hit area and the drawn box line up.
        int off = (y % pitch) - 1;
        int top = (pitch - CheckBoxSize) / 2;
        if (off >= top && off <= top + CheckBoxSize - 1) {
            SetCheckState(e, 255, false);
            EventArgs a;
            a.Arg1 = e;
            a.Arg2 = GetCheckState(e);
            CheckBoxClicked.Fire(this, a);
            return;
        }
    }
    // Pressed makes the next move arm a drag instead of moving the hot cell.
    Pressed = 1;
    // A second real press on the same cell as the press before it opens the editor on that cell,
    // with cause 1.
    if (real && Editable == 1 && HotRow == ClickedRow && HotCellColumn == ClickedColumn) {
        Liveness::Token alive = GetLivenessToken();
        BeginCellEdit(HotRow, HotCellColumn, 1);
        if (!*alive) return;
    }
    ClickedRow = HotRow;
    ClickedColumn = HotCellColumn;
    bool ctrl = IsKeyDown(VK_CONTROL);
    bool shift = IsKeyDown(VK_SHIFT);
    // In multi-select, f is the first selected row before any clearing. Shift selects from f to e,
    // Ctrl toggles e alone and keeps the rest, and a plain press selects e only.
    if (e != -1) {
        if (MultiSelect == 1) {
            int32_t f = SelectedRows.First();
            if (!ctrl) SelectedRows.Clear();
            if (e != f && shift) {
                SelectedRows.SetRange(std::max(0, std::min(e, f)), std::max(e, f));
            } else if (ctrl) {
                if (!SelectedRows.Remove(e)) SelectedRows.Add(e, RowCount());
            } else {
                SelectedRows.Clear();
                SelectedRows.Add(e, RowCount());
            }
        } else {
            CurrentRow = e;
        }
    } else if (ClickEmptyClearsSelection == 1) {
        if (MultiSelect == 1) {
            if (!ctrl) SelectedRows.Clear();
        } else {
            CurrentRow = -1;
        }
    }
    // Only the rows whose selection changed are repainted, before listeners learn of the change. e
    // is -1 for a press on no row.
    PaintRows(-1, -1, 0, 1, 0, 0);
    RaiseSelectionChanged(e, real ? 1 : 3);
}

// After a scroll the hot cell may be stale, so it is taken again at the click point before the
// check.
void CenWuChaoLieKuang::HandleDoubleClick(ObjectBase* source, int32_t x, int32_t y) {
    if (source != &BodySurface) return;
    if (Scrolled == 1) {
        Scrolled = 0;
        UpdateHotCell(x, y, 1);
    }
    // CellActivated fires only for a real cell and only within 1000 ms of the last press.
    if (HotRow != -1 && HotCellColumn != -1 && static_cast<int64_t>(GetTickCount64()) - PressTick < 1000) {
        EventArgs a;
        a.Arg1 = HotRow;
        a.Arg2 = HotCellColumn;
        CellActivated.Fire(this, a);
    }
}

// A right click on the body first acts as a synthetic press, so it selects like a left press
// without toggling or editing. BodyRightClick fires only when a current row remains after that
// press.
void CenWuChaoLieKuang::HandleRightClick(ObjectBase* source, int32_t x, int32_t y, int32_t) {
    if (source == &BodySurface) {
        if (Scrolled == 1) {
            Scrolled = 0;
            UpdateHotCell(x, y, 1);
        }
        Liveness::Token alive = GetLivenessToken();
        PressBody(x, y, -1);
        if (!*alive) return;
        if (GetCurrentRow() != -1) {
            EventArgs a;
            a.Arg1 = HotRow;
            a.Arg2 = HotCellColumn;
            BodyRightClick.Fire(this, a);
        }
    } else if (source == &HeaderSurface && HotColumn != -1) {
        EventArgs a;
        a.Arg1 = HotColumn;
        HeaderRightClick.Fire(this, a);
    }
}

// --- timers --------------------------------------------------------------------

void CenWuChaoLieKuang::DragTimerTick(ObjectBase* timer) {
    // The three timers share one tick handler, which picks the job by the timer that ticked.
    if (timer == &HoverTimer) HoverTick();
    else if (timer == &ResizeTimer) ResizeTick();
    else if (timer == &DragTimer) DragTick();
}

// The resize ends as soon as the left button is found up, and a tick with no horizontal movement
// does nothing.
void CenWuChaoLieKuang::ResizeTick() {
    if (!IsKeyDown(VK_LBUTTON)) {
        ResizeTimer.SetInterval(0);
        return;
    }
    int x = GetCursorPos().X;
    if (x == DragCursorX) return;
    DragCursorX = x;
    if (ResizeColumn >= 0 && ResizeColumn < ColumnCount()) {
        // A drag narrows a column down to twice the margin, never to nothing:
        // a column of width 0 would be hidden for good.
        int pixels = std::max(2 * CellMargin, ResizeStartWidth + x - ResizeStartX);
        // The pixel width is turned back into 96-DPI units. At a factor of 1.5, a 150-pixel start
        // width dragged 30 pixels right gives 180 / 1.5 = 120.
        int32_t width = TruncateToIntRange(pixels / ControlDpiFactor());
        // A column is kept no wider than the body minus the vertical bar, as long as that limit is
        // at least 1.
        int32_t limit = BodyBuffer.GetClientWidth() - VerticalBar.GetWidth();
        if (limit >= 1 && width > limit) width = limit;
        {
            // The width is written under GridDataGuard; the header is repainted only when
            // automatic refresh is on.
            GridDataGuard guard(*this);
            ColumnAt(ResizeColumn)->Width = width;
        }
        if (AutoRefresh == 1) PaintHeader(0, 0);
    }
}

// The drag ends when the button is up, and an unmoved cursor gives no work.
void CenWuChaoLieKuang::DragTick() {
    if (!IsKeyDown(VK_LBUTTON)) {
        DragTimer.SetInterval(0);
        return;
    }
    PointInfo cursor = GetCursorPos();
    if (cursor.X == DragCursorX && cursor.Y == DragCursorY) return;
    DragCursorX = cursor.X;
    DragCursorY = cursor.Y;
    // DragY is the cursor's body Y, found from the press point and how far the cursor has moved on
    // screen.
    DragY = PressY + cursor.Y - PressScreenY;
    // A cursor below the body scrolls down one row per tick while rows remain below the view; a
    // cursor above it scrolls up one row per tick.
    if (DragY > BodyBuffer.GetClientHeight() &&
        TopRow + VisibleRowCount + (HorizontalBarShown ? 0 : 1) - 2 < RowCount())
        ++TopRow;
    else if (DragY < 0 && TopRow >= 1)
        --TopRow;
    int pitch = Pitch();
    if (pitch <= 0) return;
    // The selection is rebuilt only when the row under the cursor changes.
    DragRow = DragY / pitch + TopRow;
    if (DragRow == DragLastRow) return;
    DragLastRow = DragRow;
    // The anchor-to-cursor span is clamped to existing rows. Anchor 3 and cursor row 7 select rows
    // 3 to 7; an anchor below the last row with the cursor there too leaves first > last and
    // clears the selection.
    int32_t first = std::max(0, std::min(DragAnchorRow, DragRow));
    int32_t last = std::min(RowCount() - 1, std::max(DragAnchorRow, DragRow));
    if (first <= last) SelectedRows.SetRange(first, last);
    else SelectedRows.Clear();
    SyncVerticalBar(-1, 1);
}

// --- keys ----------------------------------------------------------------------

void CenWuChaoLieKuang::MoveSelectionTo(int32_t b, bool down) {
    // Targets outside the rows are ignored, so Up on row 0 or Down on the last row does nothing.
    // So does a target that is already the current (or first selected) row.
    if (!IsRow(b)) return;
    if (MultiSelect ? (!SelectedRows.IsEmpty() && SelectedRows.First() == b) : CurrentRow == b) return;
    if (MultiSelect) {
        SelectedRows.Clear();
        SelectedRows.Add(b, RowCount());
    } else {
        CurrentRow = b;
    }
    Liveness::Token alive = GetLivenessToken();
    // Moving down, or to a row at or below the top, scrolls the same way as EnsureVisible. Moving
    // up above the top makes the target the new top row.
    if (down || b >= TopRow) {
        if (b < TopRow || b > TopRow + VisibleRowCount + (HorizontalBarShown ? 0 : 1) - 3)
            TopRow = std::max(0, b + (HorizontalBarShown ? 1 : 0) - VisibleRowCount + 2);
        LayoutScrollBars();
        SyncVerticalBar(b, 0);
    } else {
        TopRow = b;
        SyncVerticalBar(-1, 1);
    }
    if (!*alive) return;
    // Keyboard moves report cause 2.
    RaiseSelectionChanged(b, 2);
}

// KeyDown listeners see the key first and may destroy the grid, which ends the handling.
void CenWuChaoLieKuang::HandleKeyDown(int32_t key, int32_t flags) {
    EventArgs a;
    a.Arg1 = key;
    a.Arg2 = flags;
    Liveness::Token alive = GetLivenessToken();
    KeyDown.Fire(this, a);
    if (!*alive) return;
    int32_t current = GetCurrentRow();
    // A page is the visible row count less two, and at least one row. With 12 visible rows it is
    // 10, so PageUp from row 3 lands on row 0.
    int32_t page = std::max(1, VisibleRowCount - 2);
    switch (key) {
    case VK_UP:
        // With no current row (-1), Down goes to row 0 and Up asks for row -2, which is ignored.
        MoveSelectionTo(current - 1, false);
        break;
    case VK_DOWN:
        MoveSelectionTo(current + 1, true);
        break;
    // Page keys, Home and End move the selection the same way as the arrows.
    case VK_PRIOR:
        if (RowCount() > 0) MoveSelectionTo(std::max(0, current - page), false);
        break;
    case VK_NEXT:
        if (RowCount() > 0) MoveSelectionTo(std::min(RowCount() - 1, current + page), true);
        break;
    case VK_HOME:
        MoveSelectionTo(0, false);
        break;
    case VK_END:
        MoveSelectionTo(RowCount() - 1, true);
        break;
    case 'A':
        if (flags == KeyFlagCtrl && MultiSelect == 1) {
            if (RowCount() > 0) SelectedRows.SetRange(0, RowCount() - 1);
            PaintRows(-1, -1, 0, 1, 0, 0);
        }
        break;
    case VK_F1 + 1:  // F2
        // F2 edits the cell of the last body press, not the current row's cell; BeginCellEdit
        // refuses when that cell is -1.
        if (current != -1) BeginCellEdit(ClickedRow, ClickedColumn, 2);
        break;
    case VK_SPACE:
        // Space passes 255 to each selected row, or to the current row alone when single-select.
        if (CheckBoxes == 1 && SpaceTogglesCheck == 1) {
            if (MultiSelect) {
                IntArray rows = SelectedRows.Rows();
                for (int32_t r : rows) SetCheckState(r, 255, false);
            } else if (IsRow(CurrentRow)) {
                SetCheckState(CurrentRow, 255, false);
            }
        }
        break;
    default:
        break;
    }
}

// --- inline editing ------------------------------------------------------------

bool CenWuChaoLieKuang::BeginCellEdit(int32_t row, int32_t column, int32_t how) {
    // how is 1 for a second press on a cell and 2 for F2; it is passed to BeforeEdit as Arg3.
    if (!IsRow(row) || column < 0 || column >= ColumnCount()) return false;
    EventArgs a;
    a.Arg1 = row;
    a.Arg2 = column;
    a.Arg3 = how;
    Liveness::Token alive = GetLivenessToken();
    // A nonzero result from BeforeEdit cancels the edit.
    if (BeforeEdit.Fire(this, a) != 0 || !*alive) return false;
    // The cell is scrolled into view first, so the column edges from the header paint can place
    // the editor.
    EnsureVisible(row, column);
    if (!*alive) return false;
    // The column's edges come from the last header paint; when that paint has
    // not reached the column, paint the header now, and refuse when it still
    // cannot place it.
    int k = column - FirstVisibleColumn;
    if (k < 0 || k >= ColumnRightEdges.Count()) {
        PaintHeader(1, 1);
        k = column - FirstVisibleColumn;
        if (k < 0 || k >= ColumnRightEdges.Count()) return false;
    }
    // The editor uses the same font as the cells.
    CellEditor.SetFontText(FontTextOf(CellFontName, CellFontSize));
    int pitch = Pitch();
    // One pixel below the row's slot, with the full row pitch as height; the left edge is one
    // pixel left of the previous column's right edge.
    int top = BodyBuffer.GetTop() + (row - TopRow) * pitch + 1;
    int left = k > 0 ? ColumnRightEdges[k - 1] - 1 : 0;
    // In column 0 the editor starts after the check box and the row image, so it lies over the
    // text only.
    if (column == 0) {
        if (CheckBoxes == 1 && GetCheckState(row) != 3) left += CellMargin + CheckBoxSize;
        if (RowImageSize != 0 && GetRowValue(row) != -1) left += RowImageSize + CellMargin;
    }
    int right = std::min(ColumnRightEdges[k], GetClientWidth());
    CellEditor.Move(left, top, right - left, pitch);
    // The old text is kept for the comparison at commit and for the CellEdited handlers.
    editOldText_ = GetCellText(row, column);
    CellEditor.SetText(editOldText_);
    CellEditor.Show();
    CellEditor.BringToTop();
    EditRow = row;
    EditColumn = column;
    editing_ = true;
    CellEditor.SetSelection(0, -1);
    CellEditor.SetFocus();
    return true;
}

void CenWuChaoLieKuang::CommitCellEdit() {
    if (!editing_) return;
    // The flag is cleared before Hide, so a focus loss caused by hiding, or a Return followed by a
    // focus loss, commits only once.
    editing_ = false;
    CellEditor.Hide();
    Text now = CellEditor.GetText();
    // Empty or unchanged text is dropped without an event.
    if (!now.IsEmpty() && now != editOldText_) {
        EventArgs a;
        a.Arg1 = EditRow;
        a.Arg2 = EditColumn;
        a.TextArg = now;
        // Handlers get the new text in TextArg and the old text through Pointer; a nonzero result
        // keeps the old text.
        a.Pointer = &editOldText_;
        Liveness::Token alive = GetLivenessToken();
        int refused = CellEdited.Fire(this, a);
        if (!*alive) return;
        if (refused == 0) SetCellText(EditRow, EditColumn, now);
    }
    // Clearing the clicked cell keeps the next press on the same cell from opening the editor
    // again.
    ClickedRow = ClickedColumn = -1;
}

// Hides the editor and discards its text; nothing is reported to listeners.
void CenWuChaoLieKuang::CancelCellEdit() {
    if (!editing_) return;
    editing_ = false;
    CellEditor.Hide();
    ClickedRow = ClickedColumn = -1;
}
