/*
 * Keeps a grid's columns, rows, images, selection and paint state. Every change to row or column
 * data happens inside a GridDataGuard; row changes first call RowsAboutToChange so any registered
 * GridRowsSnapshot takes its own copy. Changes then ask for a repaint through PaintRows or
 * PaintHeader, which paint at once or queue requests that the drain loops merge and run one at a
 * time. Streaming goes through the field table and the Form helpers below. Load checks what it
 * read with FitsItsData and resets the whole grid when the stream is damaged.
 */
#include "grid/CenWuChaoLieKuang.h"

#include "grid/GridDataGuard.h"
#include "grid/GridRowsSnapshot.h"

#include "platform/os/DpiScale.h"
#include "foundation/containers/ObjectArrayStream.h"
#include "foundation/containers/ValueArrayStream.h"
#include "platform/core/Limits.h"
#include "platform/core/Streams.h"

#include <algorithm>
#include <cmath>

CENWU_IMPLEMENT_CLASS(CenWuChaoLieKuang, u"CenWuMingLingJi_ChuangKouZuJian.CenWuChaoLieKuang")

int32_t GridSortAscending = 0;

namespace {

// Default face name for both the cell and the header font.
const char16_t kDefaultFace[] = u"微软雅黑";

}  // namespace

CenWuChaoLieKuang::CenWuChaoLieKuang()
    : CheckBoxSize(ScaleByDpi(15)), CellFontName(kDefaultFace), HeaderFontName(kDefaultFace),
      CellMargin(ScaleByDpi(5)) {
    // The cell font is built from the face name and size set in the initialiser list.
    CellFont.ParseText(FontTextOf(CellFontName, CellFontSize));
    BodyBuffer.SetBufferMode(1);
    BodyBuffer.SetVisible(false);
    BodyBuffer.Move(0, ScaleByDpiRounded(31), ScaleByDpiRounded(496), ScaleByDpiRounded(264));
    BodyBuffer.SetBackColor(0xFFFFFF);
    // The bar's designed width, so widths can be limited before the window exists.
    VerticalBar.Move(ScaleByDpiRounded(456), ScaleByDpiRounded(16), ScaleByDpiRounded(16), ScaleByDpiRounded(320));
}

// Lets every registered snapshot copy the rows before they are destroyed.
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
    // Columns can only be added while the grid has no rows; -1 reports the refusal.
    if (!rows_.empty()) return -1;
    int32_t n;
    {
        GridDataGuard guard(*this);
        n = Columns.Count();
        auto* column = new CenWuChaoLieKuangBiaoTouLie();
        // With NumberedTitles set, the third column titled "Name" becomes "3.Name".
        column->Title = NumberedTitles == 1 ? Text::FromInt(n + 1) + u"." + title : title;
        column->Width = width;
        column->HeaderImage = headerImage;
        Columns.Add(column);
    }
    PaintHeader(0, 0);
    // Returns the new column's index, equal to the column count before the add.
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
    // Fails without a second column instead of touching a missing one.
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
    // A pixel width is divided by the control's DPI factor and truncated into int range.
    if (fromPixels) width = TruncateToIntRange(width / ControlDpiFactor());
    // A narrow body gives no limit at all rather than one that hides the column.
    int32_t limit = ColumnWidthLimit();
    // For example, with a client width of 496 and a bar 16 wide, any width above 480 becomes 480.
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
    // Without cell texts the row gets firstText as its only cell.
    GridRow row = cellTexts.IsEmpty() ? GridRow(&firstText, 1) : GridRow(cellTexts.Items().data(), cellTexts.Count());
    row.RowValue = rowValue;
    row.UserValue = userValue;
    // Snapshots must copy the old rows before the vector changes, since an insert can move every
    // element.
    RowsAboutToChange();
    int32_t at;
    {
        GridDataGuard guard(*this);
        // An index that is negative or past the end appends, and the returned position is the end.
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
                // Selected rows after the deleted one move up: a selection of 2, 5 and 7 becomes 2
                // and 6 when row 5 goes.
                if (r != row) SelectedRows.Add(r > row ? r - 1 : r, RowCount());
            }
        }
        // The current row is cleared when it is deleted and moves up when it lies below the
        // deleted row.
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
        // Releases the row memory as well as emptying the vector.
        rows_.shrink_to_fit();
        // A new run's rows must not show up selected at the old places.
        SelectedRows.Release();
        CurrentRow = -1;
        TopRow = 0;
        // No column counts as sorted once the rows are gone.
        sortedColumn_ = -1;
    }
    PaintRows(-1, -1, 0, 0, 0, 0);
}

bool CenWuChaoLieKuang::SetCellText(int32_t row, int32_t column, const Text& text) {
    if (!IsRow(row) || column < 0 || column >= ColumnCount()) return false;
    RowsAboutToChange();
    {
        GridDataGuard guard(*this);
        // Columns outside the range were refused above, so only existing cells are written.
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
    // With raw given, the cell's bytes go into it and the returned text is empty.
    if (raw) {
        *raw = rows_[row].CellBytes(column);
        return Text();
    }
    return rows_[row].CellText(column);
}

int32_t CenWuChaoLieKuang::GetCellTextColour(int32_t row, int32_t column) const {
    if (!IsRow(row) || column < 0 || column >= ColumnCount()) return -1;
    // Returns -1 for a cell that does not exist.
    return rows_[row].CellValueA(column);
}

Text CenWuChaoLieKuang::CellTextOfRow(const ByteBlock& buffer, int32_t column) {
    // Decodes the whole row from the bytes on every call, so a loop over columns decodes it again
    // each time.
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
        // 255 means advance to the next state: in mode 2 the states cycle 0, 1, 0; in mode 3, any
        // state from 2 to 126 goes back to 0, so 0, 1, 2 cycle. Elsewhere the value only goes up
        // by one, wrapping from 255 to 0.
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
    // An index outside the rows gives an empty block.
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
    // The larger side counts as the image size: a 16 by 24 bitmap gives 24.
    int32_t side = s.Width > s.Height ? s.Width : s.Height;
    // A failed icon is left out; the images added before it stay.
    if (side <= 0) return -1;
    images.Add(image.Clone());
    modes.Add(-1);
    // The size recorded is that of the last image added, not the largest one.
    size = side;
    return images.Count() - 1;
}

int32_t CenWuChaoLieKuang::AddRowImage(const ByteBlock& imageBytes, const BitmapObject* bitmap) {
    int32_t index = AddImage(RowImages, RowImageModes, RowImageSize, imageBytes, bitmap);
    if (index < 0) return -1;
    // A new row image can change the row metrics, so they are recomputed before the rows are
    // repainted.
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
    // Mode 1 holds back the body's painting; mode 2 releases it and stores 0, so 2 is never kept.
    // Any other value is only stored.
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
    // An out-of-range current row is cleared to -1 here as well as reported.
    if (CurrentRow < -1 || CurrentRow >= RowCount()) CurrentRow = -1;
    if (MultiSelect) {
        // With multiple selection on, the first selected row counts as current, not CurrentRow.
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
    // Painting now skips the queue and the refresh and shown checks.
    if (now) {
        PaintRowsNow(request);
        return;
    }
    if (AutoRefresh != 1 || Shown != 1) return;
    // A single column outside the first and last shown columns has nothing visible to repaint.
    if (column != -1 && !VisibleColumns.IsEmpty() &&
        (column < VisibleColumns[0] || column > VisibleColumns.Last()))
        return;
    bool onView = row == -1 || (row >= TopRow && row <= TopRow + VisibleRowCount - 1);
    // A row scrolled out of view is queued only when the bars need updating.
    if (!onView && updateBars == 0) return;
    rowQueue_.push_back(request);
    // When a drain is already running, the request waits in the queue for that drain.
    if (RowQueueBusy == 0) DrainRowPaintQueue();
}

void CenWuChaoLieKuang::PaintHeader(int32_t headerOnly, int32_t now) {
    if (now) {
        PaintHeaderNow(headerOnly);
        return;
    }
    if (AutoRefresh != 1 || Shown != 1) return;
    headerQueue_.push_back(headerOnly);
    // As with rows, a running drain picks up the new header request.
    if (HeaderQueueBusy == 0) DrainHeaderPaintQueue();
}

void CenWuChaoLieKuang::DrainRowPaintQueue() {
    // The token lets the loop stop without touching members when a paint destroys the grid.
    Liveness::Token alive = GetLivenessToken();
    while (!rowQueue_.empty()) {
        MutexLocker lock(RowQueueLock);
        // A paint that calls back into the queue finds the busy flag set and only adds its
        // request.
        if (RowQueueBusy != 0) return;
        RowQueueBusy = 1;
        RowPaintRequest first = rowQueue_.front();
        bool full = first.Column == -1 && first.ChangedOnly == 0 && first.RowOnly == 0;
        // When the first request repaints all columns with neither changed-only nor row-only set,
        // any later one with the same column, bar and flag values is dropped, whatever its row,
        // since the first covers it.
        if (full && rowQueue_.size() >= 2) {
            for (size_t i = rowQueue_.size() - 1; i >= 1; --i) {
                const RowPaintRequest& r = rowQueue_[i];
                if (r.Column == first.Column && r.UpdateBars == first.UpdateBars &&
                    r.ChangedOnly == first.ChangedOnly && r.RowOnly == first.RowOnly)
                    rowQueue_.erase(rowQueue_.begin() + static_cast<long>(i));
            }
        }
        PaintRows(first.Row, first.Column, first.UpdateBars, first.ChangedOnly, first.RowOnly, 1);
        // If the grid was destroyed during the paint, neither the queue nor the flag is touched
        // again.
        if (!*alive) return;
        // The painted request is removed only after painting, so it stays at the front while a
        // nested call looks at the queue.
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
        // Later requests equal to the first are dropped before it is painted.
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
    // Snapshots copy the old rows before the copied fields replace them.
    RowsAboutToChange();
    CopyFields(Fields(), *this, o);
}

bool CenWuChaoLieKuang::SameAs(const CenWuChaoLieKuang& o) const {
    return ComponentHost::SameAs(o) && SameFields(Fields(), *this, o);
}

void CenWuChaoLieKuang::Save(OutputStream& out) const {
    ComponentHost::Save(out);
    SaveFields(Fields(), out, *this);
}

void CenWuChaoLieKuang::Load(InputStream& in) {
    // A stream already failed leaves the grid as it is.
    if (!in.Good()) return;
    ComponentHost::Load(in);
    // As in CopyFrom, snapshots keep the old rows that the loaded ones will replace.
    RowsAboutToChange();
    // SelectionForm reads into this list; it is checked against the rows only after every field is
    // in.
    selectionRead_.Clear();
    LoadFields(Fields(), in, *this);
    // The selection is taken only after the rows are read: its table is sized
    // by row numbers, which a damaged stream can make any size.
    SelectedRows.Release();
    bool selectionFits = true;
    for (int32_t r : selectionRead_) selectionFits = selectionFits && IsRow(r);
    if (selectionFits)
        for (int32_t r : selectionRead_) SelectedRows.Add(r, RowCount());
    // Assigning a new array releases the list's memory, not just its contents.
    selectionRead_ = IntArray();
    // A current row past the loaded rows is cleared rather than treated as damage.
    if (CurrentRow >= RowCount()) CurrentRow = -1;
    // A cut stream or one whose positions and sizes do not fit its rows,
    // columns and images is damaged: nothing of it is kept.
    if (!in.Good() || !selectionFits || !FitsItsData()) {
        // A good stream that failed the checks is marked short-read, so the caller sees the load
        // failed.
        if (in.Good()) in.SetStatus(StreamShortRead);
        Reset();
    }
}

namespace {

// Reads count blocks and drops them.
void DropBlocks(InputStream& in) {
    // A negative count reads nothing, and reading stops at the first failure.
    for (int32_t n = in.ReadCount(); n > 0 && in.Good(); --n) in.ReadBlock();
}

}  // namespace

void CenWuChaoLieKuang::ReservedArraysForm::Save(OutputStream& out, const CenWuChaoLieKuang&) {
    // Writes two empty integer arrays so the stream keeps its layout; Skip reads and discards
    // them.
    for (int i = 0; i < 2; ++i) SaveIntArray(out, IntArray());
}

void CenWuChaoLieKuang::ReservedArraysForm::Skip(InputStream& in) {
    for (int i = 0; i < 2; ++i) {
        IntArray reserved;
        LoadIntArray(in, reserved);
    }
}

void CenWuChaoLieKuang::SeparatorForm::Save(OutputStream& out, const CenWuChaoLieKuang&) {
    // Every saved stream holds the row separator block here; reading drops it without checking it.
    out.WriteBlock(ByteBlock(GridRow::kSeparator, GridRow::kSeparatorLength));
}

void CenWuChaoLieKuang::SeparatorForm::Skip(InputStream& in) { in.ReadBlock(); }

void CenWuChaoLieKuang::PaintQueueForm::Save(OutputStream& out, const std::vector<RowPaintRequest>& queue) {
    out.WriteInt32(static_cast<int32_t>(queue.size()));
    for (const RowPaintRequest& r : queue) {
        // 20 is the byte length of the five 4-byte values after it.
        out.WriteInt32(20);
        for (int32_t v : {r.Row, r.Column, r.UpdateBars, r.ChangedOnly, r.RowOnly}) out.WriteInt32(v);
    }
}

void CenWuChaoLieKuang::PaintQueueForm::Save(OutputStream& out, const std::vector<int32_t>& queue) {
    out.WriteInt32(static_cast<int32_t>(queue.size()));
    for (int32_t h : queue) {
        // 4 is the byte length of the one value after it.
        out.WriteInt32(4);
        out.WriteInt32(h);
    }
}

// Queued paint requests are never restored; their blocks are read and dropped.
void CenWuChaoLieKuang::PaintQueueForm::Load(InputStream& in, std::vector<RowPaintRequest>&) { DropBlocks(in); }

void CenWuChaoLieKuang::PaintQueueForm::Load(InputStream& in, std::vector<int32_t>&) { DropBlocks(in); }

void CenWuChaoLieKuang::RectForm::Save(OutputStream& out, const RectInfo& rect) {
    for (int32_t v : {rect.Left, rect.Top, rect.Right, rect.Bottom}) out.WriteInt32(v);
}

void CenWuChaoLieKuang::RectForm::Load(InputStream& in, RectInfo& rect) {
    // The edges are read in the order they are written: left, top, right, bottom.
    for (int32_t* f : {&rect.Left, &rect.Top, &rect.Right, &rect.Bottom}) in.ReadInto(*f);
}

void CenWuChaoLieKuang::CutTextsForm::Save(OutputStream& out, const std::map<int32_t, Text>& texts) {
    out.WriteInt32(static_cast<int32_t>(texts.size()));
    for (const auto& [key, text] : texts) {
        out.WriteInt32(key);
        out.WriteText(text);
    }
}

void CenWuChaoLieKuang::CutTextsForm::Load(InputStream& in, std::map<int32_t, Text>& texts) {
    std::map<int32_t, Text> read;
    for (int32_t n = in.ReadCount(); n > 0 && in.Good(); --n) {
        const int32_t key = in.ReadInt32();
        Text text = in.ReadText();
        // A later duplicate key replaces the earlier text.
        if (in.Good()) read[key] = std::move(text);
    }
    // The map is replaced only when the whole list read without failure; a cut list leaves it
    // unchanged.
    if (in.Good()) texts.swap(read);
}

void CenWuChaoLieKuang::SelectionForm::Save(OutputStream& out, const CenWuChaoLieKuang& grid) {
    SaveIntArray(out, grid.SelectedRows.Rows());
}

void CenWuChaoLieKuang::SelectionForm::Load(InputStream& in, CenWuChaoLieKuang& grid) {
    // The rows may not be loaded yet, so the list is kept aside for Load to check.
    LoadIntArray(in, grid.selectionRead_);
}

void CenWuChaoLieKuang::RowsForm::Save(OutputStream& out, const std::vector<GridRow>& rows) {
    out.WriteInt32(static_cast<int32_t>(rows.size()));
    for (const GridRow& row : rows) out.WriteBlock(row.ToBytes());
}

void CenWuChaoLieKuang::RowsForm::Load(InputStream& in, std::vector<GridRow>& rows) {
    std::vector<GridRow> read;
    for (int32_t n = in.ReadCount(); n > 0 && in.Good(); --n) {
        ByteBlock bytes = in.ReadBlock();
        if (in.Good()) read.push_back(GridRow::FromBytes(bytes));
    }
    // As with the texts, the rows are replaced only by a complete read.
    if (in.Good()) rows.swap(read);
}

bool CenWuChaoLieKuang::FitsItsData() const {
    // Pixel sizes are added and multiplied while painting; no screen needs more.
    constexpr int32_t kMaxPixels = 1 << 16;
    auto pixels = [](int32_t v) { return v >= 0 && v <= kMaxPixels; };
    for (int32_t v : {RowHeight, CheckBoxSize, TextHeight, RowImageSize, HeaderImageSize, RowSpacing, CellMargin,
                      DotsWidth, VisibleRowCount})
        if (!pixels(v)) return false;
    // The height settings are checked only from above, so negative values pass.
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
    // TopRow is checked against the streamed item limit, not the row count.
    if (TopRow < 0 || TopRow > kMaxStreamedArrayItems || CurrentRow < -1) return false;
    // With no columns, only 0 is accepted as the first visible column.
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
