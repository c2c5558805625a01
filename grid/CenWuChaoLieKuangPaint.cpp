// The grid as a window: children, layout, metrics, scroll bars, header and
// body painting.

#include "grid/CenWuChaoLieKuang.h"

#include "platform/os/DpiScale.h"
#include "controls/TextMetrics.h"
#include "controls/WindowHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

// Scales a layout value given in 96-DPI pixels to the current DPI, rounded.
int R(int n) { return ScaleByDpiRounded(n); }

}  // namespace

// Builds the font text used by SetFontText and ParseText: face F at size 12 gives "F, 12, 0, 0, 0,
// 0, 0".
Text CenWuChaoLieKuang::FontTextOf(const Text& face, int32_t size) {
    return face + u", " + Text::FromInt(size) + u", 0, 0, 0, 0, 0";
}

// Hidden columns (width 0 or less) take no pixels; other widths are scaled and truncated to the
// int range. At a factor of 1.25, 200 becomes 250.
int32_t CenWuChaoLieKuang::ScaledWidth(int32_t width) {
    return width <= 0 ? 0 : TruncateToIntRange(width * ControlDpiFactor());
}

void CenWuChaoLieKuang::CreateComponents() {
    CellEditor.SetVisible(false);
    // The editor starts hidden and off-screen; BeginCellEdit moves it over the cell.
    CellEditor.CreateAt(this, R(-494), R(-328), R(80), R(24), 101);
    VerticalBar.SetVisible(false);
    VerticalBar.Orientation = 1;
    VerticalBar.CreateAt(this, R(456), R(16), R(16), R(320), 102);
    VerticalBar.UpdateTrackMetrics();
    VerticalBar.Paint(0, 0, 0);
    HorizontalBar.SetVisible(false);
    // A small step of 5 matches the five bar positions per column.
    HorizontalBar.SmallStep = 5;
    HorizontalBar.CreateAt(this, R(0), R(312), R(400), R(16), 103);
    // These backs fill the strips behind the scroll bars.
    for (PainterControl* back : {&HorizontalBarBack, &VerticalBarBack}) {
        back->SetVisible(false);
        back->SetBackColor(0xFFFFFF);
    }
    HorizontalBarBack.CreateAt(this, R(15), R(303), R(416), R(16), 104);
    VerticalBarBack.CreateAt(this, R(439), R(23), R(16), R(320), 105);
    for (PainterControl* s : {&HeaderSurface, &BodySurface, &BodyBuffer}) {
        s->SetBufferMode(1);
        s->SetBackColor(0xFFFFFF);
        s->SetFontText(u"微软雅黑, 11, 0, 0, 0, 0, 0");
        s->SetTextColor(0);
    }
    HeaderSurface.CreateAt(this, R(5), R(5), R(496), R(34), 106);
    HoverTimer.CreateAt(this, R(408), R(336), R(26), R(26), 107);
    ResizeTimer.CreateAt(this, R(376), R(336), R(26), R(26), 108);
    DragTimer.CreateAt(this, R(344), R(336), R(26), R(26), 109);
    BodySurface.CreateAt(this, R(77), R(147), R(496), R(264), 110);
    // The body is drawn into the hidden BodyBuffer and copied onto BodySurface at the end of each
    // row paint.
    BodyBuffer.SetVisible(false);
    BodyBuffer.CreateAt(this, R(0), R(31), R(496), R(264), 111);
    bodyBold_ = false;
}

void CenWuChaoLieKuang::BindEvents() {
    // Every binding is passed the grid's liveness token.
    Liveness::Token owner = GetLivenessToken();
    ComponentHost::Resized.Bind([this](ObjectBase*, intptr_t, EventArgs&) { OnResize(); return 0; }, 0, owner);
    // Shown gates all painting, and the first paint happens once the grid is shown.
    ComponentHost::Shown.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
        Shown = 1;
        PaintHeader(0, 0);
        return 0;
    }, 0, owner);
    ComponentHost::Hidden.Bind([this](ObjectBase*, intptr_t, EventArgs&) { Shown = 0; return 0; }, 0, owner);
    // In the editor, Return commits and Escape cancels; losing focus commits.
    CellEditor.KeyDown.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
        if (a.Arg1 == VK_RETURN) CommitCellEdit();
        else if (a.Arg1 == VK_ESCAPE) CancelCellEdit();
        return 0;
    }, 0, owner);
    CellEditor.FocusLost.Bind([this](ObjectBase*, intptr_t, EventArgs&) { CommitCellEdit(); return 0; }, 0, owner);
    VerticalBar.PositionChanged.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
        OnVerticalPosition(static_cast<int32_t>(a.Arg1));
        return 0;
    }, 0, owner);
    HorizontalBar.PositionChanged.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
        OnHorizontalPosition(static_cast<int32_t>(a.Arg1));
        return 0;
    }, 0, owner);
    // Each surface sends its input to the same handlers, which tell surfaces apart by the source
    // object.
    for (PainterControl* s : {&HorizontalBarBack, &VerticalBarBack, &HeaderSurface, &BodySurface, &BodyBuffer}) {
        s->MouseMove.Bind([this](ObjectBase* src, intptr_t, EventArgs& a) {
            HandleMouseMove(src, static_cast<int32_t>(a.Arg1), static_cast<int32_t>(a.Arg2));
            return 0;
        }, 0, owner);
        s->LeftButtonDown.Bind([this](ObjectBase* src, intptr_t, EventArgs& a) {
            TrackMouse(src, static_cast<int32_t>(a.Arg1), static_cast<int32_t>(a.Arg2), static_cast<int32_t>(a.Arg3), 0);
            return 0;
        }, 0, owner);
        s->LeftButtonUp.Bind([this](ObjectBase* src, intptr_t, EventArgs&) {
            // The pressed look of the hot column goes away.
            if (src == &HeaderSurface && ResizeColumn == -1) PaintHeader(0, 0);
            return 0;
        }, 0, owner);
        s->LeftDoubleClick.Bind([this](ObjectBase* src, intptr_t, EventArgs& a) {
            HandleDoubleClick(src, static_cast<int32_t>(a.Arg1), static_cast<int32_t>(a.Arg2));
            return 0;
        }, 0, owner);
        s->RightButtonDown.Bind([this](ObjectBase* src, intptr_t, EventArgs& a) {
            HandleRightClick(src, static_cast<int32_t>(a.Arg1), static_cast<int32_t>(a.Arg2), static_cast<int32_t>(a.Arg3));
            return 0;
        }, 0, owner);
        s->RightButtonUp.Bind([](ObjectBase*, intptr_t, EventArgs&) { return 0; }, 0, owner);
        s->MouseWheel.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
            OnWheel(static_cast<int32_t>(a.Arg1));
            return 0;
        }, 0, owner);
        s->KeyDown.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
            HandleKeyDown(static_cast<int32_t>(a.Arg1), static_cast<int32_t>(a.Arg2));
            return 0;
        }, 0, owner);
    }
    HeaderSurface.MouseLeave.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
        // Only a hot look still on has to look; an ended one stays ended.
        if (headerWatch_.Following()) HoverTick();
        return 0;
    }, 0, owner);
    for (TimerControl* t : {&HoverTimer, &ResizeTimer, &DragTimer}) {
        t->Tick.Bind([this](ObjectBase* src, intptr_t, EventArgs&) { DragTimerTick(src); return 0; }, 0, owner);
    }
}

void CenWuChaoLieKuang::OnResize() {
    int w = GetClientWidth(), h = GetClientHeight();
    // A zero-sized client area, as when minimised, leaves the layout as it was.
    if (w <= 0 || h <= 0) return;
    HeaderSurface.Move(0, 0, w, HeaderSurface.GetHeight());
    int top = HeaderSurface.GetHeight();
    // The body starts one pixel above the header's bottom, so their borders overlap.
    BodyBuffer.Move(0, top - 1, w, h - top);
    BodySurface.Move(0, top - 1, w, h - top);
    UpdateMetrics();
    PaintHeader(0, 0);
}

void CenWuChaoLieKuang::UpdateMetrics() {
    PainterControl& body = BodyBuffer;
    // The cell font is taken from its name and size here, so a change to either takes effect at
    // the next metrics update.
    CellFont.ParseText(FontTextOf(CellFontName, CellFontSize));
    body.SetFontText(CellFont.ToText());
    // Measured after the font is set: cut cells end in ".." of the body font.
    DotsWidth = body.MeasureText(u"..").Width;
    bodyBold_ = CellFont.Bold != 0;
    TextHeight = body.MeasureText(u"A").Height;
    // Without a set row height, the height is the text height plus 6 scaled pixels; a set height
    // is scaled. Either way it is at least the check box, text and row image sizes.
    if (RowHeightSetting < 1) RowHeight = TextHeight + ScaleByDpi(6);
    else RowHeight = TruncateToIntRange(RowHeightSetting * ControlDpiFactor());
    RowHeight = std::max({RowHeight, CheckBoxSize, TextHeight, RowImageSize});
    // The count includes a partly visible last row. With a body 250 high, RowHeight 22 and
    // RowSpacing 2, 248 / 24 = 10.33 gives 11 rows.
    double rows = (body.GetClientHeight() - 2) / static_cast<double>(RowHeight + RowSpacing);
    VisibleRowCount = static_cast<int32_t>(std::ceil(rows));
    // The back colour is set last; PaintRowsNow compares it with BodyColour to notice a changed
    // colour and update the metrics again.
    body.SetBackColor(static_cast<uint32_t>(BodyColour));
}

void CenWuChaoLieKuang::LayoutScrollBars() {
    int W = GetClientWidth(), H = GetClientHeight();
    int B = BodyBuffer.GetClientWidth();
    int64_t total = 0;
    for (int c = 0; c < ColumnCount(); ++c) total += ScaledWidth(ColumnAt(c)->Width);
    // The horizontal bar shows when all column widths together reach the body width.
    HorizontalBarShown = total >= B ? 1 : 0;
    // With 11 visible rows and no horizontal bar, 10 rows need no vertical bar (11 > 11 fails),
    // but 11 rows do.
    VerticalBarShown = RowCount() + HorizontalBarShown + 1 > VisibleRowCount ? 1 : 0;
    int bodyTop = BodyBuffer.GetTop();
    HorizontalBar.Move(2, H - HorizontalBar.GetHeight() - 3,
                       W - (VerticalBarShown ? VerticalBar.GetWidth() : 0) - 4, HorizontalBar.GetHeight());
    VerticalBar.Move(W - VerticalBar.GetWidth() - 2, bodyTop + 2, VerticalBar.GetWidth(),
                     H - (HorizontalBarShown ? HorizontalBar.GetHeight() : 0) - bodyTop - 5);
    if (HorizontalBarShown) {
        // Counts the shown columns and how many of them, taken from the right, fit in the body
        // together.
        int shown = 0, fit = 0;
        int64_t sum = 0;
        bool fitting = true;
        for (int c = ColumnCount() - 1; c >= 0; --c) {
            int32_t w = ColumnAt(c)->Width;
            if (w <= 0) continue;
            ++shown;
            if (fitting && sum + ScaledWidth(w) <= B) {
                sum += ScaledWidth(w);
                ++fit;
            } else {
                fitting = false;
            }
        }
        // The maximum is the first position of the band of the first column in that fitting tail.
        // With 8 shown columns of which the last 3 fit, it is 30, which maps to the sixth column,
        // so the tail is fully in view at the end.
        int32_t maximum = 5 * shown - 5 * fit + 5;
        if (HorizontalBar.Maximum != maximum) {
            HorizontalBar.Maximum = maximum;
            HorizontalBar.Paint(0, 0, 0);
        }
    } else {
        // With no horizontal bar, its position goes back to the first column's band.
        HorizontalBar.SetPosition(1);
    }
    if (VerticalBarShown) {
        if (VerticalBar.ItemCount != RowCount()) {
            VerticalBar.ItemCount = RowCount();
            VerticalBar.Paint(0, 0, 0);
        }
        // With position TopRow + 1, the top row can go as far as RowCount + bar - VisibleRowCount
        // + 1, the same top row EnsureVisible picks for the last row.
        int32_t maximum = RowCount() + HorizontalBarShown - VisibleRowCount + 2;
        if (VerticalBar.Maximum != maximum) {
            VerticalBar.Maximum = maximum;
            VerticalBar.Paint(0, 0, 0);
        }
    } else {
        VerticalBar.SetPosition(1);
    }
    if (VerticalBarShown) {
        VerticalBarBack.Move(VerticalBar.GetLeft(), VerticalBar.GetTop(), VerticalBar.GetWidth() + 1,
                             H - VerticalBar.GetTop() - 2);
    }
    if (HorizontalBarShown) {
        HorizontalBarBack.Move(HorizontalBar.GetLeft(), HorizontalBar.GetTop(), W - HorizontalBar.GetLeft() - 1,
                               HorizontalBar.GetHeight() + 1);
    }
    // The backs are shown and hidden with their bars, and the bars are then raised above them.
    VerticalBar.SetVisible(VerticalBarShown == 1);
    VerticalBarBack.SetVisible(VerticalBarShown == 1);
    HorizontalBar.SetVisible(HorizontalBarShown == 1);
    HorizontalBarBack.SetVisible(HorizontalBarShown == 1);
    if (VerticalBarShown) VerticalBar.BringToTop();
    if (HorizontalBarShown) HorizontalBar.BringToTop();
}

bool CenWuChaoLieKuang::DrawCheckBox(PainterControl& surface, int32_t x, int32_t y, int32_t s, uint8_t state) {
    // Only states 0 to 2 are drawn; for any other state nothing is drawn and the result is false.
    if (state > 2) return false;
    surface.SetPen(0xFF0000);
    surface.SetBrush(0xFFFFFF);
    surface.DrawRect(x, y, x + s, y + s);
    // State 1 fills a square inset by 2 pixels; state 2 draws a triangle in the box.
    if (state == 1) {
        surface.SetPen(0xFFFFFF);
        surface.SetBrush(0x0000FF);
        surface.DrawRect(x + 2, y + 2, x + s - 2, y + s - 2);
    } else if (state == 2) {
        surface.SetPen(0xFFFFFF);
        surface.SetBrush(0x0000FF);
        surface.DrawPolygon({{x + 2, y + 1}, {x + 2, y + s - 3}, {x + s - 2, y + s - 3}});
    }
    return true;
}

void CenWuChaoLieKuang::PaintHeaderNow(int32_t headerOnly) {
    // Nothing is drawn unless automatic refresh is on and the grid is shown.
    if (AutoRefresh != 1 || Shown != 1) return;
    PainterControl& h = HeaderSurface;
    h.SetTextColor(static_cast<uint32_t>(HeaderTextColour));
    h.SetFontText(FontTextOf(HeaderFontName, HeaderFontSize));
    int e = h.MeasureText(u"A").Height;
    // The header height works like the row height: text height plus 6 scaled pixels, or the scaled
    // setting, at least the check box, text and header image sizes, then plus RowSpacing.
    int g = HeaderHeightSetting < 1 ? ScaleByDpi(6) + e : TruncateToIntRange(HeaderHeightSetting * ControlDpiFactor());
    g = std::max({g, CheckBoxSize, e, HeaderImageSize});
    int height = g + RowSpacing;
    // A new header height moves the body to just below it.
    if (h.GetHeight() != height) {
        h.SetHeight(height);
        BodyBuffer.Move(0, height - 1, GetClientWidth(), GetClientHeight() - height);
        BodySurface.Move(0, height - 1, GetClientWidth(), GetClientHeight() - height);
    }
    int W = h.GetClientWidth(), H = h.GetClientHeight();
    // Redraw is off while the header is drawn, and the result is copied to the window once at the
    // end.
    h.SetRedraw(false);
    h.Clear();
    // Both lists are rebuilt here from the first visible column onward. Hit-testing, editing and
    // body painting read them, so they stay as the last header paint left them until the next one.
    VisibleColumns.Clear();
    ColumnRightEdges.Clear();
    bool pressed = IsKeyDown(VK_LBUTTON);
    int x = 0;
    // Drawing stops at the first column that starts at or beyond the header's right edge.
    for (int32_t i = std::max(FirstVisibleColumn, 0); i < ColumnCount() && x < W; ++i) {
        const auto* column = ColumnAt(i);
        h.SetPen(static_cast<uint32_t>(BorderColour));
        // The hot column's fill turns to the pressed colour while the left button is down.
        h.SetBrush(static_cast<uint32_t>(i == HotColumn ? (pressed ? 0xFFFFFF : HotHeaderColour) : HeaderColour));
        // In 64 bits: a column may be as wide as the int range.
        const bool cut = int64_t{x} + ScaledWidth(column->Width) > W;
        // A column that passes the right edge is cut at it.
        const int r = cut ? W : x + ScaledWidth(column->Width);
        VisibleColumns.Add(i);
        ColumnRightEdges.Add(r);
        // Uncut cells reach one pixel further, so neighbouring borders overlap.
        h.DrawRect(x, 0, cut ? r : r + 1, H);
        x += CellMargin;
        // The header check box goes only into column 0, and only when it fits before the title
        // room.
        if (i == 0 && CheckBoxes == 1 && HeaderCheckBox == 1) {
            x += TruncateToIntRange(0.3 * CellMargin);
            if (r - CellMargin / 2 - x >= CheckBoxSize) {
                DrawCheckBox(h, x, (H - CheckBoxSize) / 2, CheckBoxSize, HeaderCheckState);
                x += CellMargin + CheckBoxSize + TruncateToIntRange(0.3 * CellMargin);
            }
        }
        // The header image index must fall within HeaderImages, and the image is drawn only when
        // it fits.
        if (HeaderImageSize != 0 && column->HeaderImage >= 0 && column->HeaderImage < HeaderImages.Count()) {
            if (r - CellMargin / 2 - x >= HeaderImageSize) {
                const auto* image = HeaderImages.GetAs<BitmapObject>(column->HeaderImage);
                if (image) {
                    h.DrawBitmap(*image, x, (H - image->GetSize().Height) / 2, 0, 0,
                                 -HeaderImageModes.Get(column->HeaderImage));
                }
                x += HeaderImageSize + CellMargin;
            }
        }
        // The sort mark: a small triangle at the right of the sorted column,
        // pointing up for ascending, when the cell has room for it.
        int titleRight = r - CellMargin / 2;
        int markWidth = ScaleByDpi(8);
        if (i == sortedColumn_ && titleRight - x >= markWidth + CellMargin) {
            int mx = r - CellMargin - markWidth, my = H / 2;
            int half = markWidth / 2;
            h.SetPen(0x808080);
            h.SetBrush(0x808080);
            if (sortedAscending_) h.DrawPolygon({{mx, my + half / 2}, {mx + markWidth, my + half / 2}, {mx + half, my - half / 2 - 1}});
            else h.DrawPolygon({{mx, my - half / 2}, {mx + markWidth, my - half / 2}, {mx + half, my + half / 2 + 1}});
            // The title ends left of the mark.
            titleRight = mx - CellMargin / 2;
        }
        Text title = GetColumnTitle(i);
        // The header title is shortened with no dots width, where cells use DotsWidth.
        FitTextToWidth(h, title, titleRight - x, 0, HeaderFontSize);
        if (!title.IsEmpty()) h.DrawText(x, (H - e + 1) / 2, title);
        x = r;
    }
    // The part right of the last column gets the header fill colour.
    if (x < W) {
        h.SetBrush(static_cast<uint32_t>(HeaderFillColour));
        h.DrawRect(x, 0, W, H);
    }
    h.SetRedraw(true);
    h.CopyToWindow();
    // A header paint also repaints every row, unless headerOnly is set.
    if (!headerOnly) PaintRows(-1, -1, 0, 0, 0, 0);
}

void CenWuChaoLieKuang::PaintRowsNow(const RowPaintRequest& q) {
    if (AutoRefresh != 1 || Shown != 1) return;
    // A request for a single column outside the drawn columns does nothing.
    if (q.Column != -1 && !VisibleColumns.IsEmpty() &&
        (q.Column < VisibleColumns[0] || q.Column > VisibleColumns.Last()))
        return;
    // A single row out of view is not painted; only the bars are laid out, if asked.
    if (q.Row != -1 && (q.Row < TopRow || q.Row > TopRow + VisibleRowCount - 1)) {
        if (q.UpdateBars) LayoutScrollBars();
        return;
    }
    PainterControl& b = BodyBuffer;
    // A changed body colour first updates the metrics, which also sets the new back colour.
    if (static_cast<uint32_t>(BodyColour) != b.GetBackColor()) UpdateMetrics();
    // Only a request for all columns and all rows clears the body and draws the border, the
    // selection bands and the grid lines.
    bool full = q.Column == -1 && q.ChangedOnly == 0 && q.RowOnly == 0;
    if (full) b.Clear();
    int W = b.GetClientWidth(), H = b.GetClientHeight();
    int pitch = Pitch();
    // Marks which visible slots hold selected rows; the marks are kept for the next changed-only
    // paint.
    VisibleSelection.Resize(VisibleRowCount);
    for (int j = 0; j < VisibleRowCount; ++j) VisibleSelection[j] = IsRowSelected(TopRow + j) ? 1 : 0;
    if (full) {
        b.SetHollowBrush();
        b.SetPen(static_cast<uint32_t>(BorderColour));
        b.DrawRect(0, 0, W, H);
        // Selection bands end at the last column edge, one pixel short when the columns reach the
        // body edge.
        int E = ColumnRightEdges.IsEmpty() ? W : ColumnRightEdges.Last();
        int c = E >= W ? 1 : 0;
        for (int j = 0; j < VisibleRowCount; ++j) {
            if (IsRow(TopRow + j) && VisibleSelection[j]) {
                b.SetPen(static_cast<uint32_t>(SelectedRowColour));
                b.SetBrush(static_cast<uint32_t>(SelectedRowColour));
                b.DrawRect(1, j * pitch + 1, E - c, (j + 1) * pitch);
            }
            b.SetPen(static_cast<uint32_t>(GridLineColour));
            b.DrawLine(1, (j + 1) * pitch, W - 1, (j + 1) * pitch);
        }
        b.SetPen(static_cast<uint32_t>(GridLineColour));
        for (int k = 0; k < VisibleColumns.Count(); ++k) {
            int u = ColumnRightEdges[k];
            // A vertical line is drawn after each column of nonzero width whose edge lies inside
            // the body.
            if (GetColumnWidth(VisibleColumns[k]) > 0 && u < W) b.DrawLine(u, 1, u, H - 1);
        }
    }
    // The loop stops at the first slot past the last row.
    for (int j = 0; j < VisibleRowCount && IsRow(TopRow + j); ++j) {
        int32_t r = TopRow + j;
        if (q.Column == -1) {
            // A row-only request paints just q.Row.
            if (q.RowOnly && r != q.Row) continue;
            // A changed-only request skips slots whose selection matches the last paint, as long
            // as the top row has not moved.
            if (q.ChangedOnly && PaintedTopRow == TopRow && !PaintedSelection.IsEmpty() &&
                PaintedSelection.Get(j) == VisibleSelection[j])
                continue;
        } else {
            // A column request paints only in row q.Row.
            if (r > q.Row) break;
            if (r != q.Row) continue;
        }
        bool cut = false;
        int left = 0;
        // Cells go left to right and stop after the first cell that reaches the body edge.
        for (int k = 0; k < VisibleColumns.Count() && !cut; ++k) {
            int right = ColumnRightEdges[k];
            // A request for one cell paints just that column's cell and stops there.
            bool onlyThis = q.Column != -1 && !q.ChangedOnly && !q.RowOnly;
            if (!onlyThis || VisibleColumns[k] == q.Column) PaintCell(r, j, k, left, right, cut);
            if (onlyThis && VisibleColumns[k] == q.Column) break;
            left = right;
        }
    }
    // The top row and marks are kept for the next changed-only comparison.
    PaintedTopRow = TopRow;
    PaintedSelection = VisibleSelection;
    if (full || q.UpdateBars) LayoutScrollBars();
    // The finished buffer is copied onto the visible surface.
    b.CopyToWindow(&BodySurface);
}

void CenWuChaoLieKuang::PaintCell(int32_t r, int32_t j, int32_t k, int32_t L, int32_t R, bool& cut) {
    PainterControl& b = BodyBuffer;
    const GridRow& row = rows_[r];
    int32_t m = VisibleColumns[k];
    int W = b.GetClientWidth();
    int pitch = Pitch();
    bool selected = VisibleSelection.Get(j) != 0;
    int32_t B = row.CellValueB(m);
    int32_t A = row.CellValueA(m);
    int c = 0;
    // A cell past the body edge is cut at it; c keeps the fill off the border, and cut stops the
    // row's cell loop.
    if (R >= W) {
        R = W;
        cut = true;
        c = 1;
    }
    // Hidden columns get no fill.
    if (GetColumnWidth(m) >= 1) {
        // The fill is the selection colour, else the cell's own back value B, else the body
        // colour; -1 means the cell has no value of its own.
        uint32_t fill = static_cast<uint32_t>(selected ? SelectedRowColour : (B != -1 ? B : BodyColour));
        b.SetPen(fill);
        b.SetBrush(fill);
        b.DrawRect(L + 1, j * pitch + 1, R - c, (j + 1) * pitch);
    }
    int x = L + CellMargin;
    // Column 0 carries the check box and then the row image, each moving the text start right when
    // drawn.
    if (m == 0) {
        int32_t image = row.RowValue;
        // A selected row shows its selected image when it has one.
        if (selected && row.SelectedImage != -1) image = row.SelectedImage;
        if (CheckBoxes == 1 && row.CheckState <= 2) {
            x += TruncateToIntRange(0.3 * CellMargin);
            if (R - CellMargin / 2 - x >= CheckBoxSize) {
                DrawCheckBox(b, x, (pitch - CheckBoxSize) / 2 + j * pitch + 1, CheckBoxSize, row.CheckState);
                x += CellMargin + CheckBoxSize + TruncateToIntRange(0.3 * CellMargin);
            }
        }
        // The image index must fall within RowImages, and the image must fit before the text room
        // ends.
        if (image >= 0 && image < RowImages.Count() && R - CellMargin / 2 - x >= RowImageSize) {
            const auto* bitmap = RowImages.GetAs<BitmapObject>(image);
            if (bitmap) {
                b.DrawBitmap(*bitmap, x, j * pitch + (pitch - bitmap->GetSize().Height) / 2 + 1, 0, 0,
                             -RowImageModes.Get(image));
            }
            x += RowImageSize + CellMargin;
        }
    }
    // Column 0 of a row with Flag 1 is drawn bold. The font is rebuilt only when the weight
    // changes, with bodyBold_ tracking the buffer's current font.
    bool bold = m == 0 && row.Flag == 1;
    if (bold != bodyBold_) {
        CellFont.Bold = bold ? 1 : 0;
        b.SetFontText(CellFont.ToText());
        bodyBold_ = bold;
    }
    // The cell is drawn from the row itself; only a cell too wide for its
    // column is copied, to be cut.
    const std::u16string_view cell = row.CellView(m);
    // The room for text is up to half a margin before the right edge.
    const int32_t room = R - CellMargin / 2 - x;
    std::u16string_view text = cell;
    Text cutText;
    bool wasCut = false;
    // Only text wider than its room is copied and shortened, using the width of the trailing dots.
    if (MeasureTextWidth(b, cell, CellFontSize) > room) {
        cutText = Text(cell);
        wasCut = FitTextToWidth(b, cutText, room, DotsWidth, CellFontSize);
        text = cutText.View();
    }
    // Every painted cell resets its tooltip entry: the first 1000 characters of the full text when
    // cut, empty otherwise. UpdateHotCell reads this by slot and column.
    CutTexts[MakeLong(j, k)] = wasCut ? Text(cell.substr(0, 1000)) : Text();
    // An empty cell draws no text or progress bar.
    if (text.empty()) return;
    // Text colour is the selected text colour when set and the row is selected, else the cell's
    // own value A, else the grid's text colour.
    int32_t colour = (selected && SelectedTextColour != -1) ? SelectedTextColour : (A != -1 ? A : TextColour);
    b.SetTextColor(static_cast<uint32_t>(colour));
    // In the progress column, the leading digits of the text are read as a number.
    if (m == ProgressColumn) {
        double n = 0;
        int digits = 0;
        while (digits < static_cast<int>(text.size()) && text[digits] >= u'0' && text[digits] <= u'9') {
            n = n * 10 + (text[digits] - u'0');
            ++digits;
        }
        // Only values from 1 to 100 draw a bar. With L 100, R 302 and 50, the bar is (302 - 100 -
        // 2) * 50 / 100 = 100 pixels wide.
        if (digits > 0 && n >= 1 && n <= 100) {
            ProgressRect = RectInfo{L + 1, j * pitch + 1, L + 1 + TruncateToIntRange((R - L - 2) * n / 100),
                                    (j + 1) * pitch};
            b.FillRect(ProgressRect, static_cast<uint32_t>(ProgressColour));
        }
    }
    // The text is drawn after the bar, on top of it, centred in the row by the text height.
    b.DrawText(x, j * pitch + (pitch - TextHeight + 1) / 2 + 1, text);
}
