/*
 * Draws a heading label: a coloured bar, optional top and bottom lines, the caption and an
 * optional guide line. Each layout is painted into the hidden, buffered DrawingSurface and then
 * copied in one step onto the visible DisplaySurface, which carries the tool-tip. The created
 * event applies FontText and measures LineHeight, resizes stretch both surfaces over the control,
 * and nothing is drawn before the first shown event. A left press on either surface raises
 * Pressed, and a move over the display surface raises MouseMoved. The setters store their value
 * and lay out again.
 */
#include "controls/CenWuBiaoQian.h"

#include "platform/os/DpiScale.h"
#include "controls/TextMetrics.h"
#include "platform/core/Streams.h"

#include <algorithm>
#include <utility>

CENWU_IMPLEMENT_CLASS(CenWuBiaoQian, u"CenWuMingLingJi_ChuangKouZuJian.CenWuBiaoQian")

namespace {
// Font of the drawing surface at creation; OnCreated replaces it with FontText when that is
// non-empty.
const char16_t kCreationFont[] = u"微软雅黑, 11, 0, 0, 0, 0, 0";
// A dotted pen: three pixels drawn, three left out.
constexpr int kDotRun = 3;
}  // namespace

int CenWuBiaoQian::DesignWidth() const { return ScaleByDpiRounded(468); }
int CenWuBiaoQian::DesignHeight() const { return ScaleByDpiRounded(306); }

// These positions and sizes only last until the first resize, which moves both surfaces to fill
// the control.
void CenWuBiaoQian::CreateComponents() {
    SetToolTipMargin();
    DrawingSurface.SetBufferMode(1);
    DrawingSurface.SetVisible(false);
    DrawingSurface.SetFontText(kCreationFont);
    DrawingSurface.CreateAt(this, 0, 0, ScaleByDpiRounded(120), ScaleByDpiRounded(100), 101);
    DisplaySurface.SetBufferMode(1);
    DisplaySurface.SetToolTipTextColor(0x008000);
    DisplaySurface.SetToolTipText(ToolTip);
    DisplaySurface.CreateAt(this, ScaleByDpiRounded(346), ScaleByDpiRounded(197), ScaleByDpiRounded(120),
                            ScaleByDpiRounded(100), 102);
}

void CenWuBiaoQian::BindEvents() {
    // Every binding carries this owner token, so handlers are tied to this label's lifetime.
    Liveness::Token owner = GetLivenessToken();
    Created.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return OnCreated(); }, 0, owner);
    Resized.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
        return OnSizeChanged(static_cast<int>(a.Arg1), static_cast<int>(a.Arg2));
    }, 0, owner);
    ComponentHost::Shown.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return OnShown(); }, 0, owner);
    // Both surfaces get the same handlers; the handlers themselves sort out which source counts.
    for (PainterControl* surface : {&DrawingSurface, &DisplaySurface}) {
        surface->LeftButtonDown.Bind([this](ObjectBase* s, intptr_t, EventArgs& a) {
            return OnSurfaceLeftButtonDown(s, static_cast<int>(a.Arg1), static_cast<int>(a.Arg2));
        }, 0, owner);
        surface->MouseMove.Bind([this](ObjectBase* s, intptr_t, EventArgs& a) {
            return OnSurfaceMouseMove(s, static_cast<int>(a.Arg1), static_cast<int>(a.Arg2),
                                      static_cast<int>(a.Arg3));
        }, 0, owner);
    }
}

void CenWuBiaoQian::MeasureLineHeightNow() {
    LineHeight = MeasureLineHeight(DrawingSurface, Text(), FontText);
}

int CenWuBiaoQian::OnCreated() {
    if (!FontText.IsEmpty()) DrawingSurface.SetFontText(FontText);
    MeasureLineHeightNow();
    return 0;
}

int CenWuBiaoQian::OnSizeChanged(int w, int h) {
    // A zero width or height leaves both surfaces and the drawing as they were.
    if (w == 0 || h == 0) return 0;
    DrawingSurface.Move(0, 0, w, h);
    DisplaySurface.Move(0, 0, w, h);
    Relayout();
    return 0;
}

int CenWuBiaoQian::OnShown() {
    // Only the first shown event lays out; later ones return at once.
    if (Shown != 0) return 0;
    Shown = 1;
    Relayout();
    return 0;
}

int CenWuBiaoQian::OnSurfaceLeftButtonDown(ObjectBase* source, int x, int y) {
    if (source != &DrawingSurface && source != &DisplaySurface) return 0;
    FireMouse(Pressed, x, y, 0);  // the key flags are not passed on
    return 0;
}

int CenWuBiaoQian::OnSurfaceMouseMove(ObjectBase* source, int x, int y, int flags) {
    // Moves over the hidden drawing surface are bound but never reported.
    if (source != &DisplaySurface) return 0;
    FireMouse(MouseMoved, x, y, flags);
    return 0;
}

void CenWuBiaoQian::SetCaption(const Text& text) {
    Caption = text;
    Relayout();
}

void CenWuBiaoQian::SetFontText(const Text& text) {
    FontText = text;
    // Without a window, OnCreated applies the font and measures the line height later.
    if (HasWindow()) {
        DrawingSurface.SetFontText(FontText);
        MeasureLineHeightNow();
    }
    Relayout();
}

void CenWuBiaoQian::SetToolTip(const Text& text) {
    ToolTip = text;
    DisplaySurface.SetToolTipText(text);
}

void CenWuBiaoQian::BindPressEvent(EventConnection::Handler handler, Liveness::Token owner) {
    // A null owner unbinds. The same owner with a bound event keeps its old handler even if a
    // different one is passed.
    if (!owner) {
        Pressed.Unbind();
    } else if (owner != pressOwner_ || !Pressed.IsBound()) {
        Pressed.Bind(std::move(handler), 0, owner);
    }
    pressOwner_ = owner;
    AttachListener();
}

void CenWuBiaoQian::Relayout() {
    // Needs the first shown event and a window; otherwise the next setter or resize draws.
    if (Shown == 0 || !HasWindow()) return;
    PainterControl& s = DrawingSurface;
    const int h = LineHeight;
    const int width = s.GetClientWidth();
    const int height = s.GetClientHeight();
    const int fifth = TruncateToIntRange(0.2 * h);
    s.Clear();
    // For LineHeight 20, fifth = 4 and barHeight = 20 + 6 = 26.
    const int barHeight = TruncateToIntRange(h + static_cast<double>(TruncateToIntRange(0.3 * h)));
    const uint32_t bar = static_cast<uint32_t>(BarColor);
    s.SetPen(bar);
    s.SetBrush(bar);
    // BarWidth 1 or more is used as is, -1 hides the bar (w 0), and any other value gives a bar
    // one fifth of the line height wide.
    const int w = BarWidth >= 1 ? BarWidth : BarWidth == -1 ? 0 : fifth;
    if (BarWidth != -1) s.DrawRect(0, 0, w, barHeight);
    // LineStyle 0 draws the bottom line, 1 the top line and 2 both.
    if (LineStyle == 0 || LineStyle == 2) s.DrawLine(0, barHeight, width, barHeight);
    if (LineStyle == 1 || LineStyle == 2) {
        int x2 = width;
        if (TopLineToText != 0) {
            Text font = FontText;
            // The top line stops just past the caption, e.g. caption 80 px wide, w 4, fifth 4
            // gives x2 = 88.
            x2 = TruncateToIntRange(static_cast<double>(MeasureLineWidth(s, Caption, font)) + w + fifth);
        }
        s.DrawLine(0, 0, x2, 0);
    }
    s.SetTextColor(TextColor == -2 ? bar : static_cast<uint32_t>(TextColor));
    const int textX = TruncateToIntRange(static_cast<double>(w) + fifth);
    s.DrawTextInRect(Caption, RectInfo{textX, fifth, width, height},
                     DT_LEFT | DT_NOCLIP | DT_NOPREFIX);
    if (GuideLine >= 0) {
        s.SetPen(GuideColor == -2 ? bar : static_cast<uint32_t>(GuideColor));
        if (GuideLine == 0) {
            const int x = w / 2;
            // The dots start 30% of barHeight below the bar: 26 + 7 = 33, so the dashes are 33–36,
            // 39–42 and so on, clipped at the height.
            const int top = TruncateToIntRange(barHeight + static_cast<double>(TruncateToIntRange(0.3 * barHeight)));
            for (int y = top; y < height; y += 2 * kDotRun) s.DrawLine(x, y, x, std::min(y + kDotRun, height));
        } else {
            // Any positive GuideLine draws a solid line down the right edge instead.
            s.DrawLine(width - 1, barHeight, width - 1, height);
        }
    }
    s.CopyToWindow(&DisplaySurface);
}

void CenWuBiaoQian::CopyFields(const CenWuBiaoQian& o) {
    // Copying onto itself is skipped.
    if (&o == this) return;
    ComponentHost::CopyFrom(o);
    ::CopyFields(Fields(), *this, o);
}

void CenWuBiaoQian::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }

void CenWuBiaoQian::Load(InputStream& in) { LoadFields(Fields(), in, *this); }
