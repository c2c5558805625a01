/*
 * A colour picker form that pops up beside an owner control, runs its own message wait until a
 * choice is made or the form goes, and returns the chosen colour or -1. A 30 by 30 grid shows hue
 * by row and lightness by row plus column at the saturation set by the slider. Hovering a cell
 * updates eight edit fields (decimal, hex, R, G, B, E, S, L) through ShowColour; a left click
 * finishes with that cell and a right click pins the shown values. Every field edit runs back
 * through ShowColour, whose Busy flag stops the fields' own change events from feeding back. The
 * drawn grid is kept in a bitmap cache keyed by form size, so a full redraw at a known size only
 * copies the cached bitmap.
 */
#include "controls/CenWuYanSeXuanZeChuangKouLei.h"

#include "controls/ColourConversions.h"
#include "controls/WindowHelpers.h"
#include "platform/os/DpiScale.h"
#include "foundation/GlobalObjects.h"
#include "foundation/text/TextFunctions.h"
#include "foundation/containers/ValueArrayStream.h"
#include "platform/core/Streams.h"
#include "platform/ui/BitmapObject.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ShellServices.h"

#include <algorithm>
#include <cmath>

CENWU_IMPLEMENT_CLASS(CenWuYanSeXuanZeChuangKouLei, u"CenWuMingLingJi_ChuangKouZuJian.CenWuYanSeXuanZeChuangKouLei")

namespace {

// The grid is kCells by kCells; the hue and lightness steps use 240/29, so row 0 and row 29 span
// the whole 0..240 range.
constexpr int kCells = 30;
// Only grid images drawn at this saturation are left in the cache when the form is destroyed.
constexpr int32_t kFullSaturation = 240;
constexpr char16_t kFont11[] = u"微软雅黑, 11, 0, 0, 0, 0, 0";

IntArray ZeroTriple() { return IntArray{0, 0, 0}; }

Text Dec(int64_t v) { return Text::FromInt(v); }

// The parts of a pasted "RGB (r,g,b)" or "r,g,b" text.
TextArray PastedParts(const Text& clip) {
    // Tries the text inside the parentheses first, e.g. "RGB (1,2,3)" gives "1", "2", "3"; when
    // that split yields nothing the whole clip is split on commas instead.
    int pos = 0;
    Text inner = TextBetween(clip, u"(", u")", pos, true);
    TextArray parts = inner.Split(u",", true, true);
    if (parts.IsEmpty()) parts = clip.Split(u",", true, true);
    return parts;
}

}  // namespace

// Puts the popup on the side of the owner with more room: with owner Left 100 and Right 300 on a
// 1920-wide screen, 100 is not more than 1620, so x = 100 (left-aligned). An owner at Top 900,
// Bottom 930 on a 1080-high screen leaves 150 below, so a 490-high popup goes above at y = 410.
PointInfo PlacePopupBeside(const RectInfo& owner, int width, int height, const RectInfo& screen) {
    // Measured from the screen's own corner, so a second monitor works alike.
    int left = owner.Left - screen.Left, right = owner.Right - screen.Left;
    int top = owner.Top - screen.Top, bottom = owner.Bottom - screen.Top;
    int sw = screen.Width(), sh = screen.Height();
    int x = left > sw - right ? right - width : left;
    // The right or bottom clamp comes after the zero clamp, so it wins when the popup is larger
    // than the screen.
    x = std::max(x, 0);
    if (x + width > sw) x = sw - width;
    int y = top > sh - bottom ? top - height : bottom;
    y = std::max(y, 0);
    if (y + height > sh) y = sh - height;
    return PointInfo{screen.Left + x, screen.Top + y};
}

// Hidden and borderless until ShowPopup places and shows it.
CenWuYanSeXuanZeChuangKouLei::CenWuYanSeXuanZeChuangKouLei() {
    SetBorderStyle(BorderNone);
    SetVisible(false);
}

CenWuYanSeXuanZeChuangKouLei::~CenWuYanSeXuanZeChuangKouLei() {
    // The children's windows go with the form's; do it while they all still exist.
    DestroyWindow();
}

// Design size is given at 96 DPI and scaled to the current DPI.
int CenWuYanSeXuanZeChuangKouLei::DesignWidth() const { return ScaleByDpiRounded(797); }
int CenWuYanSeXuanZeChuangKouLei::DesignHeight() const { return ScaleByDpiRounded(490); }

// The order is fixed: BindEvents walks indices 0..7, so each index here must name a field;
// anything outside gives null.
EditControl* CenWuYanSeXuanZeChuangKouLei::Fields(int i) {
    EditControl* fields[] = {&RField, &HexField, &DecimalField, &BField, &GField, &EField, &LField, &SField};
    return (i >= 0 && i < 8) ? fields[i] : nullptr;
}

// StatusLabel is in this list, so it gets the paste and copy bindings too, but OnPaste and
// OnCopyField have no branch for it and do nothing.
LabelControl* CenWuYanSeXuanZeChuangKouLei::Labels(int i) {
    LabelControl* labels[] = {&DecimalLabel, &RgbLabel, &StatusLabel, &EslLabel, &HexLabel};
    return (i >= 0 && i < 5) ? labels[i] : nullptr;
}

// All positions are 96-DPI pixels passed through ScaleByDpiRounded; child ids run from 101 to 118.
void CenWuYanSeXuanZeChuangKouLei::CreateComponents() {
    SetToolTipMargin();
    SetToolTipTextColor(0x008000);
    auto place = [this](WinControl& c, int x, int y, int w, int h, int id) {
        c.CreateAt(this, ScaleByDpiRounded(x), ScaleByDpiRounded(y), ScaleByDpiRounded(w), ScaleByDpiRounded(h), id);
    };
    auto number = [&](EditControl& e, int x, int y, int id, const char16_t* tip) {
        e.SetFontText(kFont11);
        e.SetAlignment(EditControl::AlignCenter);
        e.SetToolTipText(tip);
        place(e, x, y, 32, 26, id);
    };
    auto caption = [&](LabelControl& l, const char16_t* text, int x, int y, int w, int id, const char16_t* tip) {
        l.SetText(text);
        l.SetFontText(kFont11);
        l.SetCursorShape(CursorHand);
        l.SetToolTipText(tip);
        place(l, x, y, w, 26, id);
    };
    number(RField, 234, 5, 101, u"R，红色分量，值范围 0-255。手动输入后回车即可完成设置");
    // BackSurface is a hidden buffered canvas: cells are drawn on it and then copied to
    // GridSurface.
    BackSurface.SetBufferMode(1);
    BackSurface.SetVisible(false);
    place(BackSurface, 205, 147, 557, 358, 102);
    HexField.SetFontText(kFont11);
    HexField.SetToolTipText(u"颜色的十六进制。手动输入后回车即可完成设置");
    place(HexField, 73, 5, 90, 26, 103);
    DecimalField.SetFontText(kFont11);
    DecimalField.SetToolTipText(u"颜色的十进制。手动输入后回车即可完成设置");
    place(DecimalField, 73, 37, 90, 26, 104);
    caption(DecimalLabel, u"10进制：", 6, 37, 70, 105, u"点击粘贴10进制颜色值，右击则复制。");
    caption(RgbLabel, u"RGB：", 186, 5, 51, 106, u"点击粘贴 RGB(128,128,128)，右击则复制。");
    number(BField, 337, 5, 107, u"B，蓝色分量，值范围 0-255。手动输入后回车即可完成设置");
    number(GField, 286, 5, 108, u"G，绿色分量，值范围 0-255。手动输入后回车即可完成设置");
    GridSurface.SetBufferMode(1);
    place(GridSurface, 6, 68, 570, 358, 109);
    number(EField, 234, 37, 110, u"E，色调，值范围 0-240。手动输入后回车即可完成设置");
    number(LField, 337, 37, 111, u"L，亮度，值范围 0-240。手动输入后回车即可完成设置");
    number(SField, 286, 37, 112, u"S，饱和度，值范围 0-240。手动输入后回车即可完成设置");
    StatusLabel.SetText(u"当前颜色");
    StatusLabel.SetFontText(u"微软雅黑, 9, 0, 0, 0, 0, 0");
    StatusLabel.SetAlignment(LabelControl::AlignCenter);
    StatusLabel.SetSunken(true);
    StatusLabel.SetToolTipText(u"点击完成设置");
    place(StatusLabel, 407, 37, 382, 26, 113);
    caption(EslLabel, u"ESL：", 186, 37, 51, 114, u"点击粘贴ESL (128,240,120)，右击则复制。");
    caption(HexLabel, u"16进制：", 6, 5, 70, 115, u"点击粘贴16进制颜色值，右击则复制。");
    // Saturation is 241 minus the slider position, so position 1 gives full saturation 240 and
    // position 241 gives 0.
    SaturationSlider.SmallStep = 10;
    SaturationSlider.Maximum = 241;
    SaturationSlider.Position = 1;
    place(SaturationSlider, 407, 8, 382, 19, 116);
    // NoteTimer's own text stores the status line to restore when a note times out.
    place(NoteTimer, 672, 218, 21, 21, 117);
    // OverlaySurface stays hidden; OnResize draws the form's frame with its orange pen.
    OverlaySurface.SetBufferMode(1);
    OverlaySurface.SetVisible(false);
    OverlaySurface.SetPen(0xFF8800);
    place(OverlaySurface, 237, 122, 557, 358, 118);
}

void CenWuYanSeXuanZeChuangKouLei::BindEvents() {
    // Every binding is tied to this form's liveness token.
    Liveness::Token owner = liveness_.GetToken();
    Created.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
        // Both triples need three entries before OnSaturationChanged or the grid's click handler
        // will use them.
        CurrentTriple = ZeroTriple();
        HoveredTriple = ZeroTriple();
        return 0;
    }, 0, owner);
    Resized.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
        OnResize();
        return 0;
    }, 0, owner);
    // Losing activation ends the picker without a colour.
    Deactivated.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
        Close();
        return 0;
    }, 0, owner);
    Destroyed.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
        // The cache key is the form size alone, so an image drawn at another saturation is dropped
        // rather than shown to the next picker of this size.
        if (Saturation != kFullSaturation) ColourGridImageCache().Remove(CacheKey());
        return 0;
    }, 0, owner);
    for (int i = 0; i < 8; ++i) {
        EditControl* field = Fields(i);
        // Each edit field resyncs the other groups as it changes.
        field->TextChanged.Bind([this, field](ObjectBase*, intptr_t, EventArgs&) {
            OnFieldChanged(*field);
            return 0;
        }, 0, owner);
        field->KeyDown.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
            // Enter in any field confirms with the decimal field, which ShowColour keeps in step
            // with every other group.
            if (a.Arg1 == VK_RETURN) ConfirmFromDecimalField();
            return 0;
        }, 0, owner);
        field->LeftDoubleClick.Bind([this, field](ObjectBase*, intptr_t, EventArgs&) {
            OnCopyNumber(*field);
            return 0;
        }, 0, owner);
    }
    for (int i = 0; i < 5; ++i) {
        LabelControl* label = Labels(i);
        // Left button down pastes into the label's field group; right button up copies it.
        label->LeftButtonDown.Bind([this, label](ObjectBase*, intptr_t, EventArgs&) {
            OnPaste(*label);
            return 0;
        }, 0, owner);
        label->RightButtonUp.Bind([this, label](ObjectBase*, intptr_t, EventArgs&) {
            OnCopyField(*label);
            return 0;
        }, 0, owner);
    }
    StatusLabel.LeftButtonUp.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
        ConfirmFromDecimalField();
        return 0;
    }, 0, owner);
    GridSurface.MouseMove.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
        DrawColourGrid(static_cast<int>(a.Arg1), static_cast<int>(a.Arg2));
        return 0;
    }, 0, owner);
    GridSurface.LeftButtonUp.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
        // HoveredRow is -1 when the last mouse move hit no cell, so a click in a gap does nothing.
        if (HoveredRow >= 0 && HoveredTriple.Count() == 3)
            Finish(HslToRgb(HoveredTriple[0], HoveredTriple[1], HoveredTriple[2]));
        return 0;
    }, 0, owner);
    GridSurface.RightButtonUp.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
        OnGridMouse(static_cast<int>(a.Arg1), static_cast<int>(a.Arg2));
        return 0;
    }, 0, owner);
    SaturationSlider.PositionChanged.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
        OnSaturationChanged(static_cast<int>(a.Arg1));
        return 0;
    }, 0, owner);
    NoteTimer.Tick.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
        // The timer acts once: it stops itself and puts back the status text saved by
        // ShowCopiedNote, unless the window is already gone.
        NoteTimer.SetInterval(0);
        if (HasWindow()) StatusLabel.SetText(NoteTimer.GetText());
        return 0;
    }, 0, owner);
}

// Calling it again while open destroys the old window and resets first; Result -1 stands for "no
// choice".
int32_t CenWuYanSeXuanZeChuangKouLei::ShowPopup(WinControl* owner, int32_t colour) {
    if (HasWindow()) {
        DestroyWindow();
        Reset();
    }
    Result = -1;
    SetVisible(false);
    if (!CreateForm(nullptr)) return -1;
    // Without an owner the owner rectangle is empty; on a screen at the origin that places the
    // popup at the top-left corner.
    RectInfo ownerRect = owner ? owner->GetScreenRect(true) : RectInfo{};
    RectInfo screen = owner ? owner->GetScreenArea() : GetScreenArea();
    PointInfo at = PlacePopupBeside(ownerRect, GetWidth(), GetHeight(), screen);
    CurrentTriple = RgbToHsl(colour);
    Move(at.X, at.Y, GetWidth(), GetHeight());
    // ShowColour writes the colour's triple into scratch, which is not used afterwards.
    IntArray scratch;
    ShowColour(scratch, colour, GroupNone);
    UpdateCurrentColour();
    Show();
    Activate();
    // The token lets the wait and the return notice that the form itself was deleted without
    // touching its members.
    Liveness::Token alive = liveness_.GetToken();
    // Sleeps until a message comes: a choice, a close, a quit request.
    WaitWithMessagesUntil([&] { return !*alive || !HasWindow() || IsQuitRequested(); });
    // A pending quit dispatches nothing more: end the picker, not the loop's wait.
    if (*alive && HasWindow()) DestroyWindow();
    // A deleted form yields -1 without reading Result.
    return *alive ? Result : -1;
}

void CenWuYanSeXuanZeChuangKouLei::Finish(int32_t result) {
    // Result is stored before Close so the wait in ShowPopup sees it once the window is gone.
    Result = result;
    Close();
}

void CenWuYanSeXuanZeChuangKouLei::ConfirmFromDecimalField() {
    // The decimal field holds the swapped form written by ShowColour, so swapping again restores
    // the colour.
    Finish(SwapRedBlue(LeadingInt32(DecimalField.GetText())));
}

// kFromTriple means build the colour from triple; any other colour refills triple. leaveAlone
// names the group being typed in, so its text is not overwritten mid-edit. Busy makes calls from
// the fields' change events return at once.
void CenWuYanSeXuanZeChuangKouLei::ShowColour(IntArray& triple, int32_t colour, int leaveAlone) {
    if (Busy) return;
    Busy = 1;
    int32_t c = colour;
    if (c == kFromTriple) {
        if (triple.Count() < 3) triple = ZeroTriple();
        c = HslToRgb(triple[0], triple[1], triple[2]);
    } else {
        // -1 becomes white and ColorOwnBackground the system face colour before conversion.
        if (c == -1) c = 0xFFFFFF;
        else if (static_cast<uint32_t>(c) == ColorOwnBackground) c = static_cast<int32_t>(SystemFaceColorValue);
        triple = RgbToHsl(c);
    }
    int32_t d = SwapRedBlue(c);
    if (leaveAlone != GroupDecimal) DecimalField.SetText(Dec(d));
    if (leaveAlone != GroupHex) HexField.SetText(ColourToHexText(c));
    if (leaveAlone != GroupRgb) {
        // Red is the low byte: c = 0x336699 shows R 153, G 102, B 51.
        RField.SetText(Dec(c & 0xFF));
        GField.SetText(Dec((c >> 8) & 0xFF));
        BField.SetText(Dec((c >> 16) & 0xFF));
    }
    if (leaveAlone != GroupEsl) {
        EField.SetText(Dec(triple[0]));
        SField.SetText(Dec(triple[1]));
        LField.SetText(Dec(triple[2]));
    }
    // The status text takes a colour far from the background in every channel.
    IntArray t = RgbToHsl(d);
    // Each offset wraps inside 0..240, e.g. hue 200 gives 200 + 60 = 260, over 240, so 200 - 180 =
    // 20; lightness moves down 90 or up 150.
    int e2 = t[0] + 60 <= 240 ? t[0] + 60 : t[0] - 180;
    int s2 = t[1] + 40 <= 240 ? t[1] + 40 : t[1] - 200;
    int l2 = t[2] - 90 >= 0 ? t[2] - 90 : t[2] + 150;
    StatusLabel.SetBackColor(static_cast<uint32_t>(c) & 0xFFFFFF);
    StatusLabel.SetTextColor(static_cast<uint32_t>(HslToRgb(e2, s2, l2)));
    Busy = 0;
}

void CenWuYanSeXuanZeChuangKouLei::OnFieldChanged(EditControl& field) {
    // Set while ShowColour or OnPaste writes field texts, so those writes cause no recompute.
    if (Busy) return;
    if (&field == &EField || &field == &SField || &field == &LField) {
        // The triple is read in E, S, L order, matching triple[0..2] in ShowColour.
        IntArray triple{LeadingInt32(EField.GetText()), LeadingInt32(SField.GetText()), LeadingInt32(LField.GetText())};
        ShowColour(triple, kFromTriple, GroupEsl);
        return;
    }
    IntArray scratch;
    if (&field == &RField || &field == &GField || &field == &BField) {
        // Each component is masked to a byte, so typing 300 in R gives 300 & 0xFF = 44.
        int32_t c = (LeadingInt32(RField.GetText()) & 0xFF) | ((LeadingInt32(GField.GetText()) & 0xFF) << 8) |
                    ((LeadingInt32(BField.GetText()) & 0xFF) << 16);
        ShowColour(scratch, c, GroupRgb);
    } else if (&field == &DecimalField) {
        // The typed decimal is swapped back into the stored byte order.
        ShowColour(scratch, SwapRedBlue(LeadingInt32(field.GetText())), GroupDecimal);
    } else if (&field == &HexField) {
        ShowColour(scratch, HexTextToColour(field.GetText()), GroupHex);
    }
}

void CenWuYanSeXuanZeChuangKouLei::OnPaste(LabelControl& label) {
    Text clip = GetClipboardText();
    if (&label == &RgbLabel || &label == &EslLabel) {
        bool rgb = &label == &RgbLabel;
        TextArray parts = PastedParts(clip);
        // Anything but exactly three parts is refused with a note and no field changes.
        if (parts.Count() != 3) {
            ShowCopiedNote(rgb ? u"你粘贴的RGB不合规，格式为 RGB (128,128,128)" : u"你粘贴的ESL不合规，格式为 ESL (128,240,120)");
            return;
        }
        EditControl* fields[3] = {rgb ? &RField : &EField, rgb ? &GField : &SField, rgb ? &BField : &LField};
        // Busy keeps the three writes from recomputing one by one with half-updated values.
        Busy = 1;
        for (int i = 0; i < 3; ++i) fields[i]->SetText(Dec(LeadingInt32(parts[i])));
        Busy = 0;
        // Recomputed from all three, also when the last one kept its text.
        OnFieldChanged(*fields[2]);
    } else if (&label == &DecimalLabel) {
        // Only the field's text is set here; any recompute comes from that field's TextChanged
        // binding.
        DecimalField.SetText(clip);
    } else if (&label == &HexLabel) {
        HexField.SetText(clip);
    }
}

// Copies the group's texts as shown, e.g. "RGB (51,102,153)"; labels without a branch copy nothing
// and show no note.
void CenWuYanSeXuanZeChuangKouLei::OnCopyField(LabelControl& label) {
    Text text;
    if (&label == &RgbLabel)
        text = Text(u"RGB (") + RField.GetText() + u"," + GField.GetText() + u"," + BField.GetText() + u")";
    else if (&label == &EslLabel)
        text = Text(u"ESL (") + EField.GetText() + u"," + SField.GetText() + u"," + LField.GetText() + u")";
    else if (&label == &HexLabel) text = HexField.GetText();
    else if (&label == &DecimalLabel) text = DecimalField.GetText();
    else return;
    SetClipboardText(text);
    ShowCopiedNote(u"已复制");
}

void CenWuYanSeXuanZeChuangKouLei::OnCopyNumber(EditControl& field) {
    if (&field == &DecimalField) {
        // A double-click copies the swapped number, and for hex the swapped colour with "#"
        // replaced by "0x"; the other six fields are ignored.
        SetClipboardText(Dec(SwapRedBlue(LeadingInt32(field.GetText()))));
    } else if (&field == &HexField) {
        SetClipboardText(ColourToHexText(SwapRedBlue(HexTextToColour(field.GetText()))).Replace(u"#", u"0x"));
    } else {
        return;
    }
    // The note shows the clipboard text read back after the copy.
    ShowCopiedNote(Text(u"已复制颜色值:") + GetClipboardText());
}

void CenWuYanSeXuanZeChuangKouLei::ShowCopiedNote(const Text& text) {
    // A note over a note keeps the text from before the first one.
    if (!NoteTimer.IsRunning()) NoteTimer.SetText(StatusLabel.GetText());
    StatusLabel.SetText(text);
    // One second; the tick handler sets the interval to 0 again.
    NoteTimer.SetInterval(1000);
}

void CenWuYanSeXuanZeChuangKouLei::UpdateCurrentColour() {
    Text t(u"当前颜色 ");
    t += Pinned ? u"(已钉.同色右击解钉.不同色右击再钉)" : u"(右击下面色格可钉住数值不动)";
    // The saturation is named only when it is below full.
    if (Saturation != kFullSaturation) t += Text(u" 饱和度") + Dec(Saturation);
    StatusLabel.SetText(t);
}

void CenWuYanSeXuanZeChuangKouLei::OnResize() {
    int w = GetClientWidth(), h = GetClientHeight();
    // A zero client size leaves every layout as it was.
    if (w <= 0 || h <= 0) return;
    // The gap scales with width, at least 2: a 797-wide client gives 3.
    Gap = std::max(w / 200, 2);
    int gridLeft = GridSurface.GetLeft(), gridTop = GridSurface.GetTop();
    // The canvas keeps the grid's left margin on the right and at the bottom as well.
    BackSurface.Move(BackSurface.GetLeft(), BackSurface.GetTop(), w - 2 * gridLeft, h - gridTop - gridLeft);
    // GridSurface matches BackSurface's client size so the copied image fits exactly.
    GridSurface.Move(gridLeft, gridTop, BackSurface.GetClientWidth(), BackSurface.GetClientHeight());
    StatusLabel.SetWidth(gridLeft + GridSurface.GetWidth() - Gap / 2 - StatusLabel.GetLeft());
    SaturationSlider.SetWidth(StatusLabel.GetWidth());
    OverlaySurface.Move(0, 0, w, h);
    OverlaySurface.SetHollowBrush();
    OverlaySurface.DrawRect(0, 0, w, h);
    DrawColourGrid(-1, -1);
}

// Width and height packed into one key; saturation is not part of it.
int64_t CenWuYanSeXuanZeChuangKouLei::CacheKey() const { return MakeLong(GetWidth(), GetHeight()); }

// Cell size is (client size minus 30 gaps) / 30, truncated per cell. With width 557 and gap 3, cw
// = 15.57, so column 2 starts at int(31.13) + 6 + 1 = 38 and is 15 wide.
CenWuYanSeXuanZeChuangKouLei::CellBox CenWuYanSeXuanZeChuangKouLei::CellAt(int row, int column) const {
    double cw = (BackSurface.GetClientWidth() - kCells * Gap) / static_cast<double>(kCells);
    double ch = (BackSurface.GetClientHeight() - kCells * Gap) / static_cast<double>(kCells);
    return CellBox{static_cast<int>(cw * column) + column * Gap + Gap / 2, static_cast<int>(ch * row) + row * Gap + Gap / 2,
                   static_cast<int>(cw), static_cast<int>(ch)};
}

// The row is found from its first cell, then the column; a cell counts from just right of its left
// edge to left edge plus cw. No hit sets both to -1.
bool CenWuYanSeXuanZeChuangKouLei::HitTestCell(int x, int y, int& row, int& column) const {
    double cw = (BackSurface.GetClientWidth() - kCells * Gap) / static_cast<double>(kCells);
    double ch = (BackSurface.GetClientHeight() - kCells * Gap) / static_cast<double>(kCells);
    for (int i = 0; i < kCells; ++i) {
        CellBox b = CellAt(i, 0);
        if (y < b.top || y > b.top + ch) continue;
        for (int k = 0; k < kCells; ++k) {
            CellBox c = CellAt(i, k);
            if (x > c.left && x <= c.left + cw) {
                row = i;
                column = k;
                return true;
            }
        }
    }
    row = column = -1;
    return false;
}

// Hue follows the row; lightness rises with row plus column to 240 and falls back. Row 10, column
// 25: e = int(82.76) = 82, v = int(289.66) = 289, so l = 480 - 289 = 191.
int32_t CenWuYanSeXuanZeChuangKouLei::CellColour(int row, int column) const {
    constexpr double kStep = 240.0 / 29.0;
    int e = static_cast<int>(row * kStep);
    int v = static_cast<int>((row + column) * kStep);
    int l = v <= 240 ? v : 480 - v;
    return HslToRgb(e, Saturation, l);
}

// A hovered cell is drawn larger by half a gap on every side.
void CenWuYanSeXuanZeChuangKouLei::DrawCell(int row, int column, bool hovered) {
    CellBox b = CellAt(row, column);
    int e = hovered ? Gap / 2 : 0;
    BackSurface.SetPen(0x999999);
    BackSurface.SetBrush(static_cast<uint32_t>(CellColour(row, column)));
    BackSurface.DrawRect(b.left - e, b.top - e, b.left + b.width + e, b.top + b.height + e);
}

// x = -1 asks for a full redraw; any other point is a hover update. Once a colour has been chosen,
// nothing is redrawn.
void CenWuYanSeXuanZeChuangKouLei::DrawColourGrid(int x, int y) {
    if (Result != -1) return;
    bool full = x == -1;
    IntToObjectMap& cache = ColourGridImageCache();
    if (full) {
        DrawnRow = DrawnColumn = -1;
        if (auto* cached = KindCast<BitmapObject>(cache.Get(CacheKey()))) {
            BackSurface.DrawBitmap(*cached, 0, 0);
            BackSurface.CopyToWindow(&GridSurface);
            return;
        }
        BackSurface.Clear(SystemFaceColorValue);
    }
    HoveredRow = HoveredColumn = -1;
    int oldRow = -1, oldColumn = -1;
    if (!full) {
        // Holding Ctrl freezes the hover, so the pointer can leave a cell without changing the
        // values.
        if (IsKeyDown(VK_CONTROL)) return;
        HitTestCell(x, y, HoveredRow, HoveredColumn);
        // Only a move to another cell redraws anything.
        if (HoveredRow == DrawnRow && HoveredColumn == DrawnColumn) return;
        oldRow = DrawnRow;
        oldColumn = DrawnColumn;
        DrawnRow = HoveredRow;
        DrawnColumn = HoveredColumn;
    }
    auto hoverCell = [&](int row, int column) {
        // Same formula as CellColour, so the hovered triple matches the cell's drawn colour.
        int e = static_cast<int>(row * (240.0 / 29.0));
        int v = static_cast<int>((row + column) * (240.0 / 29.0));
        HoveredTriple = IntArray{e, Saturation, v <= 240 ? v : 480 - v};
        // While pinned only HoveredTriple follows the pointer; the fields keep the current colour.
        if (!Pinned) {
            CurrentTriple = HoveredTriple;
            ShowColour(CurrentTriple, kFromTriple, GroupNone);
        }
    };
    if (full) {
        for (int i = 0; i < kCells; ++i)
            for (int k = 0; k < kCells; ++k) DrawCell(i, k, false);
    } else {
        if (oldRow >= 0) {
            CellBox b = CellAt(oldRow, oldColumn);
            int e = Gap / 2;
            // The old enlarged cell is first wiped with the face colour, then drawn at normal
            // size.
            BackSurface.SetPen(SystemFaceColorValue);
            BackSurface.SetBrush(SystemFaceColorValue);
            BackSurface.DrawRect(b.left - e, b.top - e, b.left + b.width + e, b.top + b.height + e);
            DrawCell(oldRow, oldColumn, false);
        }
        if (HoveredRow >= 0) {
            hoverCell(HoveredRow, HoveredColumn);
            DrawCell(HoveredRow, HoveredColumn, true);
        }
    }
    BackSurface.CopyToWindow(&GridSurface);
    // The first complete draw at a size fills the cache; later full redraws at that size copy the
    // bitmap instead of drawing 900 cells.
    if (!cache.Contains(CacheKey())) cache.Set(CacheKey(), new BitmapObject(BackSurface.GetImage()));
}

void CenWuYanSeXuanZeChuangKouLei::OnGridMouse(int x, int y) {
    // Ignored when no cell is under the pointer.
    if (DrawnRow < 0) return;
    // Pinned on another cell: pins that cell's values instead and stays pinned.
    if (Pinned && !(CurrentTriple == HoveredTriple)) {
        CurrentTriple = HoveredTriple;
        ShowColour(CurrentTriple, kFromTriple, GroupNone);
        return;
    }
    Pinned = Pinned ? 0 : 1;
    UpdateCurrentColour();
    if (!Pinned) {
        // On unpinning, forgetting the drawn cell forces the next draw to treat the pointer's cell
        // as new, so the fields follow it again.
        DrawnRow = -1;
        DrawColourGrid(x, y);
    }
}

void CenWuYanSeXuanZeChuangKouLei::OnSaturationChanged(int position) {
    // The bar's first report of its starting place is no change.
    if (CurrentTriple.Count() != 3 || 241 - position == Saturation) return;
    Saturation = 241 - position;
    CurrentTriple[1] = 241 - position;
    ShowColour(CurrentTriple, kFromTriple, GroupNone);
    UpdateCurrentColour();
    // The cached image for this size has the old saturation, so it is dropped and the full redraw
    // rebuilds it.
    ColourGridImageCache().Remove(CacheKey());
    DrawColourGrid(-1, -1);
}

// Streams only the fields listed by Fields() for this class.
void CenWuYanSeXuanZeChuangKouLei::Load(InputStream& in) { LoadFields(Fields(), in, *this); }

void CenWuYanSeXuanZeChuangKouLei::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }

// The base form's state is copied before this class's fields.
void CenWuYanSeXuanZeChuangKouLei::CopyFrom(const CenWuYanSeXuanZeChuangKouLei& o) {
    WinForm::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

// Identity: a picker equals only itself.
bool CenWuYanSeXuanZeChuangKouLei::SameAs(const CenWuYanSeXuanZeChuangKouLei& o) const { return this == &o; }
