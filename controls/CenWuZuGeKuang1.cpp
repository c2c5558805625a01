/*
 * Implements a drop-down box. Its face and open list are painted into the hidden BackBuffer and
 * copied onto the visible Surface, while an EditPart lies over the face unless Mode is 2. Opening
 * grows the window by ListHeight, below or above the face; inside a nested window the box is moved
 * into the top-level window while open and put back on closing. Most state changes end in
 * RedrawFace, which first applies any open/close transition through ApplyOpenState and then
 * paints. HoverTracker reports entering and leaving, and after a leave with the list open,
 * OutsideClickTimer polls the left button to close on outside presses. Event handlers may destroy
 * the box, so code after a Fire checks a liveness token.
 */
#include "controls/CenWuZuGeKuang1.h"

#include "controls/CenWuYanSeXuanZeChuangKouLei.h"
#include "controls/ComboListText.h"
#include "platform/os/DpiScale.h"
#include "controls/TextMetrics.h"
#include "controls/WindowHelpers.h"
#include "foundation/containers/ObjectArrayStream.h"
#include "foundation/containers/ValueArrayStream.h"
#include "platform/core/Streams.h"
#include "platform/ui/InputState.h"
#include "platform/ui/ShellServices.h"
#include "web/UrlEncoding.h"

#include <algorithm>

CENWU_IMPLEMENT_CLASS(CenWuZuGeKuang1, u"CenWuMingLingJi_ChuangKouZuJian.CenWuZuGeKuang1")

namespace {

constexpr char16_t kDefaultFont[] = u"微软雅黑, 11, 0, 0, 0, 0, 0";
// Unscaled width of the list's scroll bar; ScaleByDpi is applied at each use.
constexpr int kScrollBarWidth = 19;
// Outside-click poll interval in milliseconds, started only when the pointer leaves while the list
// is open.
constexpr int kPollMs = 50;

uint32_t Resolve(int32_t colour) { return ResolveColor(static_cast<uint32_t>(colour), SystemFaceColorValue); }

// Counts decimal digits: 0 and 9 give 1, 12 gives 2, 100 gives 3. Used to zero-pad row numbers to
// the width of the largest number.
int Digits(int n) {
    int d = 1;
    while (n >= 10) {
        n /= 10;
        ++d;
    }
    return d;
}

// The address in a link item's text: the second of exactly two words, or the
// only word. Empty when there is none.
Text LinkAddressOf(const Text& text) {
    TextArray parts = text.Split(u" ", true, true);
    if (parts.Count() == 2) return parts[1];
    if (parts.Count() == 1) return parts[0];
    return Text();
}

// True when the address names a scheme of its own ("file:", "mailto:", "C:")
// before any "/" or ".": such addresses are not web addresses to complete.
bool HasOtherScheme(const Text& address) {
    for (int i = 0; i < address.Length(); ++i) {
        char16_t c = address[i];
        if (c == u':') return i > 0 && !address.Left(4).EqualsNoCase(u"http");
        bool schemeChar = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-'));
        if (!schemeChar) return false;
    }
    return false;
}

}  // namespace

// Tracker events carry the tracked component in Pointer, so each handler acts only when that is
// this box. All bindings use a token from liveness_ tied to the box.
CenWuZuGeKuang1::CenWuZuGeKuang1() : ValueSeparator(u"|") {
    Font.ParseText(kDefaultFont);
    Liveness::Token owner = liveness_.GetToken();
    HoverTracker.MouseEnter.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
        return a.Pointer == this ? OnHoverEnter(a.Arg2 != 0) : 0;
    }, 0, owner);
    HoverTracker.MouseLeave.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
        return a.Pointer == this ? OnHoverLeave() : 0;
    }, 0, owner);
    RedrawQueue.Event.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return OnRedrawRequest(); }, 0, owner);
}

CenWuZuGeKuang1::~CenWuZuGeKuang1() {
    // The bar's window is a child of ours: it goes first, while both exist.
    if (ListScrollBar) ListScrollBar->DestroyWindow();
    ListScrollBar.reset();
}

int CenWuZuGeKuang1::DesignWidth() const { return ScaleByDpiRounded(636); }
int CenWuZuGeKuang1::DesignHeight() const { return ScaleByDpiRounded(223); }

int CenWuZuGeKuang1::Spacing() const { return ScaleByDpi(InnerSpacing); }
// The icon column is as wide as the widest image, and takes no room when there are no images.
int CenWuZuGeKuang1::IconColumn() const { return Images.Count() > 0 ? Images.MaxWidth : 0; }
// For example, LineHeight 20, image height 16 and spacing 4 give rows of 24.
int CenWuZuGeKuang1::RowHeight() const { return std::max(LineHeight, Images.MaxHeight) + Spacing(); }

// Half a spacing is kept back at the list's foot. ListHeight 100, spacing 4 and row height 24 give
// 98 / 24 = 4 rows.
int CenWuZuGeKuang1::VisibleRowCount() const {
    int rh = RowHeight();
    return rh > 0 ? std::max(0, (ListHeight - Spacing() / 2) / rh) : 0;
}

// With FaceHeight 32 and width 200, the button zone starts at 200 - 4 - 8 = 188. With NoDropButton
// it starts past the right edge (203), so no pointer position counts as over the button.
int CenWuZuGeKuang1::ButtonLeft() const {
    int w = BackBuffer.GetClientWidth();
    return NoDropButton ? w + FaceHeight / 8 - 1 : w - FaceHeight / 8 - FaceHeight / 4;
}

void CenWuZuGeKuang1::CreateComponents() {
    SetToolTipTextColor(0x008000);
    SetToolTipMargin();
    int w = GetClientWidth(), h = GetClientHeight();
    EditPart.SetFontText(kDefaultFont);
    EditPart.SetBorder(false);
    EditPart.SetVisible(false);
    EditPart.SetToolTipText(u"右击弹出手柄或图标可以粘贴到内容");
    // At least 1×1, because the box may have no size yet when its parts are made.
    EditPart.CreateAt(this, 0, 0, std::max(w, 1), std::max(h, 1), 101);
    BackBuffer.SetBufferMode(1);
    BackBuffer.SetVisible(false);
    BackBuffer.SetFontText(kDefaultFont);
    // Stays hidden: RedrawFace paints here and then copies the result onto Surface.
    BackBuffer.CreateAt(this, 0, 0, w, h, 102);
    Surface.SetBufferMode(1);
    Surface.SetFontText(kDefaultFont);
    Surface.SetTabStop(true);
    Surface.CreateAt(this, 0, 0, w, h, 103);
    OutsideClickTimer.CreateAt(this, 0, 0, 0, 0, 104);
    // Later windows lie above earlier ones: the edit part must not hide under the surface.
    EditPart.BringToTop();
}

void CenWuZuGeKuang1::BindEvents() {
    Liveness::Token owner = liveness_.GetToken();
    // Adapts two-argument handlers to the connection's form. Each is bound with this box's
    // liveness token.
    auto bind = [&](EventConnection& ev, auto fn) {
        ev.Bind([this, fn](ObjectBase* sender, intptr_t, EventArgs& a) { return fn(sender, a); }, 0, owner);
    };
    bind(WindowMessage, [this](ObjectBase*, EventArgs& a) { return OnWheelMessage(a.Arg1, a.Arg2); });
    bind(Resized, [this](ObjectBase*, EventArgs&) { return OnResized(); });
    bind(Shown, [this](ObjectBase*, EventArgs&) { return OnShown(); });
    bind(Created, [this](ObjectBase*, EventArgs&) { return OnCreated(); });
    bind(EditPart.LeftButtonDown, [this](ObjectBase*, EventArgs&) { return OnEditLeftDown(); });
    bind(EditPart.LeftButtonUp, [this](ObjectBase*, EventArgs&) { return OnEditLeftUp(); });
    bind(EditPart.TextChanged, [this](ObjectBase*, EventArgs&) { return OnEditTextChanged(); });
    bind(EditPart.KeyDown, [this](ObjectBase*, EventArgs& a) {
        return OnEditKeyDown(static_cast<int>(a.Arg1), static_cast<int>(a.Arg2));
    });
    bind(EditPart.KeyUp, [this](ObjectBase*, EventArgs& a) {
        return OnEditKeyUp(static_cast<int>(a.Arg1), static_cast<int>(a.Arg2));
    });
    // The edit part lies over the surface: a leave of either may still be over the box.
    bind(EditPart.MouseLeave, [this](ObjectBase*, EventArgs&) {
        HoverTracker.PointerLeft(this);
        return 0;
    });
    bind(Surface.MouseLeave, [this](ObjectBase*, EventArgs&) {
        HoverTracker.PointerLeft(this);
        return 0;
    });
    // Both painters are bound; only the visible surface acts.
    for (PainterControl* p : {&BackBuffer, &Surface}) {
        // BackBuffer's events reach the same handlers, so this test keeps them from acting.
        auto surface = [this](ObjectBase* s) { return s == &Surface; };
        bind(p->MouseMove, [=, this](ObjectBase* s, EventArgs& a) {
            return surface(s) ? OnMouseMove(int(a.Arg1), int(a.Arg2), int(a.Arg3)) : 0;
        });
        bind(p->LeftButtonDown, [=, this](ObjectBase* s, EventArgs& a) {
            return surface(s) ? OnSurfaceLeftDown(int(a.Arg1), int(a.Arg2), int(a.Arg3)) : 0;
        });
        bind(p->LeftButtonUp, [=, this](ObjectBase* s, EventArgs& a) {
            return surface(s) ? OnSurfaceLeftUp(int(a.Arg1), int(a.Arg2), int(a.Arg3)) : 0;
        });
        bind(p->LeftDoubleClick, [=, this](ObjectBase* s, EventArgs&) { return surface(s) ? OnSurfaceDoubleClick() : 0; });
        bind(p->FocusGained, [=, this](ObjectBase* s, EventArgs&) { return surface(s) ? OnSurfaceFocus() : 0; });
        bind(p->FocusLost, [=, this](ObjectBase* s, EventArgs&) { return surface(s) ? OnSurfaceFocusLost() : 0; });
        bind(p->RightButtonUp, [=, this](ObjectBase* s, EventArgs&) { return surface(s) ? OnRightButtonUp() : 0; });
        bind(p->KeyDown, [=, this](ObjectBase* s, EventArgs& a) {
            return surface(s) ? OnSurfaceKeyDown(int(a.Arg1), int(a.Arg2)) : 0;
        });
    }
    bind(OutsideClickTimer.Tick, [this](ObjectBase*, EventArgs&) { return OnPollTick(); });
}

// --- set-up ---------------------------------------------------------------------

int CenWuZuGeKuang1::OnCreated() {
    // TopWindow stays null when the parent is already the top-level window. In that case
    // ApplyOpenState grows the box in place instead of moving it into another window.
    ParentWindow = GetParent();
    WinControl* top = ParentWindow;
    while (top && top->GetParent()) top = top->GetParent();
    TopWindow = top == ParentWindow ? nullptr : top;
    // Rebuilds the surface tooltip so a colour list shows its Ctrl hint from the start.
    if (ColourList > 0) UpdateHint(Text());
    if (!FontText.IsEmpty()) {
        BackBuffer.SetFontText(FontText);
        EditPart.SetFontText(FontText);
        Font.ParseText(FontText);
    }
    LineHeight = MeasureLineHeight(BackBuffer, Text(), FontText);
    MeasureHint();
    // Icons are rendered at the fixed icon size when both dimensions are set, otherwise as squares
    // of the measured line height.
    if (HasWindow()) {
        if (IconWidth && IconHeight) Images.RerenderAll(IconWidth, IconHeight, 0);
        else Images.RerenderAll(LineHeight, LineHeight, 1);
    }
    return 0;
}

int CenWuZuGeKuang1::OnResized() {
    int w = GetClientWidth(), h = GetClientHeight();
    if (w && h) {
        Surface.Move(0, 0, w, h);
        BackBuffer.Move(0, 0, w, h);
        // FaceHeight follows the window only while closed; an open window also holds the list.
        if (!ListOpen) FaceHeight = BackBuffer.GetHeight();
    }
    // A resize caused by MoveSelf has already been drawn and only clears the flag. Redrawing here
    // again would recurse, because RedrawFace resizes the window.
    if (InternalResize) InternalResize = 0;
    else RedrawFace();
    return 0;
}

int CenWuZuGeKuang1::OnShown() {
    // RedrawFace does nothing until Ready is set, so the first show paints the face once.
    if (!Ready) {
        Ready = 1;
        RedrawFace();
    }
    return 0;
}

void CenWuZuGeKuang1::SetHintText(const Text& text) {
    HintText = text;
    if (HasWindow()) {
        MeasureHint();
        RedrawFace();
    }
}

// A single-line edit part needs only the width, and HintHeight 0 makes DrawItemRow centre the hint
// on LineHeight. A multi-line one also takes the block's total height.
void CenWuZuGeKuang1::MeasureHint() {
    if (HintText.IsEmpty()) {
        HintWidth = 0;
        return;
    }
    Text fontText = FontText;
    if (!EditPart.IsMultiLine()) {
        HintWidth = MeasureLineWidth(BackBuffer, HintText, fontText);
        HintHeight = 0;
    } else {
        TextArray lines;
        IntArray widths, heights;
        int total = 0;
        HintWidth = MeasureTextBlock(BackBuffer, fontText, lines, widths, heights, total, HintText);
        HintHeight = total;
    }
}

void CenWuZuGeKuang1::UpdateHint(const Text& text) {
    // ToolTipText keeps the plain text, which DrawItemRow restores after showing a long item's
    // text. The surface gets the text with the link and colour notes added.
    ToolTipText = text;
    Text tip = text;
    if (LinkItems != 0) tip += text.IsEmpty() ? Text(u"右击可以打开网址") : Text(u"（右击可以打开网址）");
    if (ColourList >= 1) {
        if (!text.IsEmpty()) tip += u"。";
        tip += u"如果需要定位上次颜色，按住Ctrl键再弹出列表";
    }
    Surface.SetToolTipText(tip);
}

// --- items ----------------------------------------------------------------------

void CenWuZuGeKuang1::SetListText(const Text& text) {
    Text list = text;
    // Text with bare "\n" line breaks goes through JoinLinePairs; text with "\r\n" is parsed as it
    // is.
    if (!list.Contains(u"\r\n") && list.Contains(u"\n")) list = JoinLinePairs(list);
    SetItemsFromText(list);
    int s = GetSelectedIndex();
    // SetItemsFromText leaves SelectedIndex untouched, so after a shrinking list GetSelectedIndex
    // may report -1 until a new selection is made.
    if (s != InitialIndex && (!HasWindow() || Mode != 1)) SelectIndex(InitialIndex);
    else RedrawFace();  // new items under the same index
}

void CenWuZuGeKuang1::SetItemsFromText(const Text& text) {
    Items.Clear();
    ValueTexts.Clear();
    // ValueTexts is cleared with the items, so value indexes restart from zero for the new list.
    ParseComboListText(text, ValueSeparator, ItemsUseFirstImage != 0, Items);
}

Text CenWuZuGeKuang1::JoinLinePairs(const Text& text) const { return ::JoinLinePairs(text, ValueSeparator); }

// An item's value is the position of its value text in ValueTexts, shared by equal texts. Adding
// value texts "a", "b", "a" to an empty table gives 0, 1, 0; an empty value text gives 0.
void CenWuZuGeKuang1::AddValueItem(int position, const Text& text, int imageIndex, const Text& valueText) {
    int value = 0;
    if (!valueText.IsEmpty()) {
        value = ValueTexts.IndexOf(valueText);
        if (value < 0) value = ValueTexts.Add(valueText);
    }
    auto* item = new CenWuXiangMu(text, value, imageIndex, -1, 0);
    if (position < 0) Items.Add(item);
    else Items.Insert(position, item);
    RedrawFace();
}

void CenWuZuGeKuang1::AddItem(const Text& text, const Text& valueText) {
    AddValueItem(-1, text, ItemsUseFirstImage ? 0 : -1, valueText);
}

void CenWuZuGeKuang1::InsertItem(const Text& text, int imageIndex, const Text& valueText) {
    AddValueItem(0, text, imageIndex, valueText);
}

// SelectedIndex is not shifted: removing a row above the selection moves the selection onto the
// next item.
void CenWuZuGeKuang1::RemoveItem(int index) {
    Items.RemoveAt(index);
    RedrawFace();
}

void CenWuZuGeKuang1::SetItemIcon(int resourceId, int index) {
    ByteBlock none;
    // Without a window the image is rendered with -1 as its size; with one, the same sizes as
    // OnCreated are used.
    if (!HasWindow()) Images.RenderSvgImage(index, resourceId, none, -1, 0, 0, 0);
    else if (IconWidth && IconHeight) Images.RenderSvgImage(index, resourceId, none, IconWidth, IconHeight, 0, 0);
    else Images.RenderSvgImage(index, resourceId, none, LineHeight, LineHeight, 1, 0);
    RedrawFace();
}

void CenWuZuGeKuang1::SetFirstIcon(int resourceId) { SetItemIcon(resourceId, 0); }

Text CenWuZuGeKuang1::GetItemText(int index) const {
    const CenWuXiangMu* item = ItemAt(index);
    return item ? item->DisplayText : Text();
}

int32_t CenWuZuGeKuang1::GetItemData(int index) const {
    const CenWuXiangMu* item = ItemAt(index);
    return item ? item->Value : 0;
}

int CenWuZuGeKuang1::FindSeparatorItem() const {
    for (int i = 0; i < Items.Count(); ++i)
        if (ItemAt(i)->IsSeparator()) return i;
    return -1;
}

// --- selection --------------------------------------------------------------------

void CenWuZuGeKuang1::SelectIndex(int index) {
    // Recorded even for an out-of-range index, which clears the selection and the edit text.
    LastSelectRequest = index;
    if (index < 0 || index >= Items.Count()) {
        SelectedIndex = -1;
        EditPart.SetText(Text());
    } else {
        SelectedIndex = index;
        EventArgs a;
        a.TextArg = Item(index)->DisplayText;
        // A handler may rewrite TextArg, and the rewritten text is what the edit part gets. A
        // nonzero result leaves the edit text unchanged.
        if (ItemTextApplying.Fire(this, a) == 0) EditPart.SetText(a.TextArg);
    }
    RedrawFace();
}

void CenWuZuGeKuang1::ChooseByText(const Text& text) {
    int found = -1;
    for (int i = 0; i < Items.Count() && found < 0; ++i)
        if (Item(i)->DisplayText == text) found = i;
    SelectIndex(found);
    // Set after SelectIndex, so text matching no item stays in the edit part even though the
    // selection was cleared.
    EditPart.SetText(text);
}

void CenWuZuGeKuang1::SelectByValue(int32_t value) {
    // Kept even outside colour lists, where nothing else changes.
    CustomColour = value;
    if (ColourList <= 0) return;
    // Row 0 is the custom-colour row and is the fallback when no later row holds the value.
    SelectedIndex = 0;
    for (int i = 1; i < Items.Count(); ++i)
        if (Item(i)->Value == value) {
            SelectedIndex = i;
            break;
        }
    RedrawFace();
}

int CenWuZuGeKuang1::GetSelectedIndex() const {
    return (SelectedIndex >= 0 && SelectedIndex < Items.Count()) ? SelectedIndex : -1;
}

Text CenWuZuGeKuang1::GetCurrentText() const {
    // Mode 2 has no editable text, so the selected item's text stands in for it.
    if (Mode != 2) return EditPart.GetText();
    int s = GetSelectedIndex();
    return s >= 0 ? ItemAt(s)->DisplayText : Text();
}

int32_t CenWuZuGeKuang1::GetItemValue() const {
    int s = GetSelectedIndex();
    if (s < 0) return 0;
    // Row 0 reports the custom colour rather than its stored value.
    return s == 0 ? CustomColour : ItemAt(s)->Value;
}

void CenWuZuGeKuang1::RaiseSelectionChanged() { SelectionChanged.Fire(this); }

void CenWuZuGeKuang1::ApplyColourChoice(int row) {
    Liveness::Token alive = liveness_.GetToken();
    // Row 0 opens a picker seeded with the custom colour. The picker can run long enough for the
    // box to go, hence the token check.
    if (row == 0) {
        int32_t chosen = PickColour(CustomColour);
        if (!*alive) return;
        // -1 means no colour was picked: the previous custom colour is reselected and ColourChosen
        // is not raised.
        if (chosen == -1) {
            SelectByValue(CustomColour);
            return;
        }
        SelectByValue(chosen);
    } else if (Item(row)->Value != -2) {
        // The preset "custom colour" keeps the custom colour it stands for.
        CustomColour = Item(row)->Value;
    }
    if (*alive) ColourChosen.Fire(this);
}

int32_t CenWuZuGeKuang1::PickColour(int32_t initial) {
    // A picker for each use, gone before its answer is applied.
    CenWuYanSeXuanZeChuangKouLei picker;
    return picker.ShowPopup(this, initial);
}

// --- opening and closing -------------------------------------------------------------

void CenWuZuGeKuang1::ToggleDropDown() {
    Liveness::Token alive = liveness_.GetToken();
    int was = ListOpen;
    // Flipped before DropDownOpening fires, so its handlers already see the list as open.
    ListOpen = 1 - was;
    if (!was) {
        if (DropDownOpening.Fire(this) != 0) {
            // A refused opening leaves the list closed.
            if (*alive) ListOpen = 0;
            return;
        }
        if (!*alive) return;
        // Colour lists locate the selection only with Ctrl held, other lists only when OpenScroll
        // is 1. A negative ColourList neither locates nor resets the scroll.
        bool locate = ColourList != 0 ? (ColourList > 0 && IsKeyDown(VK_CONTROL)) : OpenScroll == 1;
        if (locate) {
            if (Mode != 2) {
                Text current = GetCurrentText();
                for (int i = 0; i < Items.Count(); ++i)
                    if (Item(i)->DisplayText == current) {
                        if (i != SelectedIndex) SelectIndex(i);
                        break;
                    }
            }
            int sel = GetSelectedIndex();
            if (sel >= 0) {
                // Computes this opening's ListHeight and placement now, so VisibleRowCount below
                // uses it rather than the previous opening's height.
                ApplyOpenState();
                // The bar is made before locating, so the first opening scrolls too.
                SyncListScrollBar();
                ScrollRowIntoView(sel);
            }
        } else if ((ColourList > 0 || (ColourList == 0 && OpenScroll == 2)) && ListScrollBar) {
            // Position 1 is the top row; OnScrollPositionChanged maps position p to row p - 1.
            ListScrollBar->SetPosition(1);
            FirstVisibleRow = 0;
        }
        RedrawFace();
    } else {
        int r = HoveredRow;
        const CenWuXiangMu* item = ItemAt(r);
        // Closing chooses the hovered row. No hovered row, a separator, or any nonzero State
        // closes without a choice.
        if (!item || item->IsSeparator() || item->State != 0) {
            RedrawFace();
        } else {
            SelectIndex(r);
            if (!*alive) return;
            if (ColourList > 0) {
                ApplyColourChoice(r);
            } else if (Mode == 1) {
                EditModeChosen.Fire(this);
            } else {
                RaiseSelectionChanged();
            }
        }
    }
    if (*alive && HasFocus && !ListOpen) Surface.SetFocus();
}

void CenWuZuGeKuang1::CloseWithoutChoice() {
    // The poll is stopped even when the list is already closed.
    OutsideClickTimer.SetInterval(0);
    if (!ListOpen) return;
    ListOpen = 0;
    RedrawFace();
    if (HasFocus) Surface.SetFocus();
}

// kCurrentTop means the box's own top. For example, with parent height 600, FaceHeight 30 and a
// wanted height of 244: at top 100 the list opens down at 244; at top 500 there are only 100
// below, so it opens up at min(500, 244). With a wanted height of 500 at top 200, 230 < 400 lets
// it open down at 370.
int CenWuZuGeKuang1::ComputeListHeight(int top) {
    if (top == kCurrentTop) top = GetTop();
    WinControl* parent = GetParent();
    int parentHeight = parent ? parent->GetClientHeight() : GetScreenArea().Height();
    int wanted = Spacing() + Items.Count() * RowHeight();
    int below = parentHeight - top;
    if (below >= wanted + FaceHeight) {
        OpensUpward = 0;
        ListHeight = wanted;
    } else if (top + FaceHeight < below) {
        OpensUpward = 0;
        ListHeight = below - FaceHeight;
    } else {
        OpensUpward = 1;
        ListHeight = top < wanted ? top : wanted;
    }
    if (ListHeight < 0) ListHeight = 0;
    return ListHeight;
}

void CenWuZuGeKuang1::ResizeSelf(int height) { MoveSelf(GetLeft(), GetTop(), height); }

void CenWuZuGeKuang1::MoveSelf(int x, int y, int height) {
    int w = GetWidth();
    // Only a real change brings a size event, which then skips its redraw.
    if (height != GetHeight()) InternalResize = 1;
    Move(x, y, w, height);
    Surface.Move(0, 0, w, height);
    BackBuffer.Move(0, 0, w, height);
}

// Acts only on a change between WasOpen and ListOpen, so repeated calls from RedrawFace do nothing
// more. Without a top-level window the box grows in place, moving its top up by ListHeight when
// opening upward.
void CenWuZuGeKuang1::ApplyOpenState() {
    int open = ListOpen, was = WasOpen;
    bool focused = HasFocus;
    if (!TopWindow) {
        if (open && !was) {
            ComputeListHeight(kCurrentTop);
            if (OpensUpward) MoveSelf(GetLeft(), GetTop() - ListHeight, FaceHeight + ListHeight);
        } else if (!open && was && OpensUpward) {
            MoveSelf(GetLeft(), GetTop() + ListHeight, FaceHeight);
        }
        if (open) BringToTop();
    } else if (open && !was && ParentWindow) {
        // Position in the parent's coordinates, restored on closing.
        SavedRect = RectInfo{GetLeft(), GetTop(), GetLeft() + GetWidth(), GetTop() + GetHeight()};
        RectInfo parentClient = ParentWindow->GetScreenRect(false);
        RectInfo topClient = TopWindow->GetScreenRect(false);
        // The parent's client origin relative to the top window's. Parent at screen (300,200) and
        // top at (100,50) give (200,150), so a box at (10,20) moves to (210,170).
        int dx = parentClient.Left - topClient.Left, dy = parentClient.Top - topClient.Top;
        reparenting_ = 1;
        SetParent(TopWindow);
        reparenting_ = 0;
        // Called after SetParent, so the free space is measured against the top window's height.
        ComputeListHeight(dy + SavedRect.Top);
        MoveSelf(dx + SavedRect.Left, dy + SavedRect.Top - (OpensUpward ? ListHeight : 0), FaceHeight + ListHeight);
        BringToTop();
        if (focused) Surface.SetFocus();
    } else if (!open && was && ParentWindow) {
        reparenting_ = 1;
        SetParent(ParentWindow);
        reparenting_ = 0;
        MoveSelf(SavedRect.Left, SavedRect.Top, FaceHeight);
        // Updated before DropDownClosed fires, so a handler that redraws finds no transition left
        // to apply.
        WasOpen = ListOpen;
        if (focused) Surface.SetFocus();
        DropDownClosed.Fire(this);
    }
    WasOpen = ListOpen;
}

CenWuGunDongTiao1& CenWuZuGeKuang1::GetListScrollBar() {
    if (ListScrollBar) return *ListScrollBar;
    // Made on first need. A loaded or copied box has none, because the streamed address is never
    // adopted.
    ListScrollBar = std::make_unique<CenWuGunDongTiao1>();
    CenWuGunDongTiao1& bar = *ListScrollBar;
    bar.Orientation = 1;
    bar.SetVisible(false);
    int w = ScaleByDpi(kScrollBarWidth);
    int h = std::max(GetClientHeight() - FaceHeight, 1);
    bar.CreateAt(this, GetClientWidth() - w - 1, ListTop(), w, h);
    bar.UpdateTrackMetrics();
    bar.Paint(0, 0, 0);
    Liveness::Token owner = liveness_.GetToken();
    // Only the current bar's position changes move the list.
    bar.PositionChanged.Bind([this](ObjectBase* s, intptr_t, EventArgs& a) {
        return s == ListScrollBar.get() ? OnScrollPositionChanged(static_cast<int>(a.Arg1)) : 0;
    }, 0, owner);
    bar.LeftButtonDown.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return OnScrollBarDown(); }, 0, owner);
    bar.LeftButtonUp.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return OnScrollBarUp(); }, 0, owner);
    bar.BringToTop();
    return bar;
}

void CenWuZuGeKuang1::SyncListScrollBar() {
    int n = Items.Count(), rows = VisibleRowCount();
    // A bar is needed only when there are more items than visible rows; otherwise an existing one
    // is hidden.
    if (n - rows <= 0) {
        if (ListScrollBar) ListScrollBar->Hide();
        return;
    }
    CenWuGunDongTiao1& bar = GetListScrollBar();
    if (bar.ItemCount != n) {
        bar.ItemCount = n;
        bar.Paint(0, 0, 0);
    }
    if (bar.Maximum != n - rows + 1) {
        // Positions 1 to Maximum map to first rows 0 to n - rows. With 10 items and 4 rows,
        // Maximum is 7 and position 7 shows rows 6 to 9.
        bar.Maximum = n - rows + 1;
        bar.Paint(0, 0, 0);
    }
    int w = ScaleByDpi(kScrollBarWidth);
    bar.Move(GetClientWidth() - w - 1, ListTop(), w, std::max(GetClientHeight() - FaceHeight, 1));
    bar.UpdateTrackMetrics();
    bar.Show();
}

// Scrolls the least distance that shows the row. With 4 rows, first row 0 and row 6, the first row
// becomes 3. The result is clamped so the last page stays full.
void CenWuZuGeKuang1::ScrollRowIntoView(int row) {
    int rows = std::max(VisibleRowCount(), 1);
    int first = FirstVisibleRow;
    if (row < first) first = row;
    else if (row > first + rows - 1) first = row - rows + 1;
    first = std::clamp(first, 0, std::max(Items.Count() - rows, 0));
    if (first == FirstVisibleRow) return;
    FirstVisibleRow = first;
    if (ListScrollBar) ListScrollBar->SetPosition(first + 1);
}

int CenWuZuGeKuang1::RowAt(int y) const {
    // -1 while closed, outside the list band, in the top spacing, or past the last item.
    if (!ListOpen) return -1;
    int top = ListTop();
    if (y < top || y >= top + ListHeight) return -1;
    // The same places the rows are drawn at: a whole spacing below the list top.
    int offset = y - top - Spacing();
    int rh = RowHeight();
    if (offset < 0 || rh <= 0) return -1;
    // Top 30, spacing 4, row height 24 and y 60 give offset 26, so row 1 plus FirstVisibleRow.
    int row = offset / rh + FirstVisibleRow;
    return row < Items.Count() ? row : -1;
}

// Separators get no number and are skipped in the count: for rows [a, separator, b], b is number
// 2.
int CenWuZuGeKuang1::RowNumber(int index) const {
    const CenWuXiangMu* item = ItemAt(index);
    if (!item || item->IsSeparator()) return 0;
    int n = 0;
    for (int i = 0; i <= index; ++i) n += ItemAt(i)->IsSeparator() ? 0 : 1;
    return n;
}

Text CenWuZuGeKuang1::RowNumberPrefix(int number) const {
    Text digits = Text::FromInt(number);
    // Padded to the digit count of NumberedCount, which RedrawFace refreshes: 12 numbered rows
    // make 3 into "03.".
    if (ZeroPadNumbers) digits = Text(Digits(NumberedCount) - digits.Length(), u'0') + digits;
    return digits + u".";
}

// --- pointer, keys, wheel ------------------------------------------------------------

int CenWuZuGeKuang1::OnMouseMove(int x, int y, int flags) {
    bool redraw = false;
    HoveredRow = RowAt(y);
    if (HoveredRow != LastHoveredRow) {
        LastHoveredRow = HoveredRow;
        redraw = true;
    }
    // Entering raises the tracker's MouseEnter, which sets the hover.
    if (HoverTracker.HitTestAndDispatch(this, x, y)) redraw = true;
    // The button zone lies in the face, which is at the bottom when the list opened upward. For
    // example, with client height 300 and FaceHeight 30, that is y > 270.
    bool overButton = x >= ButtonLeft() && (OpensUpward ? y > GetClientHeight() - FaceHeight : y < FaceHeight);
    // At most one redraw per move, whichever of the row, hover or button state changed.
    if (int(overButton) != ButtonHot) {
        ButtonHot = overButton;
        RedrawFace();
    } else if (redraw) {
        RedrawFace();
    }
    EventArgs a;
    a.Arg1 = x;
    a.Arg2 = y;
    a.Arg3 = flags;
    MouseMove.Fire(this, a);
    return 0;
}

int CenWuZuGeKuang1::OnSurfaceLeftDown(int x, int y, int flags) {
    EventArgs a;
    a.Arg1 = x;
    a.Arg2 = y;
    a.Arg3 = flags;
    Liveness::Token alive = liveness_.GetToken();
    // MouseDown fires first, and its handler may destroy the box.
    MouseDown.Fire(this, a);
    if (!*alive) return 0;
    PointerInside = 1;
    // PointerInside tells the poll that the press began inside. PressPending lets only an up that
    // follows a down on the surface act.
    PressPending = 1;
    return 0;
}

int CenWuZuGeKuang1::OnSurfaceLeftUp(int x, int y, int flags) {
    PointerInside = 0;
    if (!PressPending) return 0;
    PressPending = 0;
    // A click on the closed face left of the button zone first goes to FaceClicked; a result of 1
    // cancels it. An empty list opens only with OpenWhenEmpty.
    if (!ListOpen && x < ButtonLeft() - Spacing()) {
        Liveness::Token alive = liveness_.GetToken();
        if (FaceClicked.Fire(this) == 1 || !*alive) return 0;
        if (Items.Count() == 0 && !OpenWhenEmpty) return 0;
    }
    ToggleDropDown();
    return 0;
}

int CenWuZuGeKuang1::OnSurfaceDoubleClick() {
    Liveness::Token alive = liveness_.GetToken();
    // Closing chooses the hovered row before DoubleClick fires.
    if (ListOpen) ToggleDropDown();
    if (*alive) DoubleClick.Fire(this);
    return 0;
}

int CenWuZuGeKuang1::OnSurfaceFocus() {
    HasFocus = 1;
    return 0;
}

int CenWuZuGeKuang1::OnSurfaceFocusLost() {
    // Moving the window into the top-level window and back takes the focus away
    // for a moment; that is no loss.
    if (reparenting_) return 0;
    HasFocus = 0;
    // The focus went to the edit part or the list's bar: the list stays.
    bool inside = EditPart.HasFocus() ||
                  (ListScrollBar && (ListScrollBar->DisplaySurface.HasFocus() || ListScrollBar->HasFocus()));
    if (inside) return 0;
    // The next RedrawFace applies the close through ApplyOpenState.
    ListOpen = 0;
    RedrawFace();
    return 0;
}

// Returns true when the key was used, and only while the list is open. Up and Down move
// HoveredRow, the row Enter would choose, starting from the selection when nothing is hovered.
// With neither hovered nor selected, both keys go to row 0.
bool CenWuZuGeKuang1::HandleListKey(int key) {
    if (!ListOpen) return false;
    int n = Items.Count();
    switch (key) {
    case VK_UP:
    case VK_DOWN: {
        if (n == 0) return true;
        int from = HoveredRow >= 0 ? HoveredRow : GetSelectedIndex();
        int row = key == VK_DOWN ? from + 1 : (from < 0 ? 0 : from - 1);
        HoveredRow = LastHoveredRow = std::clamp(row, 0, n - 1);
        ScrollRowIntoView(HoveredRow);
        RedrawFace();
        return true;
    }
    case VK_RETURN:
        ToggleDropDown();
        return true;
    case VK_ESCAPE:
        CloseWithoutChoice();
        return true;
    default:
        return false;
    }
}

int CenWuZuGeKuang1::OnSurfaceKeyDown(int key, int flags) {
    if (HandleListKey(key)) return 0;
    if (ListOpen) return 0;
    // F4 (VK_F1 + 3) or Alt+Down toggles the list.
    if (key == VK_F1 + 3 || (key == VK_DOWN && (flags & KeyFlagAlt))) {
        ToggleDropDown();
    } else if ((key == VK_UP || key == VK_DOWN) && Items.Count() > 0) {
        int s = GetSelectedIndex();
        int next = std::clamp(key == VK_DOWN ? s + 1 : (s < 0 ? 0 : s - 1), 0, Items.Count() - 1);
        if (next != s) {
            SelectIndex(next);
            RaiseSelectionChanged();
        }
    }
    return 0;
}

int CenWuZuGeKuang1::OnEditKeyDown(int key, int flags) {
    Liveness::Token alive = liveness_.GetToken();
    EventArgs a;
    a.Arg1 = key;
    a.Arg2 = flags;
    EditKeyDown.Fire(this, a);
    // Runs after EditKeyDown, so the arrows, Enter and Escape typed in the edit part drive an open
    // list too.
    if (*alive) HandleListKey(key);
    return 0;
}

int CenWuZuGeKuang1::OnEditKeyUp(int key, int flags) {
    EventArgs a;
    a.Arg1 = key;
    a.Arg2 = flags;
    EditKeyUp.Fire(this, a);
    return 0;
}

// Presses in the edit part and on the bar set PointerInside, so the poll does not take them for
// outside clicks.
int CenWuZuGeKuang1::OnEditLeftDown() { return PointerInside = 1, 0; }
int CenWuZuGeKuang1::OnEditLeftUp() { return PointerInside = 0, 0; }
int CenWuZuGeKuang1::OnScrollBarDown() { return PointerInside = 1, 0; }
int CenWuZuGeKuang1::OnScrollBarUp() { return PointerInside = 0, 0; }

int CenWuZuGeKuang1::OnRedrawRequest() {
    RedrawFace();
    return 0;
}

int CenWuZuGeKuang1::OnEditTextChanged() {
    // Only an editable box that is not a colour list reports text changes.
    if (Mode == 1 && ColourList == 0) EditTextChanged.Fire(this);
    return 0;
}

int CenWuZuGeKuang1::OnRightButtonUp() {
    Liveness::Token alive = liveness_.GetToken();
    if (ListOpen) ToggleDropDown();
    if (!*alive) return 0;
    // Mode 2 opens the selected item's link. Other modes paste the clipboard text, selecting an
    // item with that exact text when there is one.
    if (Mode == 2) {
        if (GetSelectedIndex() >= 0 && LinkItems != 0) OpenLinkOfSelection();
    } else {
        ChooseByText(GetClipboardText());
    }
    if (*alive) RightClick.Fire(this);
    return 0;
}

void CenWuZuGeKuang1::OpenLinkOfSelection() {
    Text address = LinkAddressOf(ItemAt(GetSelectedIndex())->DisplayText);
    if (address.IsEmpty() || HasOtherScheme(address)) return;
    if (!address.Left(4).EqualsNoCase(u"http")) {
        if (LinkItems == 2 && !address.Contains(u"www.", true)) address = Text(u"www.") + address;
        address = Text(u"http://") + address;
    }
    // Only web addresses, through the platform's opening; nothing else is started.
    if (IsWebAddress(address)) OpenUrlInBrowser(address, Text());
}

int CenWuZuGeKuang1::OnHoverEnter(bool atRest) {
    Hovered = 1;
    // The pointer is back, so no outside-click poll is needed.
    OutsideClickTimer.SetInterval(0);
    // A move paints once it has looked at the rows and the button part.
    if (atRest) RedrawFace();
    return 0;
}

int CenWuZuGeKuang1::OnHoverLeave() {
    Hovered = 0;
    ButtonHot = 0;
    LastHoveredRow = HoveredRow = -1;
    RedrawFace();
    // The poll runs only while the list is open, to catch a press outside the box.
    if (ListOpen) OutsideClickTimer.SetInterval(kPollMs);
    return 0;
}

int CenWuZuGeKuang1::OnPollTick() {
    // Closes on a left press that did not begin inside the box. Dragging the bar out of the box
    // keeps the list open, because OnScrollBarDown set PointerInside. A released button clears the
    // flag, so the next outside press closes.
    if (IsKeyDown(VK_LBUTTON)) {
        if (PointerInside) return 0;
        CloseWithoutChoice();
    } else {
        PointerInside = 0;
    }
    return 0;
}

int CenWuZuGeKuang1::OnWheelMessage(int64_t message, int64_t wParam) {
    if (message != WM_MOUSEWHEEL) return 0;
    // Only the sign of the signed high word is used, one step per message: wheel up gives d = 1.
    int delta = static_cast<int16_t>((wParam >> 16) & 0xFFFF);
    int d = delta > 0 ? 1 : -1;
    if (ListScrollBar && ListScrollBar->IsWindowVisible()) {
        // Wheel up moves the bar one position toward the top.
        ListScrollBar->SetPosition(ListScrollBar->Position - d);
    } else if (Hovered) {
        int n = Items.Count();
        // When hovered, the selection cycles with wrap-around: with 5 items, wheel up from row 0
        // goes to row 4 and wheel down from row 4 goes to row 0.
        int s = GetSelectedIndex() - d;
        if (s < 0) s = n - 1;
        if (s > n - 1) s = 0;
        if (s < n) {
            Liveness::Token alive = liveness_.GetToken();
            SelectIndex(s);
            if (*alive) RaiseSelectionChanged();
        }
    }
    return 0;
}

int CenWuZuGeKuang1::OnScrollPositionChanged(int position) {
    FirstVisibleRow = std::max(position - 1, 0);
    if (ListScrollBar && ListScrollBar->IsWindowVisible()) RedrawFace();
    return 0;
}

// --- drawing ---------------------------------------------------------------------

void CenWuZuGeKuang1::RedrawFace() {
    if (!AutoRedraw || !Ready || !HasWindow()) return;
    // Applied first so the window's size and parent match ListOpen before painting.
    ApplyOpenState();
    int s = Spacing();
    int iconColumn = IconColumn();
    bool upward = ListOpen && OpensUpward;
    int x0 = 0;
    if (Mode == 2) {
        EditPart.Hide();
    } else {
        // The edit part starts after the icon column and the hint. Icon column 16, spacing 4 and
        // hint width 40 give 16 + 8 + 40 + 4 = 68; without icons, 40 + 8 = 48.
        x0 = (iconColumn >= 1 ? iconColumn + 2 * s : 0) + (HintWidth > 0 ? HintWidth + s * (iconColumn < 1 ? 2 : 1) : 0);
        int top = upward ? ListHeight : 0;
        EditPart.Move(x0 + 1, top + 1, std::max(ButtonLeft() - FaceHeight / 8 - x0 - 1, 1), std::max(FaceHeight - 2, 1));
        EditPart.Show();
    }
    int width = BackBuffer.GetClientWidth();
    if (ListOpen) {
        // Grows the window to hold the list. MoveSelf's InternalResize flag keeps the resulting
        // size event from redrawing again.
        ResizeSelf(FaceHeight + ListHeight);
        BackBuffer.SetPen(0xC0C0C0);
        BackBuffer.SetBrush(0xFFFFFF);
        SyncListScrollBar();
        int listTop = ListTop();
        BackBuffer.DrawRect(0, listTop, width, listTop + BackBuffer.GetClientHeight() - FaceHeight);
        DrawY = listTop + s;
        int rows = VisibleRowCount(), rh = RowHeight();
        if (NumberRows) {
            // Recounted on each open redraw so RowNumberPrefix pads to the current count.
            NumberedCount = 0;
            for (int i = 0; i < Items.Count(); ++i) NumberedCount += ItemAt(i)->IsSeparator() ? 0 : 1;
        }
        // The rows shown, and a partly visible one below them.
        int first = std::clamp(FirstVisibleRow, 0, Items.Count());
        int last = std::min(Items.Count() - 1, first + rows);
        for (int i = first; i <= last; ++i) {
            DrawX = s;
            DrawItemRow(ItemAt(i), rh, i == HoveredRow, i == SelectedIndex, false, 0, false, NumberRows ? RowNumber(i) : 0);
            DrawY += rh;
        }
    } else {
        // Shrinks back to the face when the window is still taller.
        if (FaceHeight != 0 && FaceHeight != BackBuffer.GetHeight()) ResizeSelf(FaceHeight);
        if (ListScrollBar) ListScrollBar->Hide();
    }
    // The face is drawn at the top, or below the list when the list opened upward.
    DrawY = upward ? ListHeight : 0;
    BackBuffer.SetPen(Resolve(Hovered ? HoverBorderColour : BorderColour));
    BackBuffer.SetBrush(Resolve(FaceColour));
    BackBuffer.DrawRect(0, DrawY, width, DrawY + FaceHeight);
    if (Mode != 2) {
        if (iconColumn > 0 || HintWidth > 0) BackBuffer.DrawLine(x0, DrawY, x0, DrawY + FaceHeight);
        int right = EditPart.GetLeft() + EditPart.GetWidth();
        BackBuffer.DrawLine(right, DrawY, right, DrawY + FaceHeight);
    }
    DrawX = s;
    int selected = GetSelectedIndex();
    // The face shows the selected item's icon and hint; the edit part shows its text unless Mode
    // is 2, and the button zone is kept clear. With no selection only the first item's icon shows,
    // and with no items only the hint.
    if (selected >= 0) {
        DrawItemRow(ItemAt(selected), FaceHeight, false, false, Mode != 2, width - ButtonLeft(), true, 0);
    } else if (Items.Count() > 0) {
        DrawItemRow(ItemAt(0), FaceHeight, false, false, true, 0, true, 0);
    } else {
        CenWuXiangMu none;
        none.SetNullObject(true);
        DrawItemRow(&none, FaceHeight, false, false, false, 0, true, 0);
    }
    // Three stacked squares, centred in the face. FaceHeight 32 gives side 8, gap 1 and a top
    // offset of (32 - 24 - 2) / 2 = 3.
    int h = FaceHeight / 4;
    if (!NoDropButton && h > 0) {
        bool hot = ButtonHot || ListOpen;
        BackBuffer.SetPen(hot ? 0xF9B7B7 : 0xAD9EB1);
        BackBuffer.SetBrush(hot ? 0x1981F4 : 0xFFF2FA);
        int x = width - FaceHeight / 8 - h;
        int gap = h / 6;
        int y = DrawY + (FaceHeight - 3 * h - 2 * gap) / 2;
        for (int k = 0; k < 3; ++k) BackBuffer.DrawRect(x, y + k * (h + gap), x + h, y + k * (h + gap) + h);
    }
    BackBuffer.CopyToWindow(&Surface);
}

// Draws at DrawX/DrawY and advances DrawX past the icon column and the hint, so later parts line
// up after them.
void CenWuZuGeKuang1::DrawItemRow(const CenWuXiangMu* item, int rowHeight, bool hovered, bool selected, bool noText,
                                  int rightInset, bool withHint, int number) {
    int s = Spacing();
    int width = BackBuffer.GetClientWidth();
    bool isNull = !item || item->IsNullObject();
    int barWidth = (ListScrollBar && ListScrollBar->IsVisible()) ? ListScrollBar->GetWidth() : 0;
    // A separator is a mid-row line that stops short of a visible bar.
    if (!isNull && item->IsSeparator()) {
        BackBuffer.SetPen(0xC0C0C0);
        int y = DrawY + rowHeight / 2;
        BackBuffer.DrawLine(2 * s, y, width - 2 * s - barWidth, y);
        return;
    }
    int iconColumn = IconColumn();
    if (iconColumn >= 1) {
        int index = item ? item->ImageIndex : -1;
        if (index >= 0 && index < Images.Count()) {
            BitmapObject bitmap = Images.GetImage(index);
            SizeInfo size = bitmap.GetSize();
            int iw = Images.FixedWidth ? Images.FixedWidth : size.Width;
            int ih = Images.FixedHeight ? Images.FixedHeight : size.Height;
            int rh = rowHeight ? rowHeight : Images.MaxHeight;
            int mode = Images.DrawModes.Get(index);
            // Modes 0 and -1 copy the bitmap; other modes are passed negated as the raster
            // operation.
            int raster = (mode == 0 || mode == -1) ? BitmapCopy : -mode;
            if (!bitmap.IsEmpty())
                BackBuffer.DrawBitmap(bitmap, DrawX + (iconColumn - iw) / 2 + 1, DrawY + (rh - ih) / 2 + 1, IconDrawWidth,
                                      IconDrawHeight, raster);
        }
        DrawX += s + iconColumn;
    }
    // The shared Font is set for each row, so only the selected list row draws bold.
    Font.Bold = selected ? 1 : 0;
    BackBuffer.SetFontText(Font.ToText());
    if (withHint && HintWidth > 0) {
        BackBuffer.SetTextColor(static_cast<uint32_t>(HintColour));
        int hh = HintHeight ? HintHeight + 2 : LineHeight;
        BackBuffer.DrawText(DrawX, DrawY + (rowHeight - hh) / 2, HintText);
        DrawX += s + HintWidth;
    }
    if (noText) return;
    Text text = item ? item->DisplayText : Text();
    int state = item ? item->State : 0;
    uint32_t colour = 0;
    // Greyed rows and State 1 draw grey. Rows with State 2 or more use the State's low 24 bits as
    // their text colour. Other rows turn blue when hovered.
    if (GreyedOut || state == 1) {
        colour = 0x808080;
        if (!SavedToolTip.IsEmpty() && hovered) Surface.SetToolTipText(Text());
    } else if (state < 2) {
        if (hovered) {
            colour = 0x0000FF;
            Text fontText = FontText;
            // A hovered row too wide for the free space shows its full text as the tooltip. The
            // regular tooltip is saved and put back once no row is hovered.
            if (MeasureLineWidth(BackBuffer, text, fontText) + DrawX > width - barWidth) {
                SavedToolTip = ToolTipText;
                Surface.SetToolTipText(text);
            } else {
                Surface.SetToolTipText(Text());
            }
        } else if (!SavedToolTip.IsEmpty() && HoveredRow == -1) {
            Surface.SetToolTipText(SavedToolTip);
            SavedToolTip.Clear();
        }
    } else {
        colour = static_cast<uint32_t>(state) & 0xFFFFFF;
        if (!SavedToolTip.IsEmpty() && hovered) Surface.SetToolTipText(Text());
    }
    // A null item ends after its icon and hint.
    if (isNull) return;
    if (ColourList < 1) {
        if (AskFaceTextColour && withHint) {
            EventArgs a;
            a.Arg1 = colour;
            // The handler's result replaces the face text colour.
            colour = static_cast<uint32_t>(FaceTextColour.Fire(this, a, 0));
        }
        Text prefix = NumberRows && number > 0 ? RowNumberPrefix(number) : Text();
        BackBuffer.SetTextColor(colour);
        BackBuffer.DrawText(DrawX, DrawY + (rowHeight - LineHeight) / 2, prefix + text);
        return;
    }
    int32_t value = item->Value;
    // -2 stands for the custom colour, and 0xFFFFFFFF draws as white.
    uint32_t c = value == -2 ? static_cast<uint32_t>(CustomColour) : static_cast<uint32_t>(value);
    c = c == 0xFFFFFFFFu ? 0xFFFFFFu : Resolve(static_cast<int32_t>(c));
    if (rightInset == 0 && ListScrollBar) rightInset = ListScrollBar->GetWidth();
    int y0 = DrawY + (rowHeight - LineHeight) / 2;
    // A hovered swatch grows by 3 scaled pixels on each side.
    int g = hovered ? ScaleByDpi(3) : 0;
    BackBuffer.SetPen(0x999999);
    BackBuffer.SetBrush(c);
    BackBuffer.DrawRect(DrawX - g, y0 - g, GetClientWidth() + g - rightInset - ScaleByDpi(5), y0 + LineHeight + g);
    // Black or white text by weighted brightness: pure blue gives 29 and takes white text, while
    // yellow gives 226 and takes black.
    double luminance = 0.299 * RedOf(c) + 0.587 * GreenOf(c) + 0.114 * BlueOf(c);
    BackBuffer.SetTextColor(luminance >= 128 ? 0x000000 : 0xFFFFFF);
    BackBuffer.DrawText(DrawX + ScaleByDpi(3), y0, text);
}

// --- class support -----------------------------------------------------------------

void CenWuZuGeKuang1::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }

void CenWuZuGeKuang1::OwnedAddressForm::Save(OutputStream& out, const std::unique_ptr<CenWuGunDongTiao1>& bar) {
    // Writes the bar's address as 8 bytes; Load reads it and drops it.
    out.WriteInt64(reinterpret_cast<intptr_t>(bar.get()));
}

void CenWuZuGeKuang1::OwnedAddressForm::Load(InputStream& in, std::unique_ptr<CenWuGunDongTiao1>&) { in.ReadInt64(); }

void CenWuZuGeKuang1::RectForm::Save(OutputStream& out, const RectInfo& rect) {
    // Four 32-bit values in the order left, top, right, bottom, read back in the same order.
    for (int32_t v : {rect.Left, rect.Top, rect.Right, rect.Bottom}) out.WriteInt32(v);
}

void CenWuZuGeKuang1::RectForm::Load(InputStream& in, RectInfo& rect) {
    for (int32_t* f : {&rect.Left, &rect.Top, &rect.Right, &rect.Bottom}) in.ReadInto(*f);
}

void CenWuZuGeKuang1::Load(InputStream& in) {
    // A stream that has already failed leaves every field as it was.
    if (!in.Good()) return;
    LoadFields(Fields(), in, *this);
    // Sizes of a damaged stream must not overflow the row arithmetic.
    InnerSpacing = std::clamp(InnerSpacing, 0, 1000);
    LineHeight = std::clamp(LineHeight, 0, 1 << 16);
    FaceHeight = std::clamp(FaceHeight, 0, 1 << 16);
    // A negative first row would index before the first item when drawing.
    FirstVisibleRow = std::max(FirstVisibleRow, 0);
}

void CenWuZuGeKuang1::CopyFields(const CenWuZuGeKuang1& o) {
    // Copies the base part first, then the fields marked for copying.
    ComponentHost::CopyFrom(o);
    ::CopyFields(Fields(), *this, o);
}
