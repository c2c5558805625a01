/*
 * Tracks which component the pointer is over and raises MouseEnter and MouseLeave for it.
 * HitTestAndDispatch takes pointer reports in component coordinates. A 50 ms poll then follows the
 * pointer by adding the screen cursor's movement since the last anchor to the anchored local
 * point, so an exit through the ExtraWidth/ExtraHeight margin, where the component reports
 * nothing, is still noticed. PointerLeft, Leave and Lost end tracking, and Back re-enters the last
 * watched component. The tracked and watched components are held together with liveness tokens, so
 * a destroyed component reads as untracked.
 */
#include "controls/CenWuYiRuYiChuShiJianLei.h"

#include "platform/core/Streams.h"
#include "platform/ui/InputState.h"
#include "platform/ui/WinControl.h"

CENWU_IMPLEMENT_CLASS(CenWuYiRuYiChuShiJianLei, u"CenWu_MingLingJi.CenWuYiRuYiChuShiJianLei")

namespace {
// Poll period while the pointer is followed; the code treats a timer interval of 0 as not polling.
constexpr int kPollMs = 50;
}

CenWuYiRuYiChuShiJianLei::CenWuYiRuYiChuShiJianLei() {
    // Ticks go to OnPollTimer, which ignores any sender other than PollTimer.
    PollTimer.TickEvent.Bind(
        [this](ObjectBase* sender, intptr_t, EventArgs&) { return OnPollTimer(sender); }, 0, liveness_.GetToken());
}

CenWuYiRuYiChuShiJianLei::~CenWuYiRuYiChuShiJianLei() { PollTimer.Stop(); }

WinControl* CenWuYiRuYiChuShiJianLei::TrackedComponent() const {
    // After the component is destroyed its token is cleared, so this returns null while tracked_
    // still holds the pointer; OnPollTimer uses that difference to spot the loss.
    return (tracked_ && trackedAlive_ && *trackedAlive_) ? tracked_ : nullptr;
}

bool CenWuYiRuYiChuShiJianLei::IsInside(WinControl* c, int x, int y) const {
    // Inclusive bounds widened by the extra size: width 100 with ExtraWidth 4 puts x from 0 to 103
    // inside.
    return x >= 0 && x <= c->GetWidth() + ExtraWidth - 1 && y >= 0 && y <= c->GetHeight() + ExtraHeight - 1;
}

bool CenWuYiRuYiChuShiJianLei::IsOnComponent(WinControl* c, int x, int y) {
    // The component's own area only: width 100 gives x from 0 to 99.
    return x >= 0 && x < c->GetWidth() && y >= 0 && y < c->GetHeight();
}

void CenWuYiRuYiChuShiJianLei::Track(WinControl* component) {
    tracked_ = component;
    trackedAlive_ = component ? component->GetLivenessToken() : nullptr;
    if (!component) return;
    // A null component returns above and keeps the watched component, so Back can still re-enter
    // it.
    watched_ = component;
    watchedAlive_ = trackedAlive_;
    watch_.Follow(*component);
}

void CenWuYiRuYiChuShiJianLei::Anchor(WinControl* component, int x, int y) {
    // Pairs the local point with the current screen cursor. Later local points are the entry point
    // plus the cursor's offset: entry (10, 5) at screen (400, 300) and cursor (407, 298) give (17,
    // 3).
    ComponentLeft = component->GetLeft();
    ComponentTop = component->GetTop();
    EntryX = x;
    EntryY = y;
    const PointInfo cursor = GetCursorPos();
    EntryScreenX = cursor.X;
    EntryScreenY = cursor.Y;
}

WinControl* CenWuYiRuYiChuShiJianLei::Untrack() {
    watch_.Stop();
    watched_ = nullptr;
    watchedAlive_.reset();
    // Unlike Forget, this also drops the watched component, so Back has nothing to restore.
    return Forget();
}

WinControl* CenWuYiRuYiChuShiJianLei::Forget() {
    WinControl* old = TrackedComponent();
    tracked_ = nullptr;
    trackedAlive_.reset();
    Hovering = 0;
    return old;
}

void CenWuYiRuYiChuShiJianLei::Raise(const EventConnection& ev, WinControl* component, int32_t value,
                                     int32_t atRest) {
    EventArgs args;
    args.Pointer = component;
    args.Arg1 = value;
    args.Arg2 = atRest;
    ev.Fire(this, args);
}

int CenWuYiRuYiChuShiJianLei::HitTestAndDispatch(WinControl* component, int x, int y) {
    const bool polling = PollTimer.Interval() != 0;
    WinControl* current = TrackedComponent();
    if (polling || current) {
        // A report for a component other than the tracked one goes on to the switch below. A
        // report for the tracked component, or a poll with nothing tracked, ends here.
        if (!(current && current != component)) {
            if (!current || !component) return 0;
            // The same component: a resting poll follows the pointer again;
            // a running one re-anchors when the component has moved.
            if (!polling) {
                Anchor(component, x, y);
                PollTimer.SetInterval(kPollMs);
                return 0;
            }
            // The poll derives local points from screen offsets, which stay valid only while the
            // component keeps its place; a moved component needs a new anchor.
            if (component->GetLeft() == ComponentLeft && component->GetTop() == ComponentTop) return 0;
            Anchor(component, x, y);
            return 0;
        }
    }
    // A new component is taken only when the point lies inside it, margin included.
    if (!component || !IsInside(component, x, y)) return 0;
    if (PollTimer.Interval() != 0) PollTimer.Stop();
    // The leave handler may destroy this tracker; the token shows whether it is still alive before
    // the next step.
    Liveness::Token alive = liveness_.GetToken();
    if (TrackedComponent()) {
        int32_t value = EventValue;
        WinControl* old = Untrack();
        Raise(MouseLeave, old, value);
        if (!*alive) return 0;
    }
    Track(component);
    Anchor(component, x, y);
    // Each enter starts EventValue at 0; the leave event carries whatever value it holds by then.
    EventValue = 0;
    PollTimer.SetInterval(kPollMs);
    Hovering = 1;
    Raise(MouseEnter, component, 0);
    return 1;
}

int CenWuYiRuYiChuShiJianLei::OnPollTimer(ObjectBase* source) {
    if (source != &PollTimer) return 0;
    if (tracked_ && !TrackedComponent()) {
        // The component went away while tracked: nothing left to leave.
        PollTimer.Stop();
        Untrack();
        return 0;
    }
    WinControl* component = TrackedComponent();
    if (!component) {
        PollTimer.Stop();
        Hovering = 0;
        return 0;
    }
    const PointInfo cursor = GetCursorPos();
    int x = EntryX + cursor.X - EntryScreenX;
    int y = EntryY + cursor.Y - EntryScreenY;
    if (!IsInside(component, x, y)) {
        Leave();
        return 0;
    }
    // At rest on the component itself the poll sleeps; its leave event or the
    // next report takes over. In the extra size only the poll can tell.
    if (cursor.X == EntryScreenX && cursor.Y == EntryScreenY && IsOnComponent(component, x, y)) {
        PollTimer.Stop();
        return 0;
    }
    // Re-anchoring on every tick makes the at-rest test compare against the previous tick's
    // cursor.
    EntryX = x;
    EntryY = y;
    EntryScreenX = cursor.X;
    EntryScreenY = cursor.Y;
    return 0;
}

void CenWuYiRuYiChuShiJianLei::PointerLeft(WinControl* component) {
    WinControl* current = TrackedComponent();
    if (!current || current != component) return;
    const PointInfo cursor = GetCursorPos();
    int x = EntryX + cursor.X - EntryScreenX;
    int y = EntryY + cursor.Y - EntryScreenY;
    // Still inside the margin: the component's own leave is not the real exit, so the poll resumes
    // to watch for it.
    if (!IsInside(current, x, y)) {
        Leave();
        return;
    }
    if (PollTimer.Interval() == 0) PollTimer.SetInterval(kPollMs);
}

void CenWuYiRuYiChuShiJianLei::Leave() {
    PollTimer.Stop();
    int32_t value = EventValue;
    WinControl* old = Untrack();
    Raise(MouseLeave, old, value);
}

void CenWuYiRuYiChuShiJianLei::Lost() {
    PollTimer.Stop();
    int32_t value = EventValue;
    // Unlike Leave, this keeps the watched component, so a later Back can raise a new enter for
    // it.
    WinControl* old = Forget();
    Raise(MouseLeave, old, value);
}

void CenWuYiRuYiChuShiJianLei::Back(int x, int y) {
    WinControl* component = watchedAlive_ && *watchedAlive_ ? watched_ : nullptr;
    if (!component || TrackedComponent()) return;
    Track(component);
    Anchor(component, x, y);
    EventValue = 0;
    Hovering = 1;
    // Passes 1 as the atRest argument, which the enter in HitTestAndDispatch omits.
    Raise(MouseEnter, component, 0, 1);
}

void CenWuYiRuYiChuShiJianLei::Load(InputStream& in) {
    if (!in.Good()) return;
    LoadFields(Fields(), in, *this);
    // Loaded fields cannot restore live tracking, so the timer stops and tracking is cleared after
    // loading.
    PollTimer.Stop();
    Untrack();
}

void CenWuYiRuYiChuShiJianLei::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }

void CenWuYiRuYiChuShiJianLei::TrackedAddressForm::Save(OutputStream& out, const CenWuYiRuYiChuShiJianLei& tracker) {
    // Writes the address as a 64-bit integer: 0 when no live component is tracked.
    out.WriteInt64(static_cast<int64_t>(reinterpret_cast<intptr_t>(tracker.TrackedComponent())));
}

// The streamed address belongs to another run or object: read, never used.
void CenWuYiRuYiChuShiJianLei::TrackedAddressForm::Skip(InputStream& in) { in.ReadInt64(); }

void CenWuYiRuYiChuShiJianLei::CopyFrom(const CenWuYiRuYiChuShiJianLei& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);  // the timer's copy stops this tracker's timer; it stays stopped
    // A copy never takes over the source's component: it starts idle.
    Untrack();
}

bool CenWuYiRuYiChuShiJianLei::SameAs(const CenWuYiRuYiChuShiJianLei& o) const { return this == &o; }
