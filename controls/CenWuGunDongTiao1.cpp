/*
 * Draws and drives the scroll bar: every change to Position ends in Paint, which queues a request,
 * and PaintNow, which redraws the boxes, thumb and grip on the hidden surface, copies the image to
 * the visible one and raises PositionChanged. Presses on either surface, the wheel and the 30 ms
 * hold timer update Position and request a paint; Held, Dragging, PressCoordinate and
 * PressPosition link a thumb press to the timer ticks that follow it. A PositionChanged or
 * DragEnded handler may destroy the bar, so each path that paints or fires checks the liveness
 * token before touching the bar again.
 */
#include "controls/CenWuGunDongTiao1.h"

#include "platform/os/DpiScale.h"
#include "controls/WindowHelpers.h"
#include "platform/core/Streams.h"
#include "platform/ui/InputState.h"

#include <cmath>
#include <cstdlib>
#include <limits>

CENWU_IMPLEMENT_CLASS(CenWuGunDongTiao1, u"CenWuMingLingJi_ChuangKouZuJian.CenWuGunDongTiao1")

namespace {

constexpr int kHoldTickMs = 30;
constexpr uint32_t kTrackColor = 0xECECEC;
constexpr uint32_t kFillColor = 0xEEF5FF;
constexpr uint32_t kFrameColor = 0xB99D7F;
constexpr uint32_t kHighlightColor = 0x8050FF;
const char16_t kToolTip[] = u"单击空白处可以定位该位置，右击方框可以定位到开头或末尾";

// Clamps a 64-bit result into int32, so a wheel delta or step far outside the range yields the
// int32 limit instead of wrapping; Paint later clamps the position to 1..Maximum.
int32_t Saturate(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// An exact quotient stays; any other takes the integer part of quotient + 1.
int CeilQuotient(double q) {
    return TruncateToIntRange(q == std::trunc(q) ? q : std::trunc(q + 1));
}

}  // namespace

CenWuGunDongTiao1::CenWuGunDongTiao1() = default;

// An interval of 0 stops the hold timer, the same call OnHoldTimerTick makes when the button is
// released.
CenWuGunDongTiao1::~CenWuGunDongTiao1() { HoldTimer.SetInterval(0); }

int CenWuGunDongTiao1::DesignWidth() const { return ScaleByDpiRounded(500); }
int CenWuGunDongTiao1::DesignHeight() const { return ScaleByDpiRounded(350); }

void CenWuGunDongTiao1::CreateComponents() {
    SetToolTipMargin();
    DrawingSurface.SetBufferMode(1);
    DrawingSurface.SetVisible(false);
    DrawingSurface.SetToolTipText(kToolTip);
    DrawingSurface.SetToolTipTextColor(0x008000);
    // These design-time places and sizes are replaced on resize, when OnResize moves both surfaces
    // over the whole client area.
    DrawingSurface.CreateAt(this, ScaleByDpiRounded(104), ScaleByDpiRounded(144), ScaleByDpiRounded(120),
                            ScaleByDpiRounded(100), 101);
    HoldTimer.CreateAt(this, ScaleByDpiRounded(288), ScaleByDpiRounded(136), ScaleByDpiRounded(26),
                       ScaleByDpiRounded(26), 102);
    DisplaySurface.SetBufferMode(1);
    DisplaySurface.SetToolTipText(kToolTip);
    DisplaySurface.SetToolTipTextColor(0x008000);
    DisplaySurface.CreateAt(this, ScaleByDpiRounded(4), ScaleByDpiRounded(4), ScaleByDpiRounded(120),
                            ScaleByDpiRounded(100), 103);
}

void CenWuGunDongTiao1::BindEvents() {
    Liveness::Token owner = GetLivenessToken();
    Resized.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
        return OnResize(static_cast<int>(a.Arg1), static_cast<int>(a.Arg2));
    }, 0, owner);
    for (PainterControl* surface : {&DrawingSurface, &DisplaySurface}) {
        surface->LeftButtonDown.Bind([this](ObjectBase* s, intptr_t, EventArgs& a) {
            return ForwardLeftButtonDown(s, static_cast<int>(a.Arg1), static_cast<int>(a.Arg2),
                                         static_cast<int>(a.Arg3));
        }, 0, owner);
        // A release on a surface is re-raised as the bar's own LeftButtonUp; nothing is repainted
        // there.
        surface->LeftButtonUp.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
            return RaisePositionChanged(static_cast<int>(a.Arg1), static_cast<int>(a.Arg2),
                                        static_cast<int>(a.Arg3));
        }, 0, owner);
        surface->RightButtonDown.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
            return OnTrackClick(static_cast<int>(a.Arg1), static_cast<int>(a.Arg2));
        }, 0, owner);
        surface->RightButtonUp.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return OnRightButtonUp(); }, 0,
                                    owner);
        surface->MouseWheel.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
            return OnWheel(Saturate(a.Arg1));
        }, 0, owner);
    }
    HoldTimer.Tick.Bind([this](ObjectBase* s, intptr_t, EventArgs&) { return ForwardHoldTimerTick(s); }, 0, owner);
}

void CenWuGunDongTiao1::UpdateTrackMetrics() {
    if (Orientation == 1) {
        Length = DrawingSurface.GetClientHeight();
        Thickness = DrawingSurface.GetClientWidth();
    } else {
        Length = DrawingSurface.GetClientWidth();
        Thickness = DrawingSurface.GetClientHeight();
    }
}

int CenWuGunDongTiao1::OnResize(int w, int h) {
    // A zero width or height leaves the surfaces, Length and Thickness as they were.
    if (w == 0 || h == 0) return 0;
    DrawingSurface.Move(0, 0, w, h);
    DisplaySurface.Move(0, 0, w, h);
    UpdateTrackMetrics();
    Paint(0, 0, 0);
    return 0;
}

void CenWuGunDongTiao1::SetPosition(int position) {
    {
        // Only the write is under ComponentLock; the paint, which may fire PositionChanged, runs
        // after the lock is released.
        MutexLocker lock(ComponentLock);
        Position = position;
    }
    Paint(0, 0, 0);
}

void CenWuGunDongTiao1::Paint(int highlight, int pressed, int now) {
    if (PaintingEnabled == 0) return;
    if (now != 0) {
        PaintNow(highlight, pressed);
        return;
    }
    Liveness::Token alive = GetLivenessToken();
    // Every request is appended first, even while a drain runs, so a paint asked for from inside a
    // PositionChanged handler is not lost.
    PaintQueue.push_back(PaintRequest{highlight, pressed});
    if (QueueBusy != 0) return;  // the drain that is running paints it
    const Mutex paintLock = PaintLock;  // outlives the bar if a handler destroys it
    while (!PaintQueue.empty()) {
        MutexLocker lock(paintLock);
        QueueBusy = 1;
        const PaintRequest first = PaintQueue.front();
        // Later copies of the front request are dropped, since one paint covers them all; index 0
        // is never erased here, so with a single request the loop body does not run.
        for (size_t i = PaintQueue.size() - 1; i >= 1; --i)
            if (PaintQueue[i] == first) PaintQueue.erase(PaintQueue.begin() + static_cast<std::ptrdiff_t>(i));
        PaintNow(first.highlight, first.pressed);
        if (!*alive) return;  // a PositionChanged handler destroyed the bar
        // The front is removed only after PaintNow, so a nested Paint arriving meanwhile finds
        // QueueBusy set, only appends, and is drained by a later turn of this loop.
        PaintQueue.erase(PaintQueue.begin());
        QueueBusy = 0;
    }
}

void CenWuGunDongTiao1::DrawAxisRect(int a0, int c0, int a1, int c1) {
    if (Orientation == 1) DrawingSurface.DrawRect(c0, a0, c1, a1);
    else DrawingSurface.DrawRect(a0, c0, a1, c1);
}

void CenWuGunDongTiao1::PaintNow(int h, int k) {
    if (PaintingEnabled == 0) return;
    PainterControl& s = DrawingSurface;
    if (s.GetBackColor() != kTrackColor) s.SetBackColor(kTrackColor);
    s.Clear();
    if (s.GetBrushColor() != kFillColor) s.SetBrush(kFillColor);
    const int t = Thickness;

    // End boxes: the start box, then the end box.
    for (int box : {PartStartBox, PartEndBox}) {
        // The end box starts t pixels before the end: Length 300 and Thickness 20 put it at
        // 280..300.
        const int off = box == PartStartBox ? 0 : Length - t;
        s.SetPen(h == box ? kHighlightColor : kFrameColor);
        DrawAxisRect(off, 0, off + t, t);
        auto inset = [&](int d) { DrawAxisRect(off + d, d, off + t - d, t - d); };
        // A pressed box draws three nested frames (for t = 20 at insets 2, 5 and about 7); any
        // other box draws one, at about 3.
        if (h == box && k != 0) {
            inset(t / 8);
            inset(t / 4);
            inset(TruncateToIntRange(t / 2.66));
        } else {
            inset(TruncateToIntRange(t / 5.33));
        }
    }

    // Thumb length and the pixels per position.
    const int64_t inner = static_cast<int64_t>(Length) - 2 * static_cast<int64_t>(t) - 2;
    // With more items than positions the thumb covers the visible share: 50 items and Maximum 10
    // give 258 / 50 * 40, about 206. Otherwise each position takes PixelsPerPosition scaled
    // pixels: Maximum 100 at 5 pixels and a factor of 1 gives 258 - 500, so the floor below sets
    // the thumb to Thickness.
    if (ItemCount > Maximum && ItemCount > 0) {
        ThumbLength = TruncateToIntRange(static_cast<double>(inner) / ItemCount *
                                         (static_cast<double>(ItemCount) - Maximum));
    } else {
        const int64_t perPosition = TruncateToIntRange(PixelsPerPosition * ControlDpiFactor());
        ThumbLength = Saturate(inner - static_cast<int64_t>(Maximum) * perPosition);
    }
    if (ThumbLength < t) ThumbLength = t;
    // A track with no room left for the thumb, or a single position, moves
    // nothing: a step of 0 tells the press and drag handling so.
    const double room = static_cast<double>(inner) - ThumbLength;
    // The room the thumb leaves is spread over Maximum - 1 gaps: 258 - 20 = 238 over 99 gives
    // about 2.404 pixels per position.
    Step = (Maximum > 1 && room > 0) ? room / (static_cast<double>(Maximum) - 1) : 0;

    if (Position < 1) Position = 1;
    if (Position > Maximum) Position = Maximum;

    s.SetPen(h == PartThumb ? kHighlightColor : kFrameColor);
    // Position 1 puts the thumb at t + 1, just past the start box; Position 100 with the numbers
    // above gives round(99 * 2.404) = 238, so the thumb spans 259..279, ending right before the
    // end box at 280.
    ThumbStart = Saturate(static_cast<int64_t>(TruncateToIntRange(std::round((static_cast<double>(Position) - 1) * Step))) + t + 1);
    const int thumbEnd = Saturate(static_cast<int64_t>(ThumbStart) + ThumbLength);
    if (Orientation == 1) s.DrawRoundRect(0, ThumbStart, t, thumbEnd, 5, 5);
    else s.DrawRoundRect(ThumbStart, 0, thumbEnd, t, 5, 5);
    const int centre = ThumbStart + ThumbLength / 2;
    auto grip = [&](int offset) {
        const int c = centre + offset;
        if (Orientation == 1) s.DrawLine(0, c, t, c);
        else s.DrawLine(c, 0, c, t);
    };
    if (ThumbLength > 10) {
        for (int offset : {-4, -2, 0, 2, 4}) grip(offset);
    } else {
        grip(-1);
        grip(0);
    }
    s.CopyToWindow(&DisplaySurface);

    // PositionChanged fires only after the image is on screen and only on a change, so repeated
    // paints of one position raise it once.
    if (Position != ReportedPosition) {
        ReportedPosition = Position;
        EventArgs args;
        args.Arg1 = Position;
        PositionChanged.Fire(this, args);
    }
}

int CenWuGunDongTiao1::CursorCoordinate() const {
    const PointInfo cursor = GetCursorPos();
    return Orientation == 1 ? cursor.Y : cursor.X;
}

void CenWuGunDongTiao1::StartHold() {
    PressCoordinate = CursorCoordinate();
    PressPosition = Position;
    Held = 1;
    HoldTimer.SetInterval(kHoldTickMs);
}

int CenWuGunDongTiao1::ForwardLeftButtonDown(ObjectBase* source, int x, int y, int flags) {
    // Other sources are ignored, so only presses on the two surfaces move the bar.
    if (source != &DrawingSurface && source != &DisplaySurface) return 0;
    HandleLeftPress(x, y, flags);
    return 0;
}

void CenWuGunDongTiao1::HandleLeftPress(int x, int y, int flags) {
    const int p = Along(x, y);
    Liveness::Token alive = GetLivenessToken();
    if (p < Thickness) {
        Highlight = PartStartBox;
        Position = Saturate(static_cast<int64_t>(Position) - SmallStep);
        Paint(PartStartBox, 1, 0);
        if (!*alive) return;
        StartHold();
    } else if (p > Length - Thickness) {
        Highlight = PartEndBox;
        Position = Saturate(static_cast<int64_t>(Position) + SmallStep);
        Paint(PartEndBox, 1, 0);
        if (!*alive) return;
        StartHold();
    } else if (p < ThumbStart) {
        Highlight = PartNone;
        // A click before the thumb moves its start near the click: Thickness 20, Step 4 and p = 50
        // give (50 - 21) / 4 = 7.25, which CeilQuotient turns into 8.
        if (Step > 0) Position = CeilQuotient((p - static_cast<double>(Thickness) - 1) / Step);
        Paint(0, 0, 0);
        if (!*alive) return;
    } else if (p <= ThumbStart + ThumbLength) {
        Highlight = PartThumb;
        Dragging = 1;
        StartHold();
    } else {
        Highlight = PartNone;
        if (Step > 0)
            Position = CeilQuotient((p - static_cast<double>(Thickness) - ThumbLength - 1) / Step);
        Paint(0, 0, 0);
        if (!*alive) return;
    }
    RaiseLeftButtonDown(x, y, flags);
}

int CenWuGunDongTiao1::RaiseLeftButtonDown(int x, int y, int flags) { return FireMouse(LeftButtonDown, x, y, flags); }

int CenWuGunDongTiao1::ForwardHoldTimerTick(ObjectBase* source) {
    if (source != &HoldTimer) return 0;
    return OnHoldTimerTick();
}

int CenWuGunDongTiao1::OnHoldTimerTick() {
    // A released left button ends any hold: the timer stops, a drag reports DragEnded, and the bar
    // is repainted without highlight.
    if (!IsKeyDown(VK_LBUTTON)) {
        Liveness::Token alive = GetLivenessToken();
        HoldTimer.SetInterval(0);
        Held = 0;
        if (Dragging == 1) {
            Dragging = 0;
            DragEnded.Fire(this);
            if (!*alive) return 0;
        }
        Highlight = PartNone;
        Paint(0, 0, 0);
        return 0;
    }
    if (Held != 1 || Highlight != PartThumb) return 0;  // a held box does not repeat
    const int c = CursorCoordinate();
    LastCursorCoordinate = c;
    // Without track room or without a position range the drag moves nothing.
    if (Step <= 0 || Maximum < 1) return 0;
    const double d = static_cast<double>(c) - PressCoordinate;
    // The move counts from the press, not from the last tick, so rounding does not add up over
    // ticks: Step 2.4 and a move of 7 pixels toward the start give about 2.92, rounded up to 3
    // positions back.
    const int n = CeilQuotient(std::fabs(d) / Step);
    int64_t target = d > 0 ? static_cast<int64_t>(PressPosition) + n : static_cast<int64_t>(PressPosition) - n;
    if (target < 1) target = 1;
    if (target > Maximum) target = Maximum;
    DragPosition = static_cast<int32_t>(target);
    if (DragPosition != Position) {
        Position = DragPosition;
        Paint(PartThumb, 1, 0);
    }
    return 0;
}

int CenWuGunDongTiao1::OnTrackClick(int x, int y) {
    const int p = Along(x, y);
    // A right press on the track between the boxes leaves Position and Highlight as they were and
    // only repaints with the current Highlight pressed.
    if (p < Thickness) {
        Highlight = PartStartBox;
        Position = 1;
    } else if (p > Length - Thickness) {
        Position = Maximum;
        Highlight = PartEndBox;
    }
    Paint(Highlight, 1, 0);
    return 0;
}

int CenWuGunDongTiao1::OnRightButtonUp() {
    Highlight = PartNone;
    Paint(0, 0, 0);
    return 0;
}

int CenWuGunDongTiao1::OnWheel(int steps) {
    {
        MutexLocker lock(ComponentLock);
        // A positive delta moves toward the start; Position 1 with a delta of 3 gives -2, which
        // Paint clamps back to 1.
        Position = Saturate(static_cast<int64_t>(Position) - steps);
    }
    Paint(0, 0, 0);
    return 0;
}

int CenWuGunDongTiao1::RaisePositionChanged(int x, int y, int flags) {
    FireMouse(LeftButtonUp, x, y, flags);
    return 0;
}

void CenWuGunDongTiao1::CopyFields(const CenWuGunDongTiao1& o) {
    if (&o == this) return;
    ComponentHost::CopyFrom(o);
    ::CopyFields(Fields(), *this, o);
    // A copy made while the source drains its queue drains its own later;
    // taking the busy flag along would block its paints for good.
    QueueBusy = 0;
}

void CenWuGunDongTiao1::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }

void CenWuGunDongTiao1::Load(InputStream& in) { LoadFields(Fields(), in, *this); }

void CenWuGunDongTiao1::PaintQueueForm::Save(OutputStream& out, const std::vector<PaintRequest>& queue) {
    out.WriteInt32(static_cast<int32_t>(queue.size()));
    for (const PaintRequest& r : queue) {
        out.WriteInt32(r.highlight);
        out.WriteInt32(r.pressed);
    }
}

void CenWuGunDongTiao1::PaintQueueForm::Load(InputStream& in, std::vector<PaintRequest>& queue) {
    int32_t count = 0;
    in.ReadInto(count);
    std::vector<PaintRequest> read;
    // Read request by request: a forged count costs nothing beyond the stream.
    for (int32_t i = 0; i < count && in.Good(); ++i) {
        // Braced initialisation is evaluated left to right, so the first value read is highlight
        // and the second pressed, matching Save.
        PaintRequest r{in.ReadInt32(), in.ReadInt32()};
        if (in.Good()) read.push_back(r);
    }
    // A negative count reads no pairs and, on a good stream, leaves the queue empty.
    if (in.Good()) queue = std::move(read);
}
