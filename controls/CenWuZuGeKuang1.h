#pragma once
// CenWuZuGeKuang1: the custom-drawn combo box. A face (hint caption, the chosen
// item's icon and text or an edit part, a drop button of three squares) and a
// list of CenWuXiangMu rows that opens below or above the face. The list is no
// window of its own: the component's window grows by the list's height and,
// when it sits in an inner container, moves into the top-level window while
// open (so the container does not clip it) and back when it closes. Rows that
// do not fit scroll with the component's own CenWuGunDongTiao1.
//
// Everything is drawn into the hidden BackBuffer and copied to the visible
// Surface, which takes the mouse, the keys and the tool-tip. Nothing is drawn
// before the first shown event or while AutoRedraw is 0; the operations still
// change the state.
//
// Modes: 2 list only; any other value shows the edit part (1 also raises
// EditTextChanged and EditModeChosen). Colour lists (ColourList > 0): item 0
// stands for CustomColour and opens the colour picker; the others are presets.
// Link items (LinkItems 1 or 2) open their web address on a right click.
//
// While the list is open and the pointer is away, OutsideClickTimer polls the
// left button every 50 ms and closes the list (without a choice) on a press
// anywhere else; the platform's button state sees presses in every window of
// the program and counts the program losing activation as such a press.

#include "controls/CenWuGunDongTiao1.h"
#include "controls/CenWuTuPianZu.h"
#include "controls/CenWuXiangMu.h"
#include "controls/CenWuYiRuYiChuShiJianLei.h"
#include "controls/CenWuZiTiLei1.h"
#include "foundation/containers/CenWuDuiLieLei.h"
#include "platform/core/Arrays.h"
#include "platform/core/EventConnection.h"
#include "platform/core/FieldTable.h"
#include "platform/ui/ComponentHost.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/PainterControl.h"
#include "platform/ui/TimerControl.h"

#include <cstdint>
#include <memory>

class CenWuZuGeKuang1 : public ComponentHost {
    CENWU_DECLARE_CLASS(CenWuZuGeKuang1, ComponentHost)
public:
    CenWuZuGeKuang1();
    ~CenWuZuGeKuang1() override;

    int DesignWidth() const override;
    int DesignHeight() const override;
    void CreateComponents() override;
    void BindEvents() override;

    // --- hint and tool-tip -------------------------------------------------------
    // HintText = text; measured and redrawn when the window exists.
    void SetHintText(const Text& text);
    // ToolTipText = text; the surface's tool-tip adds the link and colour hints.
    void UpdateHint(const Text& text);
    void MeasureHint();

    // --- items (list text: see controls/ComboListText.h) ---------------------------
    // Replaces the items and selects InitialIndex (unless editable and created).
    void SetListText(const Text& text);
    // Clears Items and ValueTexts and builds the items; no redraw.
    void SetItemsFromText(const Text& text);
    Text JoinLinePairs(const Text& text) const;
    // Value = index of valueText in ValueTexts (added when new; 0 for empty).
    void AddItem(const Text& text, const Text& valueText);
    // The same, inserted before item 0 with the given image index.
    void InsertItem(const Text& text, int imageIndex, const Text& valueText);
    // index must be valid; SelectedIndex is not adjusted.
    void RemoveItem(int index);
    void SetItemIcon(int resourceId, int index);
    void SetFirstIcon(int resourceId);
    Text GetItemText(int index) const;   // "" out of range
    int32_t GetItemData(int index) const;  // 0 out of range
    int FindSeparatorItem() const;         // -1 when none
    int ItemCount() const { return Items.Count(); }
    const CenWuXiangMu* ItemAt(int index) const { return Items.GetAs<CenWuXiangMu>(index); }

    // --- selection ----------------------------------------------------------------
    // Out of range clears the selection and the edit part's text.
    void SelectIndex(int index);
    // The first item whose text equals text; the edit part shows text either way.
    void ChooseByText(const Text& text);
    // CustomColour = value; in a colour list the first preset of that value, else item 0.
    void SelectByValue(int32_t value);
    int GetSelectedIndex() const;  // -1 when none
    // Mode 2: the selected item's text; otherwise the edit part's text.
    Text GetCurrentText() const;
    // The selected item's value; CustomColour for item 0; 0 when none.
    int32_t GetItemValue() const;

    // --- the list -------------------------------------------------------------------
    // Opens a closed list (unless DropDownOpening refuses) or closes an open one,
    // choosing the row under the pointer.
    void ToggleDropDown();
    // Makes the window follow ListOpen (growing, moving up, re-parenting).
    void ApplyOpenState();
    // ListHeight and OpensUpward for a top edge at top in the current parent;
    // kCurrentTop stands for the component's own top.
    int ComputeListHeight(int top);
    static constexpr int kCurrentTop = static_cast<int>(0x80000000u);
    int VisibleRowCount() const;
    int RowHeight() const;
    int ButtonLeft() const;
    // Top of the list in client coordinates: 0 upward, FaceHeight downward.
    int ListTop() const { return OpensUpward ? 0 : FaceHeight; }
    // The list row at client y (the rows' drawn places), -1 outside the rows.
    int RowAt(int y) const;
    // The number shown before row index: its place among the rows that are no
    // separators, counted from the list's first item (0 for a separator).
    int RowNumber(int index) const;
    // "7." for number 7; with ZeroPadNumbers as many digits as NumberedCount has.
    Text RowNumberPrefix(int number) const;
    // Created on first use, hidden, a child of the component's window.
    CenWuGunDongTiao1& GetListScrollBar();

    // --- drawing --------------------------------------------------------------------
    void RedrawFace();
    // Draws item (null: a null item) at DrawX, DrawY; advances DrawX.
    void DrawItemRow(const CenWuXiangMu* item, int rowHeight, bool hovered, bool selected, bool noText,
                     int rightInset, bool withHint, int number);

    // --- handlers (bound by BindEvents; public so tests can drive them) ---------
    int OnCreated();
    int OnResized();
    int OnShown();
    int OnMouseMove(int x, int y, int flags);
    int OnSurfaceLeftDown(int x, int y, int flags);
    int OnSurfaceLeftUp(int x, int y, int flags);
    int OnSurfaceDoubleClick();
    int OnSurfaceFocus();
    int OnSurfaceFocusLost();
    int OnSurfaceKeyDown(int key, int flags);
    int OnRightButtonUp();
    // atRest: the pointer came back to rest on the box without a move.
    int OnHoverEnter(bool atRest);
    int OnHoverLeave();
    int OnPollTick();
    int OnWheelMessage(int64_t message, int64_t wParam);
    int OnScrollPositionChanged(int position);
    int OnEditKeyDown(int key, int flags);
    int OnEditKeyUp(int key, int flags);
    // A left press held in the edit part or on the list's bar is no click outside.
    int OnEditLeftDown();
    int OnEditLeftUp();
    int OnScrollBarDown();
    int OnScrollBarUp();
    int OnEditTextChanged();
    int OnRedrawRequest();

    // Copies the set-up, items, images and selection; the window state (open
    // list, hover, presses, focus, re-parenting) stays that of a new box.
    void CopyFields(const CenWuZuGeKuang1& o);
    // Identity: a combo box equals only itself.
    bool FieldsEqual(const CenWuZuGeKuang1& o) const { return this == &o; }

    // --- fields, in the order of the stream form -------------------------------------
    int32_t ReservedValue = 0;
    int32_t IconDrawWidth = 0, IconDrawHeight = 0;
    Text HintText;
    int32_t HintWidth = 0;
    int32_t HintHeight = 0;
    int32_t ColourList = 0;
    int32_t CustomColour = 0;
    EditControl EditPart;
    std::unique_ptr<CenWuGunDongTiao1> ListScrollBar;
    PainterControl BackBuffer;
    PainterControl Surface;
    TimerControl OutsideClickTimer;
    ObjectArray Items;
    CenWuTuPianZu Images;
    int32_t FaceHeight = 0;
    int32_t LineHeight = 0;
    int32_t AutoRedraw = 1;
    int32_t Ready = 0;
    CenWuZiTiLei1 Font;
    int32_t LinkItems = 0;  // 1: right click opens the item's address; 2: also adds "www."
    Text ToolTipText;
    Text FontText;
    int32_t NumberRows = 0;
    int32_t ItemsUseFirstImage = 1;
    int32_t IconHeight = 0, IconWidth = 0;  // 96-DPI pixels; 0: the line height
    int32_t InitialIndex = 0;
    Text ValueSeparator;
    int32_t SelectedIndex = -1;
    int32_t LastSelectRequest = -1;
    int32_t ListOpen = 0;
    int32_t InnerSpacing = 5;
    int32_t BorderColour = 0xAD9EB1;
    int32_t HoverBorderColour = 0xFF8800;
    int32_t FaceColour = 0xECECEC;
    int32_t Hovered = 0;
    int32_t ButtonHot = 0;
    CenWuYiRuYiChuShiJianLei HoverTracker;
    int32_t DrawX = 0, DrawY = 0;
    int32_t WasOpen = 0;
    int32_t FirstVisibleRow = 0;
    TextArray ValueTexts;
    int32_t ZeroPadNumbers = 1;
    int32_t OpensUpward = 0;
    int32_t ListHeight = 0;
    CenWuDuiLieLei RedrawQueue;
    int32_t HintColour = 0xC06000;
    Text SavedToolTip;
    int32_t AskFaceTextColour = 0;
    int32_t NumberedCount = 0;
    int32_t NoDropButton = 0;
    int32_t InternalResize = 0;
    int32_t LastHoveredRow = -1, HoveredRow = -1;
    RectInfo SavedRect;
    int32_t Mode = 2;
    int32_t GreyedOut = 0;
    int32_t OpenScroll = 1;  // 1 locate the current text, 2 to the top, else keep
    int32_t PointerInside = 0;
    int32_t PressPending = 0;
    int32_t OpenWhenEmpty = 0;
    int32_t HasFocus = 0;
    WinControl* ParentWindow = nullptr;
    WinControl* TopWindow = nullptr;

    // --- events (the combo box as sender) ---------------------------------------------
    EventConnection SelectionChanged, EditTextChanged;
    // A nonzero result cancels the opening.
    EventConnection DropDownOpening;
    // The list closed and the component went back into its container.
    EventConnection DropDownClosed;
    // Arg1 key code, Arg2 modifier flags.
    EventConnection EditKeyDown, EditKeyUp;
    // Arg1 the colour about to be used; the result is the colour to use.
    EventConnection FaceTextColour;
    // Arg1 x, Arg2 y, Arg3 key flags.
    EventConnection MouseMove, MouseDown;
    // A result of 1 keeps the list closed.
    EventConnection FaceClicked;
    EventConnection EditModeChosen;
    // TextArg: the text (may be changed); nonzero keeps the edit part's text.
    EventConnection ItemTextApplying;
    EventConnection ColourChosen;
    EventConnection RightClick, DoubleClick;

    // The fields above in their order; the child windows and the events are not
    // streamed, the scroll bar and the two windows are 8-byte slots read and dropped.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    // The window's own size notification stays reachable beside the handler.
    using ComponentHost::OnResized;
    // Runs the colour picker beside the component: the chosen colour, or -1
    // when it was closed without one.
    virtual int32_t PickColour(int32_t initial);

    void CopyFrom(const CenWuZuGeKuang1& o) { CopyFields(o); }
    bool SameAs(const CenWuZuGeKuang1& o) const { return FieldsEqual(o); }

private:
    CenWuXiangMu* Item(int index) const { return Items.GetAs<CenWuXiangMu>(index); }
    int Spacing() const;
    int IconColumn() const;
    void ResizeSelf(int height);
    void MoveSelf(int x, int y, int height);
    // Sets the bar's item count and maximum for the current list height.
    void SyncListScrollBar();
    void ScrollRowIntoView(int row);
    void ApplyColourChoice(int row);
    void OpenLinkOfSelection();
    void CloseWithoutChoice();
    // The open list's keys: Up/Down move the hover row, Enter chooses it, Esc closes.
    bool HandleListKey(int key);
    void RaiseSelectionChanged();
    void AddValueItem(int position, const Text& text, int imageIndex, const Text& valueText);

    int32_t reparenting_ = 0;
    Liveness liveness_;

    // The list scroll bar's address (8 bytes): written, never adopted.
    struct OwnedAddressForm {
        static void Save(OutputStream& out, const std::unique_ptr<CenWuGunDongTiao1>& bar);
        static void Load(InputStream& in, std::unique_ptr<CenWuGunDongTiao1>& bar);
    };
    // Left, top, right, bottom (4 bytes each).
    struct RectForm {
        static void Save(OutputStream& out, const RectInfo& rect);
        static void Load(InputStream& in, RectInfo& rect);
    };
    // The window state of the writer (open list, hover, focus, presses, window
    // addresses) is written but never adopted: it belongs to windows of another
    // time. The child windows are copied, never streamed; the hover tracker,
    // the draw position and the saved tool-tip are loaded but not copied.
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopiedStreamed>(&ThisClass::ReservedValue),
                         Field<kFieldCopiedStreamed>(&ThisClass::IconDrawWidth),
                         Field<kFieldCopiedStreamed>(&ThisClass::IconDrawHeight),
                         Field<kFieldCopiedStreamed>(&ThisClass::HintText),
                         Field<kFieldCopiedStreamed>(&ThisClass::HintWidth),
                         Field<kFieldCopiedStreamed>(&ThisClass::HintHeight),
                         Field<kFieldCopiedStreamed>(&ThisClass::ColourList),
                         Field<kFieldCopiedStreamed>(&ThisClass::CustomColour),
                         Field<kFieldCopied>(&ThisClass::EditPart),
                         FieldWithForm<OwnedAddressForm, kFieldSavedOnly>(&ThisClass::ListScrollBar),
                         Field<kFieldCopied>(&ThisClass::BackBuffer),
                         Field<kFieldCopied>(&ThisClass::Surface),
                         Field<kFieldCopied>(&ThisClass::OutsideClickTimer),
                         ObjectArrayField<CenWuXiangMu, kFieldCopiedStreamed>(&ThisClass::Items),
                         Field<kFieldCopiedStreamed>(&ThisClass::Images),
                         Field<kFieldCopiedStreamed>(&ThisClass::FaceHeight),
                         Field<kFieldCopiedStreamed>(&ThisClass::LineHeight),
                         Field<kFieldCopiedStreamed>(&ThisClass::AutoRedraw),
                         Field<kFieldSavedOnly>(&ThisClass::Ready),
                         Field<kFieldCopiedStreamed>(&ThisClass::Font),
                         Field<kFieldCopiedStreamed>(&ThisClass::LinkItems),
                         Field<kFieldCopiedStreamed>(&ThisClass::ToolTipText),
                         Field<kFieldCopiedStreamed>(&ThisClass::FontText),
                         Field<kFieldCopiedStreamed>(&ThisClass::NumberRows),
                         Field<kFieldCopiedStreamed>(&ThisClass::ItemsUseFirstImage),
                         Field<kFieldCopiedStreamed>(&ThisClass::IconHeight),
                         Field<kFieldCopiedStreamed>(&ThisClass::IconWidth),
                         Field<kFieldCopiedStreamed>(&ThisClass::InitialIndex),
                         Field<kFieldCopiedStreamed>(&ThisClass::ValueSeparator),
                         Field<kFieldCopiedStreamed>(&ThisClass::SelectedIndex),
                         Field<kFieldCopiedStreamed>(&ThisClass::LastSelectRequest),
                         Field<kFieldSavedOnly>(&ThisClass::ListOpen),
                         Field<kFieldCopiedStreamed>(&ThisClass::InnerSpacing),
                         Field<kFieldCopiedStreamed>(&ThisClass::BorderColour),
                         Field<kFieldCopiedStreamed>(&ThisClass::HoverBorderColour),
                         Field<kFieldCopiedStreamed>(&ThisClass::FaceColour),
                         Field<kFieldSavedOnly>(&ThisClass::Hovered),
                         Field<kFieldSavedOnly>(&ThisClass::ButtonHot),
                         Field<kFieldStreamed>(&ThisClass::HoverTracker),
                         Field<kFieldStreamed>(&ThisClass::DrawX),
                         Field<kFieldStreamed>(&ThisClass::DrawY),
                         Field<kFieldSavedOnly>(&ThisClass::WasOpen),
                         Field<kFieldCopiedStreamed>(&ThisClass::FirstVisibleRow),
                         Field<kFieldCopiedStreamed>(&ThisClass::ValueTexts),
                         Field<kFieldCopiedStreamed>(&ThisClass::ZeroPadNumbers),
                         Field<kFieldSavedOnly>(&ThisClass::OpensUpward),
                         Field<kFieldSavedOnly>(&ThisClass::ListHeight),
                         Field<kFieldCopiedStreamed>(&ThisClass::RedrawQueue),
                         Field<kFieldCopiedStreamed>(&ThisClass::HintColour),
                         Field<kFieldStreamed>(&ThisClass::SavedToolTip),
                         Field<kFieldCopiedStreamed>(&ThisClass::AskFaceTextColour),
                         Field<kFieldCopiedStreamed>(&ThisClass::NumberedCount),
                         Field<kFieldCopiedStreamed>(&ThisClass::NoDropButton),
                         Field<kFieldSavedOnly>(&ThisClass::InternalResize),
                         Field<kFieldSavedOnly>(&ThisClass::LastHoveredRow),
                         Field<kFieldSavedOnly>(&ThisClass::HoveredRow),
                         FieldWithForm<RectForm, kFieldCopiedStreamed>(&ThisClass::SavedRect),
                         Field<kFieldCopiedStreamed>(&ThisClass::Mode),
                         Field<kFieldCopiedStreamed>(&ThisClass::GreyedOut),
                         Field<kFieldCopiedStreamed>(&ThisClass::OpenScroll),
                         Field<kFieldSavedOnly>(&ThisClass::PointerInside),
                         Field<kFieldSavedOnly>(&ThisClass::PressPending),
                         Field<kFieldCopiedStreamed>(&ThisClass::OpenWhenEmpty),
                         Field<kFieldSavedOnly>(&ThisClass::HasFocus),
                         FieldStoredAs<int64_t, kFieldSavedOnly>(&ThisClass::ParentWindow),
                         FieldStoredAs<int64_t, kFieldSavedOnly>(&ThisClass::TopWindow),
                         Field<kFieldUnused>(&ThisClass::SelectionChanged),
                         Field<kFieldUnused>(&ThisClass::EditTextChanged),
                         Field<kFieldUnused>(&ThisClass::DropDownOpening),
                         Field<kFieldUnused>(&ThisClass::DropDownClosed),
                         Field<kFieldUnused>(&ThisClass::EditKeyDown),
                         Field<kFieldUnused>(&ThisClass::EditKeyUp),
                         Field<kFieldUnused>(&ThisClass::FaceTextColour),
                         Field<kFieldUnused>(&ThisClass::MouseMove),
                         Field<kFieldUnused>(&ThisClass::MouseDown),
                         Field<kFieldUnused>(&ThisClass::FaceClicked),
                         Field<kFieldUnused>(&ThisClass::EditModeChosen),
                         Field<kFieldUnused>(&ThisClass::ItemTextApplying),
                         Field<kFieldUnused>(&ThisClass::ColourChosen),
                         Field<kFieldUnused>(&ThisClass::RightClick),
                         Field<kFieldUnused>(&ThisClass::DoubleClick),
                         Field<kFieldUnused>(&ThisClass::reparenting_),
                         Field<kFieldUnused>(&ThisClass::liveness_));
    }
};
