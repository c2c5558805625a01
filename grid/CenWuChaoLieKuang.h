#pragma once
// CenWuChaoLieKuang: the product grid, a custom-drawn table of columns
// (CenWuChaoLieKuangBiaoTouLie) and rows. Rows are structures (GridRow); their
// byte form appears only where rows leave or enter the grid as bytes (the raw
// cell read, CopyFirstRow, the object stream). Every change asks for a repaint
// through the paint queues, and only while AutoRefresh is 1 and the grid is
// shown. The data model works without a window; painting and input need one.

#include "grid/CenWuChaoLieKuangBiaoTouLie.h"
#include "grid/GridRow.h"
#include "grid/GridSelection.h"

#include "controls/CenWuGunDongTiao1.h"
#include "controls/CenWuZiTiLei1.h"
#include "foundation/containers/ObjectArrayStream.h"
#include "platform/core/Arrays.h"
#include "platform/core/ByteBlock.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Mutex.h"
#include "platform/ui/BitmapObject.h"
#include "platform/ui/ComponentHost.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/HoverWatch.h"
#include "platform/ui/PainterControl.h"
#include "platform/ui/TimerControl.h"

#include <cstdint>
#include <map>
#include <vector>

class GridRowsSnapshot;

// Sort direction shared by every grid: not 0 ascending, 0 descending. The
// grid only reads it; the application flips it before each sort it starts.
extern int32_t GridSortAscending;

class CenWuChaoLieKuang : public ComponentHost {
    CENWU_DECLARE_CLASS(CenWuChaoLieKuang, ComponentHost)
public:
    CenWuChaoLieKuang();
    ~CenWuChaoLieKuang() override;

    int DesignWidth() const override;
    int DesignHeight() const override;
    void CreateComponents() override;
    void BindEvents() override;

    // --- columns ---------------------------------------------------------------
    // -1 once any row exists; else appends the column (titled "n.title" when
    // NumberedTitles is 1) and returns its index.
    int32_t AddColumn(const Text& title, int32_t width, int32_t headerImage);
    int32_t ColumnCount() const { return Columns.Count(); }
    // The stored title; empty for a bad index.
    Text GetColumnTitle(int32_t column) const;
    // Column 1's title, unnumbered; false with fewer than two columns.
    bool SetSecondColumnTitle(const Text& title);
    // Width in 96-DPI pixels (fromPixels: device pixels, divided by the scale),
    // limited to the body less the vertical bar when that limit is at least 1.
    // False for a bad column.
    bool SetColumnWidth(int32_t column, int32_t width, bool fromPixels, bool noRepaint);
    // The stored width (96-DPI pixels); 0 for a bad index.
    int32_t GetColumnWidth(int32_t column) const;

    // --- rows ------------------------------------------------------------------
    int32_t RowCount() const { return static_cast<int32_t>(rows_.size()); }
    // Appends (index outside the rows) or inserts the row; cellTexts, when not
    // empty, gives every cell, else firstText is the one cell. Returns its index.
    int32_t InsertRow(int32_t index, const Text& firstText, int32_t rowValue, int64_t userValue,
                      const TextArray& cellTexts = TextArray());
    // Removes one row; false for a bad row. Selection entries after it move up.
    bool DeleteRow(int32_t row);
    // Deletes every row and clears the selection, the current row and the top row.
    void ClearRows();
    // False for a bad row or a column outside the columns; missing cells up
    // to column are added empty.
    bool SetCellText(int32_t row, int32_t column, const Text& text);
    // Empty for a bad row or column or a missing cell. With raw the text's
    // UTF-16LE bytes are stored there and the result is empty.
    Text GetCellText(int32_t row, int32_t column, ByteBlock* raw = nullptr) const;
    // The same text read in place, for callers that do not keep it: valid
    // until the grid's rows next change.
    std::u16string_view CellView(int32_t row, int32_t column) const {
        if (!IsRow(row) || column < 0 || column >= ColumnCount()) return {};
        return rows_[static_cast<size_t>(row)].CellView(column);
    }
    // Cell value A (text colour) of a cell; -1 for a bad row, column or cell.
    int32_t GetCellTextColour(int32_t row, int32_t column) const;
    // The same reads on a row's byte form (missing cells: empty text or -1).
    static Text CellTextOfRow(const ByteBlock& buffer, int32_t column);
    static int32_t CellValueA(const ByteBlock& buffer, int32_t column);
    static int32_t CellValueB(const ByteBlock& buffer, int32_t column);
    bool SetRowValue(int32_t row, int32_t value, bool noRepaint);
    int32_t GetRowValue(int32_t row) const;   // -1 for a bad row
    int64_t GetUserValue(int32_t row) const;  // 0 for a bad row
    uint8_t GetRowFlag(int32_t row) const;    // 0 for a bad row
    uint8_t GetCheckState(int32_t row) const; // 0 for a bad row
    // State 255 moves to the next state (by CheckBoxMode); false for a bad row.
    bool SetCheckState(int32_t row, uint8_t state, bool noRepaint);
    // Row 0's byte form; empty without rows.
    ByteBlock CopyFirstRow() const;
    // The byte form of any row (empty for a bad row), and the row itself.
    ByteBlock GetRowBytes(int32_t row) const;
    const GridRow* GetRow(int32_t row) const;

    // --- images ----------------------------------------------------------------
    // Appends bitmap (or one decoded from imageBytes when bitmap is null).
    // Returns its index, or -1 (and adds nothing) for an image of size 0.
    int32_t AddRowImage(const ByteBlock& imageBytes, const BitmapObject* bitmap = nullptr);
    int32_t AddHeaderImage(const ByteBlock& imageBytes);

    // Mode 1 holds the body's window repaints, 2 lets them go again and
    // repaints; others are only stored.
    void SetRedraw(int32_t mode);

    // --- sorting and widths ----------------------------------------------------
    // Sorts every row by mode (0 text, 1 number, 2 date, 3 bool, 4 user value,
    // 5 row value, 6 check state, 7 row flag, 8/9 cell values, 10 first number,
    // 11 UTF-8 length, 12 length, 13 extension) in the direction of
    // GridSortAscending. False (nothing changed) for a bad column or no rows.
    bool SortRows(int32_t mode, int32_t column);
    // The column the last sort ordered (-1 none) and its direction; the header
    // shows a mark there. Not streamed.
    int32_t SortedColumn() const { return sortedColumn_; }
    bool SortedAscending() const { return sortedAscending_; }
    // Sets every shown column's width from its title and its cells' estimated widths.
    void AutoSizeColumns(double titleFactor, double cellFactor);

    // --- selection -------------------------------------------------------------
    void EnableMultiSelect();
    // The selected row (the first selected one with MultiSelect); -1 when none
    // or when that row no longer exists.
    int32_t GetCurrentRow();
    bool IsRowSelected(int32_t row) const;

    // --- painting (queued requests; only shown grids with AutoRefresh paint) ---
    void PaintRows(int32_t row, int32_t column, int32_t updateBars, int32_t changedOnly, int32_t rowOnly,
                   int32_t now);
    void PaintHeader(int32_t headerOnly, int32_t now);
    void DrainRowPaintQueue();
    void DrainHeaderPaintQueue();
    // Cell font, text and row heights, and the rows that fit into the body.
    void UpdateMetrics();
    // Decides which bars are needed, places them and sets their ranges.
    void LayoutScrollBars();
    // Grid size changed: header and body follow the client size.
    void OnResize();
    // One check box of side size at x, y; false (nothing drawn) for a state above 2.
    bool DrawCheckBox(PainterControl& surface, int32_t x, int32_t y, int32_t size, uint8_t state);

    // --- input (bound to the surfaces, timers and editor) ----------------------
    // Scrolls row (and a valid column) into view; the bars follow.
    void EnsureVisible(int32_t row, int32_t column);
    int32_t RaiseSelectionChanged(int32_t row, int32_t how);
    // Opens the editor on a cell (how: 1 press, 2 F2); false for a bad cell,
    // a refusing BeforeEdit or a column the header cannot place.
    bool BeginCellEdit(int32_t row, int32_t column, int32_t how);
    // Closes the editor, writing a changed, non-empty text unless CellEdited refuses.
    void CommitCellEdit();
    // Closes the editor and keeps the cell as it was.
    void CancelCellEdit();
    bool IsEditing() const { return editing_; }
    void HandleMouseMove(ObjectBase* source, int32_t x, int32_t y);
    // Left press (userValue 0) or the right press's selection (userValue -1).
    void TrackMouse(ObjectBase* source, int32_t x, int32_t y, int32_t flags, int32_t userValue);
    void HandleDoubleClick(ObjectBase* source, int32_t x, int32_t y);
    void HandleRightClick(ObjectBase* source, int32_t x, int32_t y, int32_t flags);
    void HandleKeyDown(int32_t key, int32_t flags);
    void DragTimerTick(ObjectBase* timer);
    void UpdateHotCell(int32_t x, int32_t y, int32_t force);

    // A cut stream, or one whose positions, sizes or lists do not fit the
    // rows, columns and images read, sets status -3 and resets the grid.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

    // --- fields (stored and streamed in this order) ----------------------------
    int32_t SelectedRowColour = 0xECECEC;
    int32_t SelectedTextColour = -1;
    int32_t TextColour = 0;
    int32_t BodyColour = 0xFFFFFF;
    int32_t ReservedColour = 0xC7C7C7;
    int32_t BorderColour = 0xB99D7F;
    int32_t GridLineColour = 0xC7C7C7;
    int32_t HeaderFillColour = 0xF0F0F0;
    int32_t HeaderColour = 0xDBEAEB;
    int32_t HotHeaderColour = 0xEEF5FF;
    int32_t HeaderTextColour = 0;
    int32_t HeaderOriginX = 0, HeaderOriginY = 0;
    int32_t RowHeight = 0;
    int32_t CheckBoxSize;
    int32_t TextHeight = 0;
    int32_t RowImageSize = 0;
    ObjectArray RowImages;
    IntArray RowImageModes;
    ObjectArray HeaderImages;
    IntArray HeaderImageModes;
    int32_t HeaderImageSize = 0;
    int32_t FirstVisibleColumn = 0;
    int32_t HotColumn = -1;
    int32_t ResizeColumn = 0;
    int32_t ResizeStartX = 0;
    int32_t ResizeStartWidth = 0;
    int32_t AutoRefresh = 1;
    int32_t TopRow = 0;
    int32_t CheckBoxMode = 2;
    int32_t VisibleRowCount = 0;
    int32_t VerticalBarShown = 0;
    int32_t HorizontalBarShown = 0;
    int32_t PaintedHotColumn = -1;
    CenWuZiTiLei1 CellFont;
    int32_t Shown = 0;
    int32_t RowQueueBusy = 0;
    Mutex RowQueueLock;
    int32_t ProgressColumn = -1;
    int32_t RedrawMode = 0;
    int32_t DotsWidth = 0;
    RectInfo ProgressRect;
    int32_t ProgressColour = 0x9BFFD5;
    IntArray ColumnRightEdges;
    IntArray VisibleColumns;
    int32_t PaintedTopRow = -1;
    IntArray PaintedSelection;
    IntArray VisibleSelection;
    uint8_t HeaderCheckState = 0;
    int32_t HeaderQueueBusy = 0;
    Mutex HeaderQueueLock;
    std::map<int32_t, Text> CutTexts;
    int32_t Editable = 0;
    int32_t ClickEmptyClearsSelection = 0;
    int32_t RowHeightSetting = -1;
    int32_t HeaderHeightSetting = -1;
    Text CellFontName;
    int32_t CellFontSize = 11;
    Text HeaderFontName;
    int32_t HeaderFontSize = 12;
    int32_t MultiSelect = 0;
    int32_t CurrentRow = -1;
    GridSelection SelectedRows;
    int32_t CellMargin;
    int32_t RowSpacing = 10;
    int32_t HeaderCheckBox = 0;
    int32_t CheckBoxes = 0;
    ObjectArray Columns;  // CenWuChaoLieKuangBiaoTouLie, in display order
    int32_t NumberedTitles = 0;
    int32_t ThreadSafe = 0;
    Mutex DataLock;
    int32_t Pressed = 0, HotX = 0, HotY = 0, HotRow = 0, HotCellColumn = 0, DragY = 0, PressY = 0,
            DragLastRow = 0, DragAnchorRow = 0, DragRow = 0, PressScreenY = 0, DragCursorY = 0, DragCursorX = 0;
    int32_t SpaceTogglesCheck = 0;
    int32_t ClickedRow = 0, ClickedColumn = 0, EditRow = 0, EditColumn = 0, Scrolled = 0;
    int64_t PressTick = 0;

    // Children (not streamed, except the bars).
    EditControl CellEditor;
    CenWuGunDongTiao1 VerticalBar, HorizontalBar;
    PainterControl HorizontalBarBack, VerticalBarBack, HeaderSurface;
    TimerControl HoverTimer, ResizeTimer, DragTimer;
    PainterControl BodySurface, BodyBuffer;

    // Events; the handler gets the grid as sender, then the arguments listed.
    EventConnection BodyRightClick;    // Arg1 row, Arg2 column
    EventConnection CellEdited;        // Arg1 row, Arg2 column, TextArg new text, Pointer the old text (const Text*); nonzero keeps the old text
    EventConnection BeforeEdit;        // Arg1 row, Arg2 column, Arg3 how (1 press, 2 F2); nonzero cancels
    EventConnection SelectionChanged;  // Arg1 row, Arg2 how (1 left press, 2 arrow key, 3 right press)
    EventConnection HotCellChanged;    // Arg1 row, Arg2 column
    EventConnection HeaderClick;       // Arg1 column
    EventConnection CheckBoxClicked;   // Arg1 row, Arg2 new state
    EventConnection KeyDown;           // Arg1 key code, Arg2 key flags
    EventConnection HeaderRightClick;  // Arg1 column
    EventConnection CellActivated;     // Arg1 row, Arg2 column

protected:
    void CopyFrom(const CenWuChaoLieKuang& o);
    bool SameAs(const CenWuChaoLieKuang& o) const;

private:
    friend class GridRowsSnapshot;

    struct RowPaintRequest {
        int32_t Row, Column, UpdateBars, ChangedOnly, RowOnly;
        friend bool operator==(const RowPaintRequest&, const RowPaintRequest&) = default;
    };

    // The loaded positions, sizes and lists fit the rows, columns and images.
    bool FitsItsData() const;
    const CenWuChaoLieKuangBiaoTouLie* ColumnAt(int32_t column) const;
    CenWuChaoLieKuangBiaoTouLie* ColumnAt(int32_t column);
    bool IsRow(int32_t row) const { return row >= 0 && row < RowCount(); }
    // Every change of rows_ calls this first: snapshots of the rows take their copies.
    void RowsAboutToChange();
    // Pixel limit of a column: the body's client width less the vertical bar's.
    int32_t ColumnWidthLimit() const;
    int32_t VerticalBarWidth() const;
    int32_t AddImage(ObjectArray& images, IntArray& modes, int32_t& size, const ByteBlock& bytes,
                     const BitmapObject* bitmap);
    void ShellSortRows(int32_t column, bool ascending, int32_t mode);
    void PaintRowsNow(const RowPaintRequest& request);
    void PaintHeaderNow(int32_t headerOnly);
    void PaintCell(int32_t row, int32_t place, int32_t k, int32_t left, int32_t right, bool& cut);
    int32_t Pitch() const { return RowHeight + RowSpacing; }
    // A stored width in device pixels (hidden columns: 0).
    static int32_t ScaledWidth(int32_t width);
    // A plain font of this face and size as a font text.
    static Text FontTextOf(const Text& face, int32_t size);
    void OnVerticalPosition(int32_t position);
    void OnHorizontalPosition(int32_t position);
    void OnWheel(int32_t steps);
    // Follows the pointer over the header, armed by its moves and looking once
    // at its leave event; resets the hot column once the pointer is off it.
    void HoverTick();
    // No hot column any more: the poll and the watch stop, the header repaints.
    void EndHeaderHover();
    // The same with the watch waiting for the pointer to rest on the header again.
    void EndHeaderLook();
    // The pointer rests on the header again at (x, y): its hot column, the
    // poll asleep.
    void HeaderLookBack(int32_t x, int32_t y);
    // The hot column and the border under header x (ResizeColumn, -1 none),
    // with the cursor shape and the hot look.
    void UpdateHotHeader(int32_t x);
    void ResizeTick();
    void DragTick();
    void PressBody(int32_t x, int32_t y, int32_t userValue);
    void PressHeader(int32_t x, int32_t y, int32_t flags);
    // Selects row b alone after a key and scrolls it into view.
    void MoveSelectionTo(int32_t b, bool down);
    // The vertical bar follows TopRow (its PositionChanged repaints), else a paint.
    void SyncVerticalBar(int32_t row, int32_t changedOnly);

    int32_t sortedColumn_ = -1;
    bool sortedAscending_ = true;
    bool editing_ = false;
    Text editOldText_;
    bool bodyBold_ = false;

    std::vector<GridRow> rows_;
    // Snapshots that still read rows_ in place; CopyFrom leaves them.
    mutable std::vector<GridRowsSnapshot*> snapshots_;
    std::vector<RowPaintRequest> rowQueue_;
    std::vector<int32_t> headerQueue_;
    // Follows the header while it shows a hot column: what else takes the
    // pointer from it (a window over it, its window left) ends the look, and
    // the look comes back once the pointer rests on the header again.
    HoverWatch headerWatch_{[this] { EndHeaderLook(); }, [this](int x, int y) { HeaderLookBack(x, y); }};
    // The selection a load read, taken once the rows it names are read too.
    IntArray selectionRead_;

    // Slots no field fills: written as these values, read and left.
    template <int32_t... Values>
    struct ReservedForm {
        static void Save(OutputStream& out, const CenWuChaoLieKuang&) { (out.WriteInt32(Values), ...); }
        static void Skip(InputStream& in) { ((static_cast<void>(Values), in.ReadInt32()), ...); }
    };
    // Two arrays no field fills: written empty, read and left.
    struct ReservedArraysForm {
        static void Save(OutputStream& out, const CenWuChaoLieKuang&);
        static void Skip(InputStream& in);
    };
    // The row byte form's separator as a block: fixed, read and left.
    struct SeparatorForm {
        static void Save(OutputStream& out, const CenWuChaoLieKuang&);
        static void Skip(InputStream& in);
    };
    // Queued paint requests, each as a block of its values; they mean nothing
    // in another session, so a load reads and drops them.
    struct PaintQueueForm {
        static void Save(OutputStream& out, const std::vector<RowPaintRequest>& queue);
        static void Save(OutputStream& out, const std::vector<int32_t>& queue);
        static void Load(InputStream& in, std::vector<RowPaintRequest>& queue);
        static void Load(InputStream& in, std::vector<int32_t>& queue);
    };
    // Left, top, right, bottom.
    struct RectForm {
        static void Save(OutputStream& out, const RectInfo& rect);
        static void Load(InputStream& in, RectInfo& rect);
    };
    // The count, then each key and its text.
    struct CutTextsForm {
        static void Save(OutputStream& out, const std::map<int32_t, Text>& texts);
        static void Load(InputStream& in, std::map<int32_t, Text>& texts);
    };
    // The selected rows as an array; a load keeps them aside (selectionRead_)
    // for Load to take after the rows.
    struct SelectionForm {
        static void Save(OutputStream& out, const CenWuChaoLieKuang& grid);
        static void Load(InputStream& in, CenWuChaoLieKuang& grid);
    };
    // The count, then each row's byte form as a block.
    struct RowsForm {
        static void Save(OutputStream& out, const std::vector<GridRow>& rows);
        static void Load(InputStream& in, std::vector<GridRow>& rows);
    };
    // After the base's stream form, in stream order. The queues' busy flags
    // and the scroll bars are streamed, never copied; the queued requests are
    // written, never taken. A comparison looks at the single values and the
    // font faces; the lists, the images, the cell font, the rows, the columns
    // and the selection are compared by the stream, not here.
    static constexpr auto Fields() {
        return FieldList(Field(&ThisClass::SelectedRowColour),
                         Field(&ThisClass::SelectedTextColour),
                         Field(&ThisClass::TextColour),
                         Field(&ThisClass::BodyColour),
                         Field(&ThisClass::ReservedColour),
                         Field(&ThisClass::BorderColour),
                         Field(&ThisClass::GridLineColour),
                         Field(&ThisClass::HeaderFillColour),
                         Field(&ThisClass::HeaderColour),
                         Field(&ThisClass::HotHeaderColour),
                         Field(&ThisClass::HeaderTextColour),
                         Field(&ThisClass::HeaderOriginX),
                         Field(&ThisClass::HeaderOriginY),
                         Field(&ThisClass::RowHeight),
                         ValueWithForm<ThisClass, ReservedForm<0>, kFieldSavedOnly>(),
                         Field(&ThisClass::RowImageSize),
                         Field(&ThisClass::CheckBoxSize),
                         Field(&ThisClass::TextHeight),
                         ObjectArrayField<BitmapObject, kFieldCopiedStreamed>(&ThisClass::RowImages),
                         Field<kFieldCopiedStreamed>(&ThisClass::RowImageModes),
                         ObjectArrayField<BitmapObject, kFieldCopiedStreamed>(&ThisClass::HeaderImages),
                         Field<kFieldCopiedStreamed>(&ThisClass::HeaderImageModes),
                         Field(&ThisClass::HeaderImageSize),
                         Field(&ThisClass::FirstVisibleColumn),
                         Field(&ThisClass::HotColumn),
                         Field(&ThisClass::ResizeColumn),
                         Field(&ThisClass::ResizeStartX),
                         Field(&ThisClass::ResizeStartWidth),
                         Field(&ThisClass::AutoRefresh),
                         Field(&ThisClass::TopRow),
                         Field(&ThisClass::CheckBoxMode),
                         Field(&ThisClass::VisibleRowCount),
                         Field(&ThisClass::VerticalBarShown),
                         Field(&ThisClass::HorizontalBarShown),
                         ValueWithForm<ThisClass, ReservedForm<-1, 0, 0, 0>, kFieldSavedOnly>(),
                         Field(&ThisClass::PaintedHotColumn),
                         Field<kFieldCopiedStreamed>(&ThisClass::CellFont),
                         ValueWithForm<ThisClass, ReservedForm<0>, kFieldSavedOnly>(),
                         Field(&ThisClass::Shown),
                         FieldWithForm<PaintQueueForm, kFieldSavedOnly>(&ThisClass::rowQueue_),
                         Field<kFieldStreamed>(&ThisClass::RowQueueBusy),
                         Field(&ThisClass::ProgressColumn),
                         Field(&ThisClass::RedrawMode),
                         Field(&ThisClass::DotsWidth),
                         FieldWithForm<RectForm>(&ThisClass::ProgressRect),
                         Field(&ThisClass::ProgressColour),
                         Field<kFieldCopiedStreamed>(&ThisClass::ColumnRightEdges),
                         Field<kFieldCopiedStreamed>(&ThisClass::VisibleColumns),
                         Field(&ThisClass::PaintedTopRow),
                         Field<kFieldCopiedStreamed>(&ThisClass::PaintedSelection),
                         Field<kFieldCopiedStreamed>(&ThisClass::VisibleSelection),
                         FieldStoredAs<int8_t>(&ThisClass::HeaderCheckState),
                         FieldWithForm<PaintQueueForm, kFieldSavedOnly>(&ThisClass::headerQueue_),
                         Field<kFieldStreamed>(&ThisClass::HeaderQueueBusy),
                         FieldWithForm<CutTextsForm, kFieldCopiedStreamed>(&ThisClass::CutTexts),
                         Field(&ThisClass::Editable),
                         ValueWithForm<ThisClass, ReservedForm<0>, kFieldSavedOnly>(),
                         Field(&ThisClass::ClickEmptyClearsSelection),
                         Field(&ThisClass::RowHeightSetting),
                         Field(&ThisClass::HeaderHeightSetting),
                         Field(&ThisClass::CellFontName),
                         Field(&ThisClass::CellFontSize),
                         Field(&ThisClass::HeaderFontName),
                         Field(&ThisClass::HeaderFontSize),
                         Field(&ThisClass::MultiSelect),
                         Field(&ThisClass::CurrentRow),
                         ValueWithForm<ThisClass, SelectionForm, kFieldStreamed>(),
                         Field<kFieldCopied>(&ThisClass::SelectedRows),
                         Field<kFieldUnused>(&ThisClass::selectionRead_),
                         Field(&ThisClass::CellMargin),
                         Field(&ThisClass::RowSpacing),
                         Field(&ThisClass::HeaderCheckBox),
                         Field(&ThisClass::CheckBoxes),
                         ObjectArrayField<CenWuChaoLieKuangBiaoTouLie, kFieldCopiedStreamed>(&ThisClass::Columns),
                         FieldWithForm<RowsForm, kFieldCopiedStreamed>(&ThisClass::rows_),
                         ValueWithForm<ThisClass, ReservedArraysForm, kFieldSavedOnly>(),
                         Field<kFieldStreamed>(&ThisClass::VerticalBar),
                         Field<kFieldStreamed>(&ThisClass::HorizontalBar),
                         ValueWithForm<ThisClass, SeparatorForm, kFieldSavedOnly>(),
                         ValueWithForm<ThisClass, ReservedForm<GridRow::kSeparatorLength, GridRow::kHeaderLength>,
                                       kFieldSavedOnly>(),
                         Field(&ThisClass::NumberedTitles),
                         Field(&ThisClass::ThreadSafe),
                         ValueWithForm<ThisClass, ReservedForm<0, 0, 0, 0, 0>, kFieldSavedOnly>(),
                         Field(&ThisClass::Pressed),
                         Field(&ThisClass::HotX),
                         Field(&ThisClass::HotY),
                         Field(&ThisClass::HotRow),
                         Field(&ThisClass::HotCellColumn),
                         Field(&ThisClass::DragY),
                         Field(&ThisClass::PressY),
                         Field(&ThisClass::DragLastRow),
                         Field(&ThisClass::DragAnchorRow),
                         Field(&ThisClass::DragRow),
                         Field(&ThisClass::PressScreenY),
                         Field(&ThisClass::DragCursorY),
                         Field(&ThisClass::DragCursorX),
                         Field(&ThisClass::SpaceTogglesCheck),
                         Field(&ThisClass::ClickedRow),
                         Field(&ThisClass::ClickedColumn),
                         Field(&ThisClass::EditRow),
                         Field(&ThisClass::EditColumn),
                         Field(&ThisClass::Scrolled),
                         Field(&ThisClass::PressTick),
                         Field<kFieldUnused>(&ThisClass::RowQueueLock),
                         Field<kFieldUnused>(&ThisClass::HeaderQueueLock),
                         Field<kFieldUnused>(&ThisClass::DataLock),
                         Field<kFieldUnused>(&ThisClass::CellEditor),
                         Field<kFieldUnused>(&ThisClass::HorizontalBarBack),
                         Field<kFieldUnused>(&ThisClass::VerticalBarBack),
                         Field<kFieldUnused>(&ThisClass::HeaderSurface),
                         Field<kFieldUnused>(&ThisClass::HoverTimer),
                         Field<kFieldUnused>(&ThisClass::headerWatch_),
                         Field<kFieldUnused>(&ThisClass::ResizeTimer),
                         Field<kFieldUnused>(&ThisClass::DragTimer),
                         Field<kFieldUnused>(&ThisClass::BodySurface),
                         Field<kFieldUnused>(&ThisClass::BodyBuffer),
                         Field<kFieldUnused>(&ThisClass::BodyRightClick),
                         Field<kFieldUnused>(&ThisClass::CellEdited),
                         Field<kFieldUnused>(&ThisClass::BeforeEdit),
                         Field<kFieldUnused>(&ThisClass::SelectionChanged),
                         Field<kFieldUnused>(&ThisClass::HotCellChanged),
                         Field<kFieldUnused>(&ThisClass::HeaderClick),
                         Field<kFieldUnused>(&ThisClass::CheckBoxClicked),
                         Field<kFieldUnused>(&ThisClass::KeyDown),
                         Field<kFieldUnused>(&ThisClass::HeaderRightClick),
                         Field<kFieldUnused>(&ThisClass::CellActivated),
                         Field<kFieldUnused>(&ThisClass::sortedColumn_),
                         Field<kFieldUnused>(&ThisClass::sortedAscending_),
                         Field<kFieldUnused>(&ThisClass::editing_),
                         Field<kFieldUnused>(&ThisClass::editOldText_),
                         Field<kFieldUnused>(&ThisClass::bodyBold_),
                         Field<kFieldUnused>(&ThisClass::snapshots_));
    }
};
