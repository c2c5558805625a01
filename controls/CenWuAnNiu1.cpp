/*
 * Draws a button onto a hidden, buffered canvas control and copies the result onto the visible
 * surface control, whose mouse, key and focus events drive the state field and fire the owner's
 * events. State indexes the colour lists and the normal, hover, pressed and disabled bitmaps; 3
 * also blocks clicks. Hover is followed by hoverWatch_ and a 50 ms timer that maps the screen
 * cursor back into client coordinates from the point recorded at the last mouse event. Icons come
 * from SVG bytes rendered at the line height or at iconWidth x iconHeight, or from bitmap
 * resources, and a hover image can be made by brightening the normal one.
 */
#include "controls/CenWuAnNiu1.h"

#include "platform/os/DpiScale.h"
#include "controls/IconCache.h"
#include "controls/TextMetrics.h"
#include "controls/WindowHelpers.h"
#include "controls/ZengJiangWeiTuLei.h"
#include "platform/core/Arrays.h"
#include "platform/core/Streams.h"
#include "platform/os/Clock.h"
#include "platform/ui/AppInstance.h"
#include "platform/ui/InputState.h"

#include <algorithm>

CENWU_IMPLEMENT_CLASS(CenWuAnNiu1, u"CenWuMingLingJi_ChuangKouZuJian.CenWuAnNiu1")

namespace {

// Colour-list markers: kSameAsNormal borrows entry 0 of the same list, kOwnBackground takes
// backColour and kSystemFace the system face colour; ResolveColour applies them.
constexpr int32_t kSameAsNormal = -2;
constexpr int32_t kOwnBackground = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kSystemFace = -1;
constexpr int kHoverPollMs = 50;
// A release this soon after a press (with the focus) stands for the press the
// double-click message took the place of.
constexpr uint64_t kSecondPressMs = 500;
const char16_t kCanvasFont[] = u"微软雅黑, 11, 0, 0, 0, 0, 0";

constexpr uint32_t kMarkHoverColour = 0x6666FF;   // RGB 255, 102, 102
constexpr uint32_t kMarkNormalColour = 0xAD9EB1;  // RGB 177, 158, 173
constexpr uint32_t kMarkFillColour = 0xFFFFFF;

// The lines of a multi-line text: CR LF breaks, and a lone LF too.
TextArray SplitLines(const Text& text) {
    TextArray lines;
    // Splitting on CR LF first and then on LF turns "a\r\nb\nc" into three lines; a piece that
    // Split returns no parts for still adds one empty line, so blank lines keep their place.
    TextArray pieces = text.Split(u"\r\n");
    for (int i = 0; i < pieces.Count(); ++i) {
        TextArray sub = pieces[i].Split(u"\n");
        if (sub.Count() == 0) lines.Add(Text());
        for (int k = 0; k < sub.Count(); ++k) lines.Add(sub[k]);
    }
    return lines;
}

}  // namespace

CenWuAnNiu1::CenWuAnNiu1() {
    // These ids match the ones CreateComponents passes to CreateAt.
    canvas.SetId(101);
    hoverTimer.SetId(102);
    surface.SetId(103);
}

CenWuAnNiu1::~CenWuAnNiu1() {
    // The timer and the hover watch are stopped first, so no hover tick runs during destruction.
    hoverTimer.SetInterval(0);
    hoverWatch_.Stop();
}

// --- text, font, tool-tip ------------------------------------------------------

void CenWuAnNiu1::SetText(const Text& text) {
    canvas.SetText(text);
    // A bare LF decides it, and a CR LF break contains one too.
    multiLine = text.Contains(u"\n") ? 1 : 0;
    Redraw();
}

void CenWuAnNiu1::SetFontText(const Text& font) {
    // Before the window exists the font is only kept; OnCreated applies it through ApplyFontText.
    if (HasWindow()) ApplyFontText(font, 0, 0);
    else fontText = font;
}

void CenWuAnNiu1::ApplyFontText(const Text& font, int noRedraw, int forceIcons) {
    // An empty font keeps the current one but still remeasures the line height and may re-render
    // icons.
    if (!font.IsEmpty()) {
        canvas.SetFontText(font);
        fontText = font;
    }
    lineHeight = MeasureLineHeight(canvas, Text(), fontText);
    // Icons without their own size are rendered at lineHeight, so a font change re-renders them;
    // forceIcons re-renders even sized icons.
    if (iconWidth == 0 || iconHeight == 0 || forceIcons) RerenderIcons(1);
    if (!noRedraw) Redraw();
}

void CenWuAnNiu1::SetToolTip(const Text& text) {
    surface.SetToolTipText(text);
    toolTipText = text;
}

void CenWuAnNiu1::SetChecked(int value) {
    if (checked == value) return;
    checked = value;
    Redraw();
}

// --- icons -----------------------------------------------------------------------

void CenWuAnNiu1::SetIconSize(int n) {
    iconWidth = n;
    // A height set earlier is kept; otherwise the icon is square.
    if (iconHeight == 0) iconHeight = n;
    if (HasWindow()) RerenderIcons(0);
}

void CenWuAnNiu1::SetIconById(int id) {
    // The bytes stay in svgSources[0], so RerenderIcons can render the icon again at a new size.
    AppInstance::ReadResourceBytes(id, u"RCDATA", svgSources[0]);
    RenderSvgIcon(svgSources[0], normalBitmap, 1);
    NormalImageChanged();
    Redraw();
}

void CenWuAnNiu1::SetIconBitmap(int id) {
    normalBitmap = AppInstance::LoadBitmapResource(id);
    NormalImageChanged();
    Redraw();
}

void CenWuAnNiu1::RerenderIcons(int noRedraw) {
    BitmapObject* bitmaps[4] = {&normalBitmap, &hoverBitmap, &pressedBitmap, &disabledBitmap};
    for (int i = 0; i < 4; ++i) {
        if (!svgSources[i].IsEmpty()) RenderSvgIcon(svgSources[i], *bitmaps[i], 1);
    }
    // A new normal image drops a hover image that was made from the old one.
    if (!svgSources[0].IsEmpty()) NormalImageChanged();
    if (!noRedraw) Redraw();
}

void CenWuAnNiu1::RenderSvgIcon(ByteBlock& source, BitmapObject& bitmap, int noRedraw) {
    // Colour keying is switched off for rendered icons.
    transparentColour = 0;
    if (HasWindow()) {
        bool ownSize = iconWidth != 0 && iconHeight != 0;
        // With its own size the icon fills iconWidth x iconHeight; otherwise it is rendered in a
        // lineHeight square with the last flag set.
        ByteBlock image = ownSize
            ? GetCachedIconImage(0, source, iconWidth, iconHeight, IconFormatPng, false, iconColour)
            : GetCachedIconImage(0, source, lineHeight, lineHeight, IconFormatPng, true, iconColour);
        bitmap = AppInstance::PictureFromBytes(image);
        // A hover image rendered from its own source is not a derived one, so NormalImageChanged
        // will keep it.
        if (&bitmap == &hoverBitmap) hoverFromNormal_ = false;
    }
    if (!noRedraw) Redraw();
}

void CenWuAnNiu1::NormalImageChanged() {
    // Only a derived hover image is dropped; one the owner supplied survives a change of the
    // normal image.
    if (!hoverFromNormal_) return;
    hoverBitmap = BitmapObject();
    hoverFromNormal_ = false;
}

void CenWuAnNiu1::MakeHoverImage() {
    // Redraw calls this on every hover paint, so it works only once: never when brightness is 0, a
    // hover image already exists or there is no normal image.
    if (hoverBrightness == 0 || !hoverBitmap.IsEmpty() || normalBitmap.IsEmpty()) return;
    ZengJiangWeiTuLei bright;
    if (!bright.LoadFromImageBytes(PictureToBytes(normalBitmap))) return;
    bright.bitmap.AddBrightness(hoverBrightness);
    ByteBlock bytes;
    bright.bitmap.SaveToMemory(bytes);
    hoverBitmap = AppInstance::PictureFromBytes(bytes);
    // The image counts as derived only when the conversion gave a picture.
    hoverFromNormal_ = !hoverBitmap.IsEmpty();
}

// --- drawing ---------------------------------------------------------------------

uint32_t CenWuAnNiu1::ResolveColour(const int32_t* list, int v, int kind) const {
    // v is 0..3 here; with list[2] = kSameAsNormal and list[0] = kOwnBackground, the pressed state
    // uses backColour.
    int32_t c = list[v];
    if (c == kSameAsNormal) c = list[0];
    // When entry 0 defers too, fixed defaults serve face and text, and a border takes the text
    // colour of the same state.
    if (c == kSameAsNormal) {
        if (kind == 0) return 0xECECEC;
        if (kind == 1) return 0x000000;
        return ResolveColour(textColours, v, 1);
    }
    if (c == kOwnBackground) c = backColour;
    if (c == kSystemFace) return SystemFaceColorValue;
    return static_cast<uint32_t>(c);
}

void CenWuAnNiu1::Redraw() {
    if (!ready || !autoRedraw || !HasWindow()) return;
    // Owners write state directly; only the four states have colours.
    int v = std::clamp(static_cast<int>(state), 0, 3);
    // A checked toggle shows the pressed colours and image while it is normal or hovered.
    if (toggleStyle && checked && (v == 0 || v == 1)) v = 2;
    bool hover = state == 1;
    int cw = canvas.GetClientWidth();
    int ch = canvas.GetClientHeight();

    canvas.SetBackColor(ResolveColour(faceColours, v, 0));
    canvas.Clear();
    uint32_t textColour = ResolveColour(textColours, v, 1);
    canvas.SetTextColor(textColour);
    canvas.SetTextTransparent(true);

    // With a mark no icon is drawn and stretching does not apply.
    bool withMark = toggleStyle && markKind != 0;
    BitmapObject icon;
    int w = 0;
    if (!withMark) {
        if (v == 1) MakeHoverImage();
        const BitmapObject* byState[4] = {&normalBitmap, &hoverBitmap, &pressedBitmap, &disabledBitmap};
        icon = *byState[v];
        // A state without its own image falls back to the normal image.
        if (icon.GetSize().Width == 0) icon = normalBitmap;
        w = iconDrawWidth ? iconDrawWidth : icon.GetSize().Width;
        // Stretch mode fills the client area with the icon and draws no border, text or mark.
        if (stretchIcon) {
            if (!icon.IsEmpty()) {
                canvas.DrawBitmap(icon, 0, 0, cw, ch, transparentColour ? BitmapColorKey : BitmapCopy,
                                  static_cast<uint32_t>(transparentColour));
            }
            canvas.CopyToWindow(&surface);
            return;
        }
    }

    canvas.SetPen(ResolveColour(borderColours, v, 2));
    canvas.SetHollowBrush();
    canvas.DrawRect(0, 0, GetClientWidth(), GetClientHeight());

    Text text = canvas.GetText();
    Text font = fontText;
    TextArray lines;
    IntArray widths, heights;
    int tw = 0, th = 0;
    if (multiLine) {
        lines = SplitLines(text);
        tw = MeasureTextBlock(canvas, fontText, lines, widths, heights, th);
    } else if (!text.IsEmpty()) {
        tw = MeasureLineWidth(canvas, text, font);
        th = MeasureLineHeight(canvas, text, fontText);
    }

    // k is the width kept for the leading item: the icon width, or for marks a square of the
    // client height less the gap (kind 1) or of the text height, lineHeight when there is no text
    // (kind 2).
    int k = w;
    if (toggleStyle && markKind == 1) k = ch - ScaleByDpi(iconGap);
    else if (toggleStyle && markKind == 2) k = th ? th : lineHeight;

    int x = ScaleByDpi(leftMargin);
    if (k != 0) {
        if (centreContent) {
            int gap = tw ? ScaleByDpi(iconGap) : 0;
            // Icon, gap and text are centred as one block that never starts left of the margin: cw
            // 200, gap 4, tw 80 and k 16 give x = 50.
            x = std::max((cw - gap - tw - k) / 2, ScaleByDpi(leftMargin));
        }
        if (withMark) {
            DrawCheckMark(x, (ch - k) / 2, k, checked != 0, hover);
        } else if (!icon.IsEmpty()) {
            int h = iconDrawHeight ? iconDrawHeight : icon.GetSize().Height;
            canvas.DrawBitmap(icon, x, (ch - h) / 2, iconDrawWidth, iconDrawHeight,
                              transparentColour ? BitmapColorKey : BitmapCopy,
                              static_cast<uint32_t>(transparentColour));
        }
    }

    if (tw != 0) {
        int tx;
        // Text follows the leading item after the gap; without one it is centred or starts at the
        // margin.
        if (k != 0) tx = x + k + ScaleByDpi(iconGap);
        else if (centreContent) tx = std::max((cw - tw) / 2, ScaleByDpi(leftMargin));
        else tx = ScaleByDpi(leftMargin);
        int ty = (ch - th) / 2;
        if (!multiLine) {
            canvas.DrawText(tx, ty, text);
        } else {
            // Spacing between lines grows with the DPI factor and is at least 1 pixel.
            int spacing = std::max(1, TruncateToIntRange(ControlDpiFactor()));
            for (int i = 0; i < lines.Count(); ++i) {
                // centreLines centres each line within the widest one.
                int d = centreLines ? (tw - widths.Get(i)) / 2 : 0;
                canvas.DrawText(tx + d, ty, lines[i]);
                ty += heights.Get(i) + spacing;
            }
        }
    }
    canvas.CopyToWindow(&surface);
}

void CenWuAnNiu1::DrawCheckMark(int x, int y, int size, bool isChecked, bool hover) {
    markPrepared = 1;
    // Twice the DPI factor, truncated: 2 pixels at factor 1, 3 at factor 1.5.
    int inset = TruncateToIntRange(ControlDpiFactor() * 2);
    uint32_t outline = hover ? kMarkHoverColour : kMarkNormalColour;
    canvas.SetBrush(kMarkFillColour);
    canvas.SetPen(outline);
    if (!antiAliasedMark) {
        canvas.DrawRect(x, y, x + size, y + size);
        if (isChecked) {
            // With the face colour as pen, the inner square leaves a face-coloured ring between
            // the outline and the fill.
            canvas.SetPen(canvas.GetBackColor());
            canvas.SetBrush(kMarkHoverColour);
            canvas.DrawRect(x + inset, y + inset, x + size - inset, y + size - inset);
        }
        return;
    }
    // The circle goes straight onto the canvas at its place, so the face
    // around it stays and a mark of any size is whole.
    canvas.SetAntiAlias(true);
    canvas.DrawEllipse(x, y, x + size, y + size);
    if (isChecked) {
        // The round mark's dot sits one scaled pixel further in than the square mark's fill.
        int e = inset + ScaleByDpi(1);
        canvas.SetNullPen();
        canvas.SetBrush(kMarkHoverColour);
        canvas.DrawEllipse(x + e, y + e, x + size - e, y + size - e);
    }
    canvas.SetAntiAlias(false);
}

// --- input -------------------------------------------------------------------------

void CenWuAnNiu1::OnPress() {
    // The press time lets a quick release with no press recorded stand for the press a
    // double-click took.
    lastPressTime = static_cast<int64_t>(GetTickCount64());
    pressed = 1;
    if (state != 3) state = 2;
    Liveness::Token alive = GetLivenessToken();
    if (state != 3) {
        // The flag flips before CheckedChanging fires, so handlers see the new value; a handler
        // returning 1 vetoes it and the flag flips back.
        checked = checked ? 0 : 1;
        if (CheckedChanging.Fire(this) == 1) {
            // A handler may destroy the button; the token tells whether members can still be
            // touched.
            if (!*alive) return;
            checked = checked ? 0 : 1;
            state = 0;
            Redraw();
            return;
        }
        if (!*alive) return;
    }
    Redraw();
    // Click fires last, after the redraw, so nothing here touches the button once its handler has
    // run.
    if (state != 3) Click.Fire(this);
}

void CenWuAnNiu1::OnMouseUpNoClick() {
    // pressed is 0 here only when the double-click handler took the second press, e.g. the second
    // click of a pair released within 500 ms while focused.
    if (!pressed && GetTickCount64() - static_cast<uint64_t>(lastPressTime) < kSecondPressMs && hasFocus) {
        Liveness::Token alive = GetLivenessToken();
        OnPress();
        if (!*alive) return;
    }
    pressed = 0;
    if (state != 3) state = 1;
    Redraw();
}

void CenWuAnNiu1::OnDoubleClick() {
    if (state != 3) DoubleClick.Fire(this);
}

// The right-button press: the same pressed look, but no toggle, no CheckedChanging and no Click.
void CenWuAnNiu1::OnMouseDown() {
    lastPressTime = static_cast<int64_t>(GetTickCount64());
    pressed = 1;
    if (state != 3) state = 2;
    Redraw();
}

void CenWuAnNiu1::OnMouseUp() {
    if (!pressed && GetTickCount64() - static_cast<uint64_t>(lastPressTime) < kSecondPressMs && hasFocus) {
        OnMouseDown();
    }
    pressed = 0;
    if (state != 3) state = 1;
    Redraw();
    // RightClick fires on the release, after the redraw.
    if (state != 3) RightClick.Fire(this);
}

void CenWuAnNiu1::FollowPointer(int x, int y) {
    // The timer is armed only when stopped, so a running poll keeps its reference point.
    if (!hoverWatch_.Following()) hoverWatch_.Follow(*this);
    if (hoverTimer.GetInterval() != 0) return;
    mouseX = x;
    mouseY = y;
    // The client point and the screen cursor are recorded together so later screen moves can be
    // mapped into client coordinates with no mouse event.
    PointInfo cursor = GetCursorPos();
    cursorX = cursor.X;
    cursorY = cursor.Y;
    hoverTimer.SetInterval(kHoverPollMs);
}

void CenWuAnNiu1::OnMouseMove(int x, int y, int keys) {
    FollowPointer(x, y);
    // Only the normal state turns into hover; a pressed or disabled look stays.
    if (state == 0) {
        state = 1;
        Redraw();
    }
    EventArgs args;
    args.Arg1 = x;
    args.Arg2 = y;
    args.Arg3 = keys;
    MouseMoved.Fire(this, args);
}

void CenWuAnNiu1::OnKeyDown(ObjectBase* source, int key, int flags) {
    // Only the surface's keys are passed on.
    if (source != &surface) return;
    EventArgs args;
    args.Arg1 = key;
    args.Arg2 = flags;
    KeyPressed.Fire(this, args);
}

void CenWuAnNiu1::OnFocusGained(ObjectBase* source) {
    if (source == &surface) hasFocus = 1;
}

void CenWuAnNiu1::OnFocusLost(ObjectBase* source) {
    if (source == &surface) hasFocus = 0;
}

void CenWuAnNiu1::OnHoverTimer() { LookAtPointer(); }

void CenWuAnNiu1::LookAtPointer() {
    PointInfo cursor = GetCursorPos();
    // The client point moves by the cursor's offset since the last record: mouse (10, 5) recorded
    // at screen (300, 200), cursor now at (330, 200) gives (40, 5).
    int rx = mouseX + cursor.X - cursorX;
    int ry = mouseY + cursor.Y - cursorY;
    if (rx >= 0 && rx < canvas.GetClientWidth() && ry >= 0 && ry < canvas.GetClientHeight()) {
        // At rest the poll sleeps until the next move or leave event. A held
        // mouse button keeps it going: a drag out reaches the window only at
        // the release, and the pressed look must end before that.
        const bool held = IsKeyDown(VK_LBUTTON) || IsKeyDown(VK_RBUTTON);
        if (!held && cursor.X == cursorX && cursor.Y == cursorY) {
            hoverTimer.SetInterval(0);
            return;
        }
        mouseX = rx;
        mouseY = ry;
        cursorX = cursor.X;
        cursorY = cursor.Y;
        // A call from a leave or release event may find the timer stopped; it is restarted while
        // the pointer moves inside.
        if (hoverTimer.GetInterval() == 0) hoverTimer.SetInterval(kHoverPollMs);
        return;
    }
    // Outside the client area the hover ends.
    EndHover();
}

void CenWuAnNiu1::LookAfterRelease(int x, int y) {
    // The release puts the hover look back, but the press may have ended the
    // hover meanwhile (its click opened a box over the button, and a quick
    // release came inside the box's wait): follow the pointer again from the
    // release, so the look goes once it is off the button.
    if (state != 1) return;
    FollowPointer(x, y);
    LookAtPointer();
}

void CenWuAnNiu1::EndHover() {
    // EndHover also stops the watch; EndLook alone only drops the look and the timer.
    hoverWatch_.Stop();
    EndLook();
}

void CenWuAnNiu1::EndLook() {
    hoverTimer.SetInterval(0);
    if (state != 3) {
        state = 0;
        Redraw();
    }
}

void CenWuAnNiu1::LookBack(int x, int y) {
    // Brings back the hover look from the normal state only, recording the pointer as
    // FollowPointer does but without arming the timer.
    if (state != 0) return;
    mouseX = x;
    mouseY = y;
    const PointInfo cursor = GetCursorPos();
    cursorX = cursor.X;
    cursorY = cursor.Y;
    hoverWatch_.Follow(*this);
    state = 1;
    Redraw();
}

// --- life cycle ----------------------------------------------------------------------

void CenWuAnNiu1::OnCreated() {
    // Applies the font kept before the window existed and forces icons to render now that
    // HasWindow holds; no redraw, as ready is not yet set.
    ApplyFontText(fontText, 1, 1);
    if (!notFocusable) surface.SetTabStop(true);
}

void CenWuAnNiu1::OnChildResize(int clientWidth, int clientHeight) {
    // A zero size is skipped, so the canvas and surface keep their last size.
    if (clientWidth == 0 || clientHeight == 0) return;
    canvas.Move(0, 0, clientWidth, clientHeight);
    surface.Move(0, 0, clientWidth, clientHeight);
    Redraw();
}

void CenWuAnNiu1::OnShown() {
    // Redraw does nothing until this first show sets ready.
    if (ready) return;
    ready = 1;
    Redraw();
}

void CenWuAnNiu1::CreateComponents() {
    surface.SetToolTipTextColor(0x008000);
    SetToolTipMargin();
    canvas.SetBufferMode(1);
    canvas.SetVisible(false);
    canvas.SetFontText(kCanvasFont);
    // At least 1 x 1, so the children can be created before the host has a size.
    int w = std::max(GetClientWidth(), 1), h = std::max(GetClientHeight(), 1);
    canvas.CreateAt(this, 0, 0, w, h, 101);
    hoverTimer.CreateAt(this, 0, 0, 0, 0, 102);
    surface.SetBufferMode(1);
    surface.CreateAt(this, 0, 0, w, h, 103);
}

void CenWuAnNiu1::BindEvents() {
    Liveness::Token owner = ownerRef.GetToken();
    // Each bound handler is wrapped to return 0 after its body runs.
    auto bind = [owner](EventConnection& ev, auto body) {
        ev.Bind([body](ObjectBase* sender, intptr_t, EventArgs& a) {
            body(sender, a);
            return 0;
        }, 0, owner);
    };
    bind(Created, [this](ObjectBase*, EventArgs&) { OnCreated(); });
    bind(Resized, [this](ObjectBase*, EventArgs& a) {
        OnChildResize(static_cast<int>(a.Arg1), static_cast<int>(a.Arg2));
    });
    bind(Shown, [this](ObjectBase*, EventArgs&) { OnShown(); });
    // The same handlers go on both the canvas and the surface.
    for (PainterControl* p : {&canvas, &surface}) {
        bind(p->LeftButtonDown, [this](ObjectBase*, EventArgs& a) {
            // Recording the pointer at the press lets the hover poll follow a drag out while the
            // button is held.
            FollowPointer(static_cast<int>(a.Arg1), static_cast<int>(a.Arg2));
            OnPress();
        });
        bind(p->LeftButtonUp, [this](ObjectBase*, EventArgs& a) {
            Liveness::Token alive = GetLivenessToken();
            OnMouseUpNoClick();
            // The release may have fired Click through OnPress, whose handler can destroy the
            // button; LookAfterRelease runs only if it still lives.
            if (*alive) LookAfterRelease(static_cast<int>(a.Arg1), static_cast<int>(a.Arg2));
        });
        bind(p->LeftDoubleClick, [this](ObjectBase*, EventArgs&) { OnDoubleClick(); });
        bind(p->RightButtonDown, [this](ObjectBase*, EventArgs& a) {
            FollowPointer(static_cast<int>(a.Arg1), static_cast<int>(a.Arg2));
            OnMouseDown();
        });
        bind(p->RightButtonUp, [this](ObjectBase*, EventArgs& a) {
            Liveness::Token alive = GetLivenessToken();
            OnMouseUp();
            if (*alive) LookAfterRelease(static_cast<int>(a.Arg1), static_cast<int>(a.Arg2));
        });
        bind(p->MouseMove, [this](ObjectBase*, EventArgs& a) {
            OnMouseMove(static_cast<int>(a.Arg1), static_cast<int>(a.Arg2), static_cast<int>(a.Arg3));
        });
        bind(p->MouseLeave, [this](ObjectBase*, EventArgs&) {
            // A leave in hover or pressed state is checked against the cursor; the look ends only
            // if the pointer is outside the client area.
            if (state == 1 || state == 2) LookAtPointer();
        });
        bind(p->KeyDown, [this](ObjectBase* s, EventArgs& a) {
            OnKeyDown(s, static_cast<int>(a.Arg1), static_cast<int>(a.Arg2));
        });
        bind(p->FocusGained, [this](ObjectBase* s, EventArgs&) { OnFocusGained(s); });
        bind(p->FocusLost, [this](ObjectBase* s, EventArgs&) { OnFocusLost(s); });
    }
    bind(hoverTimer.Tick, [this](ObjectBase*, EventArgs&) { OnHoverTimer(); });
    AttachListener();
}

// --- class support and stream ----------------------------------------------------------

void CenWuAnNiu1::CopyFrom(const CenWuAnNiu1& o) {
    ComponentHost::CopyFrom(o);
    // Fields() lists the fields copied here and also the ones Save and Load write and read, so all
    // three stay in step.
    CopyFields(Fields(), *this, o);
}

bool CenWuAnNiu1::SameAs(const CenWuAnNiu1& o) const {
    if (this != &o) return false;
    return ComponentHost::SameAs(o);
}

void CenWuAnNiu1::Save(OutputStream& out) const {
    ComponentHost::Save(out);
    SaveFields(Fields(), out, *this);
}

void CenWuAnNiu1::Load(InputStream& in) {
    // A stream already in a failed state leaves the button unchanged.
    if (!in.Good()) return;
    ComponentHost::Load(in);
    LoadFields(Fields(), in, *this);
}
