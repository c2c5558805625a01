#include "grid/CenWuChaoLieKuang.h"

#include "grid/GridDataGuard.h"
#include "grid/GridRowsSnapshot.h"

#include "platform/os/DpiScale.h"
#include "foundation/containers/ObjectArrayStream.h"
#include "foundation/containers/ValueArrayStream.h"
#include "platform/core/Limits.h"
#include "platform/core/Streams.h"
#include "platform/ui/MessagePump.h"

#include <algorithm>
#include <cmath>

CENWU_IMPLEMENT_CLASS(CenWuChaoLieKuang, u"CenWuMingLingJi_ChuangKouZuJian.CenWuChaoLieKuang")

int32_t GridSortAscending = 0;

namespace {

const char16_t kDefaultFace[] = u"微软雅黑";

}  // namespace

CenWuChaoLieKuang::CenWuChaoLieKuang()
    : CheckBoxSize(ScaleByDpi(15)), CellFontName(kDefaultFace), HeaderFontName(kDefaultFace),
      CellMargin(ScaleByDpi(5)) {
    CellFont.ParseText(FontTextOf(CellFontName, CellFontSize));
    BodyBuffer.SetBufferMode(1);
    BodyBuffer.SetVisible(false);
    BodyBuffer.Move(0, ScaleByDpiRounded(31), ScaleByDpiRounded(496), ScaleByDpiRounded(264));
    BodyBuffer.SetBackColor(0xFFFFFF);
    // The bar's designed width, so widths can be limited before the window exists.
    VerticalBar.Move(ScaleByDpiRounded(456), ScaleByDpiRounded(16), ScaleByDpiRounded(16), ScaleByDpiRounded(320));
}

CenWuChaoLieKuang::~CenWuChaoLieKuang() { RowsAboutToChange(); }

int CenWuChaoLieKuang::DesignWidth() const { return ScaleByDpiRounded(500); }
int CenWuChaoLieKuang::DesignHeight() const { return ScaleByDpiRounded(350); }

// --- columns -------------------------------------------------------------------

const CenWuChaoLieKuangBiaoTouLie* CenWuChaoLieKuang::ColumnAt(int32_t column) const {
    return Columns.GetAs<CenWuChaoLieKuangBiaoTouLie>(column);
}

CenWuChaoLieKuangBiaoTouLie* CenWuChaoLieKuang::ColumnAt(int32_t column) {
    return Columns.GetAs<CenWuChaoLieKuangBiaoTouLie>(column);
}

int32_t CenWuChaoLieKuang::AddColumn(const Text& title, int32_t width, int32_t headerImage) {
    if (!rows_.empty()) return -1;
    int32_t n;
    {
        GridDataGuard guard(*this);
        n = Columns.Count();
        auto* column = new CenWuChaoLieKuangBiaoTouLie();
        column->Title = NumberedTitles == 1 ? Text::FromInt(n + 1) + u"." + title : title;
        column->Width = width;
        column->HeaderImage = headerImage;
        Columns.Add(column);
    }
    PaintHeader(0, 0);
    return n;
}

Text CenWuChaoLieKuang::GetColumnTitle(int32_t column) const {
    const auto* c = ColumnAt(column);
    return c ? c->Title : Text();
}

int32_t CenWuChaoLieKuang::GetColumnWidth(int32_t column) const {
    const auto* c = ColumnAt(column);
    return c ? c->Width : 0;
}

bool CenWuChaoLieKuang::SetSecondColumnTitle(const Text& title) {
    if (Columns.Count() < 2) return false;
    {
        GridDataGuard guard(*this);
        ColumnAt(1)->Title = title;
    }
    PaintHeader(1, 0);
    return true;
}

int32_t CenWuChaoLieKuang::VerticalBarWidth() const { return VerticalBar.GetWidth(); }

int32_t CenWuChaoLieKuang::ColumnWidthLimit() const {
    return BodyBuffer.GetClientWidth() - VerticalBarWidth();
}

bool CenWuChaoLieKuang::SetColumnWidth(int32_t column, int32_t width, bool fromPixels, bool noRepaint) {
    auto* c = ColumnAt(column);
    if (!c) return false;
    if (fromPixels) width = TruncateToIntRange(width / ControlDpiFactor());
    // A narrow body gives no limit at all rather than one that hides the column.
    int32_t limit = ColumnWidthLimit();
    if (limit >= 1 && width > limit) width = limit;
    {
        GridDataGuard guard(*this);
        c->Width = width;
    }
    if (!noRepaint) PaintHeader(0, 0);
    return true;
}

// --- rows and cells ------------------------------------------------------------

int32_t CenWuChaoLieKuang::InsertRow(int32_t index, const Text& firstText, int32_t rowValue, int64_t userValue,
                                     const TextArray& cellTexts) {
    GridRow row = cellTexts.IsEmpty() ? GridRow(&firstText, 1) : GridRow(cellTexts.Items().data(), cellTexts.Count());
    row.RowValue = rowValue;
    row.UserValue = userValue;
    RowsAboutToChange();
    int32_t at;
    {
        GridDataGuard guard(*this);
        if (index < 0 || index >= RowCount()) {
            at = RowCount();
            rows_.push_back(std::move(row));
        } else {
            at = index;
            rows_.insert(rows_.begin() + index, std::move(row));
        }
    }
    PaintRows(index, -1, 1, 0, 1, 0);
    return at;
}

bool CenWuChaoLieKuang::DeleteRow(int32_t row) {
    if (!IsRow(row)) return false;
    RowsAboutToChange();
    {
        GridDataGuard guard(*this);
        rows_.erase(rows_.begin() + row);
        if (!SelectedRows.IsEmpty()) {
            IntArray kept = SelectedRows.Rows();
            SelectedRows.Clear();
            for (int32_t r : kept) {
                if (r != row) SelectedRows.Add(r > row ? r - 1 : r, RowCount());
            }
        }
        if (CurrentRow == row) CurrentRow = -1;
        else if (CurrentRow > row) --CurrentRow;
    }
    PaintRows(-1, -1, 1, 0, 0, 0);
    return true;
}

void CenWuChaoLieKuang::ClearRows() {
    RowsAboutToChange();
    {
        GridDataGuard guard(*this);
        rows_.clear();
        rows_.shrink_to_fit();
        // A new run's rows must not show up selected at the old places.
        SelectedRows.Release();
        CurrentRow = -1;
        TopRow = 0;
        sortedColumn_ = -1;
    }
    PaintRows(-1, -1, 0, 0, 0, 0);
}

bool CenWuChaoLieKuang::SetCellText(int32_t row, int32_t column, const Text& text) {
    if (!IsRow(row) || column < 0 || column >= ColumnCount()) return false;
    RowsAboutToChange();
    {
        GridDataGuard guard(*this);
        rows_[row].SetCellText(column, text.View());
    }
    PaintRows(row, column, 0, 0, 0, 0);
    return true;
}

Text CenWuChaoLieKuang::GetCellText(int32_t row, int32_t column, ByteBlock* raw) const {
    if (!IsRow(row) || column < 0 || column >= ColumnCount()) {
        if (raw) raw->Clear();
        return Text();
    }
    if (raw) {
        *raw = rows_[row].CellBytes(column);
        return Text();
    }
    return rows_[row].CellText(column);
}

int32_t CenWuChaoLieKuang::GetCellTextColour(int32_t row, int32_t column) const {
    if (!IsRow(row) || column < 0 || column >= ColumnCount()) return -1;
    return rows_[row].CellValueA(column);
}

Text CenWuChaoLieKuang::CellTextOfRow(const ByteBlock& buffer, int32_t column) {
    return GridRow::FromBytes(buffer).CellText(column);
}

int32_t CenWuChaoLieKuang::CellValueA(const ByteBlock& buffer, int32_t column) {
    return GridRow::FromBytes(buffer).CellValueA(column);
}

int32_t CenWuChaoLieKuang::CellValueB(const ByteBlock& buffer, int32_t column) {
    return GridRow::FromBytes(buffer).CellValueB(column);
}

bool CenWuChaoLieKuang::SetRowValue(int32_t row, int32_t value, bool noRepaint) {
    if (!IsRow(row)) return false;
    RowsAboutToChange();
    {
        GridDataGuard guard(*this);
        rows_[row].RowValue = value;
    }
    if (!noRepaint) PaintRows(row, 0, 0, 0, 0, 0);
    return true;
}

int32_t CenWuChaoLieKuang::GetRowValue(int32_t row) const { return IsRow(row) ? rows_[row].RowValue : -1; }
int64_t CenWuChaoLieKuang::GetUserValue(int32_t row) const { return IsRow(row) ? rows_[row].UserValue : 0; }
uint8_t CenWuChaoLieKuang::GetRowFlag(int32_t row) const { return IsRow(row) ? rows_[row].Flag : 0; }
uint8_t CenWuChaoLieKuang::GetCheckState(int32_t row) const { return IsRow(row) ? rows_[row].CheckState : 0; }

bool CenWuChaoLieKuang::SetCheckState(int32_t row, uint8_t state, bool noRepaint) {
    if (!IsRow(row)) return false;
    RowsAboutToChange();
    {
        GridDataGuard guard(*this);
        uint8_t old = rows_[row].CheckState;
        if (state == 255) {
            state = static_cast<uint8_t>(old + 1);
            if (CheckBoxMode == 2 && static_cast<int8_t>(state) > 1) state = 0;
            else if (CheckBoxMode == 3 && old >= 2 && old <= 126) state = 0;
        }
        rows_[row].CheckState = state;
    }
    if (!noRepaint) PaintRows(row, 0, 0, 0, 0, 0);
    return true;
}

ByteBlock CenWuChaoLieKuang::CopyFirstRow() const { return GetRowBytes(0); }

ByteBlock CenWuChaoLieKuang::GetRowBytes(int32_t row) const {
    return IsRow(row) ? rows_[row].ToBytes() : ByteBlock();
}

const GridRow* CenWuChaoLieKuang::GetRow(int32_t row) const { return IsRow(row) ? &rows_[row] : nullptr; }

void CenWuChaoLieKuang::RowsAboutToChange() {
    // Taken out first: a snapshot that lets go of the grid no longer unregisters.
    std::vector<GridRowsSnapshot*> readers;
    readers.swap(snapshots_);
    for (GridRowsSnapshot* s : readers) s->TakeCopy();
}

// --- images --------------------------------------------------------------------

int32_t CenWuChaoLieKuang::AddImage(ObjectArray& images, IntArray& modes, int32_t& size, const ByteBlock& bytes,
                                    const BitmapObject* bitmap) {
    BitmapObject image = bitmap ? *bitmap : BitmapObject::FromBytes(bytes);
    SizeInfo s = image.GetSize();
    int32_t side = s.Width > s.Height ? s.Width : s.Height;
    // A failed icon is left out; the images added before it stay.
    if (side <= 0) return -1;
    images.Add(image.Clone());
    modes.Add(-1);
    size = side;
    return images.Count() - 1;
}

int32_t CenWuChaoLieKuang::AddRowImage(const ByteBlock& imageBytes, const BitmapObject* bitmap) {
    int32_t index = AddImage(RowImages, RowImageModes, RowImageSize, imageBytes, bitmap);
    if (index < 0) return -1;
    UpdateMetrics();
    PaintRows(-1, -1, 0, 0, 0, 0);
    return index;
}

int32_t CenWuChaoLieKuang::AddHeaderImage(const ByteBlock& imageBytes) {
    int32_t index = AddImage(HeaderImages, HeaderImageModes, HeaderImageSize, imageBytes, nullptr);
    if (index < 0) return -1;
    PaintHeader(0, 0);
    return index;
}

void CenWuChaoLieKuang::SetRedraw(int32_t mode) {
    RedrawMode = mode;
    if (mode == 1) {
        BodyBuffer.SetRedraw(false);
    } else if (mode == 2) {
        BodyBuffer.SetRedraw(true);
        RedrawMode = 0;
    }
}

// --- selection -----------------------------------------------------------------

void CenWuChaoLieKuang::EnableMultiSelect() {
    MultiSelect = 1;
    PaintRows(-1, -1, 0, 0, 0, 0);
}

int32_t CenWuChaoLieKuang::GetCurrentRow() {
    if (CurrentRow < -1 || CurrentRow >= RowCount()) CurrentRow = -1;
    if (MultiSelect) {
        int32_t first = SelectedRows.First();
        return IsRow(first) ? first : -1;
    }
    return CurrentRow;
}

bool CenWuChaoLieKuang::IsRowSelected(int32_t row) const {
    if (!IsRow(row)) return false;
    return MultiSelect ? SelectedRows.Contains(row) : CurrentRow == row;
}

// --- paint queues --------------------------------------------------------------

void CenWuChaoLieKuang::PaintRows(int32_t row, int32_t column, int32_t updateBars, int32_t changedOnly,
                                  int32_t rowOnly, int32_t now) {
    RowPaintRequest request{row, column, updateBars, changedOnly, rowOnly};
    if (now) {
        PaintRowsNow(request);
        return;
    }
    if (AutoRefresh != 1 || Shown != 1) return;
    if (column != -1 && !VisibleColumns.IsEmpty() &&
        (column < VisibleColumns[0] || column > VisibleColumns.Last()))
        return;
    bool onView = row == -1 || (row >= TopRow && row <= TopRow + VisibleRowCount - 1);
    if (!onView && updateBars == 0) return;
    ProcessPendingMessages();
    rowQueue_.push_back(request);
    if (RowQueueBusy == 0) DrainRowPaintQueue();
}

void CenWuChaoLieKuang::PaintHeader(int32_t headerOnly, int32_t now) {
    if (now) {
        PaintHeaderNow(headerOnly);
        return;
    }
    if (AutoRefresh != 1 || Shown != 1) return;
    ProcessPendingMessages();
    headerQueue_.push_back(headerOnly);
    if (HeaderQueueBusy == 0) DrainHeaderPaintQueue();
}

void CenWuChaoLieKuang::DrainRowPaintQueue() {
    Liveness::Token alive = GetLivenessToken();
    while (!rowQueue_.empty()) {
        MutexLocker lock(RowQueueLock);
        if (RowQueueBusy != 0) return;
        RowQueueBusy = 1;
        RowPaintRequest first = rowQueue_.front();
        bool full = first.Column == -1 && first.ChangedOnly == 0 && first.RowOnly == 0;
        if (full && rowQueue_.size() >= 2) {
            for (size_t i = rowQueue_.size() - 1; i >= 1; --i) {
                const RowPaintRequest& r = rowQueue_[i];
                if (r.Column == first.Column && r.UpdateBars == first.UpdateBars &&
                    r.ChangedOnly == first.ChangedOnly && r.RowOnly == first.RowOnly)
                    rowQueue_.erase(rowQueue_.begin() + static_cast<long>(i));
            }
        }
        PaintRows(first.Row, first.Column, first.UpdateBars, first.ChangedOnly, first.RowOnly, 1);
        if (!*alive) return;
        if (!rowQueue_.empty()) rowQueue_.erase(rowQueue_.begin());
        RowQueueBusy = 0;
    }
}

void CenWuChaoLieKuang::DrainHeaderPaintQueue() {
    Liveness::Token alive = GetLivenessToken();
    while (!headerQueue_.empty()) {
        MutexLocker lock(HeaderQueueLock);
        if (HeaderQueueBusy != 0) return;
        HeaderQueueBusy = 1;
        int32_t first = headerQueue_.front();
        for (size_t i = headerQueue_.size() - 1; i >= 1; --i) {
            if (headerQueue_[i] == first) headerQueue_.erase(headerQueue_.begin() + static_cast<long>(i));
        }
        PaintHeader(first, 1);
        if (!*alive) return;
        if (!headerQueue_.empty()) headerQueue_.erase(headerQueue_.begin());
        HeaderQueueBusy = 0;
    }
}

// --- class support and stream --------------------------------------------------

void CenWuChaoLieKuang::CopyFrom(const CenWuChaoLieKuang& o) {
    ComponentHost::CopyFrom(o);
    SelectedRowColour = o.SelectedRowColour;
    SelectedTextColour = o.SelectedTextColour;
    TextColour = o.TextColour;
    BodyColour = o.BodyColour;
    ReservedColour = o.ReservedColour;
    BorderColour = o.BorderColour;
    GridLineColour = o.GridLineColour;
    HeaderFillColour = o.HeaderFillColour;
    HeaderColour = o.HeaderColour;
    HotHeaderColour = o.HotHeaderColour;
    HeaderTextColour = o.HeaderTextColour;
    HeaderOriginX = o.HeaderOriginX;
    HeaderOriginY = o.HeaderOriginY;
    RowHeight = o.RowHeight;
    CheckBoxSize = o.CheckBoxSize;
    TextHeight = o.TextHeight;
    RowImageSize = o.RowImageSize;
    RowImages = o.RowImages;
    RowImageModes = o.RowImageModes;
    HeaderImages = o.HeaderImages;
    HeaderImageModes = o.HeaderImageModes;
    HeaderImageSize = o.HeaderImageSize;
    FirstVisibleColumn = o.FirstVisibleColumn;
    HotColumn = o.HotColumn;
    ResizeColumn = o.ResizeColumn;
    ResizeStartX = o.ResizeStartX;
    ResizeStartWidth = o.ResizeStartWidth;
    AutoRefresh = o.AutoRefresh;
    TopRow = o.TopRow;
    CheckBoxMode = o.CheckBoxMode;
    VisibleRowCount = o.VisibleRowCount;
    VerticalBarShown = o.VerticalBarShown;
    HorizontalBarShown = o.HorizontalBarShown;
    PaintedHotColumn = o.PaintedHotColumn;
    CellFont.Assign(o.CellFont);
    Shown = o.Shown;
    ProgressColumn = o.ProgressColumn;
    RedrawMode = o.RedrawMode;
    DotsWidth = o.DotsWidth;
    ProgressRect = o.ProgressRect;
    ProgressColour = o.ProgressColour;
    ColumnRightEdges = o.ColumnRightEdges;
    VisibleColumns = o.VisibleColumns;
    PaintedTopRow = o.PaintedTopRow;
    PaintedSelection = o.PaintedSelection;
    VisibleSelection = o.VisibleSelection;
    HeaderCheckState = o.HeaderCheckState;
    CutTexts = o.CutTexts;
    Editable = o.Editable;
    ClickEmptyClearsSelection = o.ClickEmptyClearsSelection;
    RowHeightSetting = o.RowHeightSetting;
    HeaderHeightSetting = o.HeaderHeightSetting;
    CellFontName = o.CellFontName;
    CellFontSize = o.CellFontSize;
    HeaderFontName = o.HeaderFontName;
    HeaderFontSize = o.HeaderFontSize;
    MultiSelect = o.MultiSelect;
    CurrentRow = o.CurrentRow;
    SelectedRows = o.SelectedRows;
    CellMargin = o.CellMargin;
    RowSpacing = o.RowSpacing;
    HeaderCheckBox = o.HeaderCheckBox;
    CheckBoxes = o.CheckBoxes;
    Columns = o.Columns;
    RowsAboutToChange();
    rows_ = o.rows_;
    NumberedTitles = o.NumberedTitles;
    ThreadSafe = o.ThreadSafe;
    Pressed = o.Pressed, HotX = o.HotX, HotY = o.HotY, HotRow = o.HotRow, HotCellColumn = o.HotCellColumn;
    DragY = o.DragY, PressY = o.PressY, DragLastRow = o.DragLastRow, DragAnchorRow = o.DragAnchorRow;
    DragRow = o.DragRow, PressScreenY = o.PressScreenY, DragCursorY = o.DragCursorY, DragCursorX = o.DragCursorX;
    SpaceTogglesCheck = o.SpaceTogglesCheck;
    ClickedRow = o.ClickedRow, ClickedColumn = o.ClickedColumn, EditRow = o.EditRow, EditColumn = o.EditColumn;
    Scrolled = o.Scrolled;
    PressTick = o.PressTick;
}

bool CenWuChaoLieKuang::SameAs(const CenWuChaoLieKuang& o) const {
    // Every scalar field and the font faces; rows and columns are compared by
    // the stream, not here.
    return ComponentHost::SameAs(o) && SelectedRowColour == o.SelectedRowColour &&
           SelectedTextColour == o.SelectedTextColour && TextColour == o.TextColour && BodyColour == o.BodyColour &&
           ReservedColour == o.ReservedColour && BorderColour == o.BorderColour &&
           GridLineColour == o.GridLineColour && HeaderFillColour == o.HeaderFillColour &&
           HeaderColour == o.HeaderColour && HotHeaderColour == o.HotHeaderColour &&
           HeaderTextColour == o.HeaderTextColour && HeaderOriginX == o.HeaderOriginX &&
           HeaderOriginY == o.HeaderOriginY && RowHeight == o.RowHeight && CheckBoxSize == o.CheckBoxSize &&
           TextHeight == o.TextHeight && RowImageSize == o.RowImageSize && HeaderImageSize == o.HeaderImageSize &&
           FirstVisibleColumn == o.FirstVisibleColumn && HotColumn == o.HotColumn &&
           ResizeColumn == o.ResizeColumn && ResizeStartX == o.ResizeStartX &&
           ResizeStartWidth == o.ResizeStartWidth && AutoRefresh == o.AutoRefresh && TopRow == o.TopRow &&
           CheckBoxMode == o.CheckBoxMode && VisibleRowCount == o.VisibleRowCount &&
           VerticalBarShown == o.VerticalBarShown && HorizontalBarShown == o.HorizontalBarShown &&
           PaintedHotColumn == o.PaintedHotColumn && Shown == o.Shown && ProgressColumn == o.ProgressColumn &&
           RedrawMode == o.RedrawMode && DotsWidth == o.DotsWidth && ProgressRect == o.ProgressRect &&
           ProgressColour == o.ProgressColour && PaintedTopRow == o.PaintedTopRow &&
           HeaderCheckState == o.HeaderCheckState && Editable == o.Editable &&
           ClickEmptyClearsSelection == o.ClickEmptyClearsSelection && RowHeightSetting == o.RowHeightSetting &&
           HeaderHeightSetting == o.HeaderHeightSetting && CellFontName == o.CellFontName &&
           CellFontSize == o.CellFontSize && HeaderFontName == o.HeaderFontName &&
           HeaderFontSize == o.HeaderFontSize && MultiSelect == o.MultiSelect && CurrentRow == o.CurrentRow &&
           CellMargin == o.CellMargin && RowSpacing == o.RowSpacing && HeaderCheckBox == o.HeaderCheckBox &&
           CheckBoxes == o.CheckBoxes && NumberedTitles == o.NumberedTitles && ThreadSafe == o.ThreadSafe &&
           Pressed == o.Pressed && HotX == o.HotX && HotY == o.HotY && HotRow == o.HotRow &&
           HotCellColumn == o.HotCellColumn && DragY == o.DragY && PressY == o.PressY &&
           DragLastRow == o.DragLastRow && DragAnchorRow == o.DragAnchorRow && DragRow == o.DragRow &&
           PressScreenY == o.PressScreenY && DragCursorY == o.DragCursorY && DragCursorX == o.DragCursorX &&
           SpaceTogglesCheck == o.SpaceTogglesCheck && ClickedRow == o.ClickedRow &&
           ClickedColumn == o.ClickedColumn && EditRow == o.EditRow && EditColumn == o.EditColumn &&
           Scrolled == o.Scrolled && PressTick == o.PressTick;
}

namespace {

void WriteInts(OutputStream& out, std::initializer_list<int32_t> values) {
    for (int32_t v : values) out.WriteInt32(v);
}

void SkipInts(InputStream& in, int n) {
    for (int i = 0; i < n; ++i) in.ReadInt32();
}

}  // namespace

void CenWuChaoLieKuang::Save(OutputStream& out) const {
    ComponentHost::Save(out);
    WriteInts(out, {SelectedRowColour, SelectedTextColour, TextColour, BodyColour, ReservedColour, BorderColour,
                    GridLineColour, HeaderFillColour, HeaderColour, HotHeaderColour, HeaderTextColour,
                    HeaderOriginX, HeaderOriginY, RowHeight, 0, RowImageSize, CheckBoxSize, TextHeight});
    SaveObjectArray(out, RowImages, BitmapObject());
    SaveIntArray(out, RowImageModes);
    SaveObjectArray(out, HeaderImages, BitmapObject());
    SaveIntArray(out, HeaderImageModes);
    WriteInts(out, {HeaderImageSize, FirstVisibleColumn, HotColumn, ResizeColumn, ResizeStartX, ResizeStartWidth,
                    AutoRefresh, TopRow, CheckBoxMode, VisibleRowCount, VerticalBarShown, HorizontalBarShown,
                    -1, 0, 0, 0, PaintedHotColumn});
    CellFont.Save(out);
    WriteInts(out, {0, Shown});
    out.WriteInt32(static_cast<int32_t>(rowQueue_.size()));
    for (const RowPaintRequest& r : rowQueue_) {
        out.WriteInt32(20);
        WriteInts(out, {r.Row, r.Column, r.UpdateBars, r.ChangedOnly, r.RowOnly});
    }
    WriteInts(out, {RowQueueBusy, ProgressColumn, RedrawMode, DotsWidth, ProgressRect.Left, ProgressRect.Top,
                    ProgressRect.Right, ProgressRect.Bottom, ProgressColour});
    SaveIntArray(out, ColumnRightEdges);
    SaveIntArray(out, VisibleColumns);
    out.WriteInt32(PaintedTopRow);
    SaveIntArray(out, PaintedSelection);
    SaveIntArray(out, VisibleSelection);
    out.WriteInt8(static_cast<int8_t>(HeaderCheckState));
    out.WriteInt32(static_cast<int32_t>(headerQueue_.size()));
    for (int32_t h : headerQueue_) WriteInts(out, {4, h});
    out.WriteInt32(HeaderQueueBusy);
    out.WriteInt32(static_cast<int32_t>(CutTexts.size()));
    for (const auto& [key, text] : CutTexts) {
        out.WriteInt32(key);
        out.WriteText(text);
    }
    WriteInts(out, {Editable, 0, ClickEmptyClearsSelection, RowHeightSetting, HeaderHeightSetting});
    out.WriteText(CellFontName);
    out.WriteInt32(CellFontSize);
    out.WriteText(HeaderFontName);
    WriteInts(out, {HeaderFontSize, MultiSelect, CurrentRow});
    SaveIntArray(out, SelectedRows.Rows());
    WriteInts(out, {CellMargin, RowSpacing, HeaderCheckBox, CheckBoxes});
    SaveObjectArray(out, Columns, CenWuChaoLieKuangBiaoTouLie());
    out.WriteInt32(RowCount());
    for (const GridRow& row : rows_) out.WriteBlock(row.ToBytes());
    WriteInts(out, {0, 0});  // the two reserved arrays, empty
    VerticalBar.Save(out);
    HorizontalBar.Save(out);
    out.WriteBlock(ByteBlock(GridRow::kSeparator, GridRow::kSeparatorLength));
    WriteInts(out, {GridRow::kSeparatorLength, GridRow::kHeaderLength, NumberedTitles, ThreadSafe, 0, 0, 0, 0, 0});
    WriteInts(out, {Pressed, HotX, HotY, HotRow, HotCellColumn, DragY, PressY, DragLastRow, DragAnchorRow, DragRow,
                    PressScreenY, DragCursorY, DragCursorX, SpaceTogglesCheck, ClickedRow, ClickedColumn, EditRow,
                    EditColumn, Scrolled});
    out.WriteInt64(PressTick);
}

void CenWuChaoLieKuang::Load(InputStream& in) {
    if (!in.Good()) return;
    ComponentHost::Load(in);
    int32_t* head[] = {&SelectedRowColour, &SelectedTextColour, &TextColour, &BodyColour, &ReservedColour,
                       &BorderColour, &GridLineColour, &HeaderFillColour, &HeaderColour, &HotHeaderColour,
                       &HeaderTextColour, &HeaderOriginX, &HeaderOriginY, &RowHeight};
    for (int32_t* f : head) *f = in.ReadInt32();
    SkipInts(in, 1);
    RowImageSize = in.ReadInt32();
    CheckBoxSize = in.ReadInt32();
    TextHeight = in.ReadInt32();
    LoadObjectArray(in, RowImages, BitmapObject());
    LoadIntArray(in, RowImageModes);
    LoadObjectArray(in, HeaderImages, BitmapObject());
    LoadIntArray(in, HeaderImageModes);
    int32_t* mid[] = {&HeaderImageSize, &FirstVisibleColumn, &HotColumn, &ResizeColumn, &ResizeStartX,
                      &ResizeStartWidth, &AutoRefresh, &TopRow, &CheckBoxMode, &VisibleRowCount,
                      &VerticalBarShown, &HorizontalBarShown};
    for (int32_t* f : mid) *f = in.ReadInt32();
    SkipInts(in, 4);
    PaintedHotColumn = in.ReadInt32();
    CellFont.Load(in);
    SkipInts(in, 1);
    Shown = in.ReadInt32();
    // Paint requests of another session mean nothing here; they are read and dropped.
    for (int32_t n = in.ReadCount(); n > 0 && in.Good(); --n) in.ReadBlock();
    RowQueueBusy = in.ReadInt32();
    ProgressColumn = in.ReadInt32();
    RedrawMode = in.ReadInt32();
    DotsWidth = in.ReadInt32();
    ProgressRect.Left = in.ReadInt32();
    ProgressRect.Top = in.ReadInt32();
    ProgressRect.Right = in.ReadInt32();
    ProgressRect.Bottom = in.ReadInt32();
    ProgressColour = in.ReadInt32();
    LoadIntArray(in, ColumnRightEdges);
    LoadIntArray(in, VisibleColumns);
    PaintedTopRow = in.ReadInt32();
    LoadIntArray(in, PaintedSelection);
    LoadIntArray(in, VisibleSelection);
    HeaderCheckState = static_cast<uint8_t>(in.ReadInt8());
    for (int32_t n = in.ReadCount(); n > 0 && in.Good(); --n) in.ReadBlock();
    HeaderQueueBusy = in.ReadInt32();
    CutTexts.clear();
    for (int32_t n = in.ReadCount(); n > 0 && in.Good(); --n) {
        int32_t key = in.ReadInt32();
        Text text = in.ReadText();
        if (in.Good()) CutTexts[key] = text;
    }
    Editable = in.ReadInt32();
    SkipInts(in, 1);
    ClickEmptyClearsSelection = in.ReadInt32();
    RowHeightSetting = in.ReadInt32();
    HeaderHeightSetting = in.ReadInt32();
    CellFontName = in.ReadText();
    CellFontSize = in.ReadInt32();
    HeaderFontName = in.ReadText();
    HeaderFontSize = in.ReadInt32();
    MultiSelect = in.ReadInt32();
    CurrentRow = in.ReadInt32();
    // Taken only after the rows are read: the selection table is sized by
    // row numbers, which a damaged stream can make any size.
    IntArray selected;
    LoadIntArray(in, selected);
    CellMargin = in.ReadInt32();
    RowSpacing = in.ReadInt32();
    HeaderCheckBox = in.ReadInt32();
    CheckBoxes = in.ReadInt32();
    LoadObjectArray(in, Columns, CenWuChaoLieKuangBiaoTouLie());
    RowsAboutToChange();
    rows_.clear();
    for (int32_t n = in.ReadCount(); n > 0 && in.Good(); --n) {
        ByteBlock bytes = in.ReadBlock();
        if (in.Good()) rows_.push_back(GridRow::FromBytes(bytes));
    }
    SelectedRows.Release();
    bool selectionFits = true;
    for (int32_t r : selected) selectionFits = selectionFits && IsRow(r);
    if (selectionFits)
        for (int32_t r : selected) SelectedRows.Add(r, RowCount());
    for (int i = 0; i < 2; ++i) {
        IntArray reserved;
        LoadIntArray(in, reserved);
    }
    VerticalBar.Load(in);
    HorizontalBar.Load(in);
    in.ReadBlock();  // the separator: fixed
    SkipInts(in, 2);
    NumberedTitles = in.ReadInt32();
    ThreadSafe = in.ReadInt32();
    SkipInts(in, 5);
    int32_t* tail[] = {&Pressed, &HotX, &HotY, &HotRow, &HotCellColumn, &DragY, &PressY, &DragLastRow,
                       &DragAnchorRow, &DragRow, &PressScreenY, &DragCursorY, &DragCursorX, &SpaceTogglesCheck,
                       &ClickedRow, &ClickedColumn, &EditRow, &EditColumn, &Scrolled};
    for (int32_t* f : tail) *f = in.ReadInt32();
    PressTick = in.ReadInt64();
    if (CurrentRow >= RowCount()) CurrentRow = -1;
    // A cut stream or one whose positions and sizes do not fit its rows,
    // columns and images is damaged: nothing of it is kept.
    if (!in.Good() || !selectionFits || !FitsItsData()) {
        if (in.Good()) in.SetStatus(StreamShortRead);
        Reset();
    }
}

bool CenWuChaoLieKuang::FitsItsData() const {
    // Pixel sizes are added and multiplied while painting; no screen needs more.
    constexpr int32_t kMaxPixels = 1 << 16;
    auto pixels = [](int32_t v) { return v >= 0 && v <= kMaxPixels; };
    for (int32_t v : {RowHeight, CheckBoxSize, TextHeight, RowImageSize, HeaderImageSize, RowSpacing, CellMargin,
                      DotsWidth, VisibleRowCount})
        if (!pixels(v)) return false;
    for (int32_t v : {RowHeightSetting, HeaderHeightSetting})
        if (v > kMaxPixels) return false;
    // One drawing mode per image, negated when the image is drawn.
    if (RowImageModes.Count() != RowImages.Count() || HeaderImageModes.Count() != HeaderImages.Count()) return false;
    for (const IntArray* modes : {&RowImageModes, &HeaderImageModes})
        for (int32_t m : *modes)
            if (m == INT32_MIN) return false;
    for (int32_t v : {CellFontSize, HeaderFontSize})
        if (v < -kMaxPixels || v > kMaxPixels) return false;
    // Pointer positions of the last press, drag or resize, on any screen.
    constexpr int32_t kMaxCoordinate = 1 << 24;
    for (int32_t v : {HeaderOriginX, HeaderOriginY, ResizeStartX, ResizeStartWidth, HotX, HotY, DragY, PressY,
                      PressScreenY, DragCursorY, DragCursorX})
        if (v < -kMaxCoordinate || v > kMaxCoordinate) return false;
    if (TopRow < 0 || TopRow > kMaxStreamedArrayItems || CurrentRow < -1) return false;
    if (FirstVisibleColumn < 0 || FirstVisibleColumn > std::max(ColumnCount() - 1, 0)) return false;
    // The header's last layout: one right edge per shown column.
    if (VisibleColumns.Count() != ColumnRightEdges.Count()) return false;
    for (int32_t c : VisibleColumns)
        if (!ColumnAt(c)) return false;
    for (int32_t x : ColumnRightEdges)
        if (!pixels(x)) return false;
    for (int i = 0; i < Columns.Count(); ++i)
        if (!ColumnAt(i)) return false;
    return true;
}
