#pragma once
// Mouse enter/leave tracker. An owner reports the mouse moves over one of its
// components (HitTestAndDispatch); the tracker raises MouseEnter when the
// pointer comes onto a component and, polling the cursor every 50 ms, MouseLeave
// once it has left. Both events: Pointer = the component, Arg1 = event value;
// MouseEnter's Arg2 is 1 when the pointer came back to rest on the component
// without a move (no report follows it), else 0.
// The poll sleeps while the pointer rests on the component (a tick finds it
// where the last one did); the next report wakes it, and the owner passes on
// the leave events of the component's windows (PointerLeft), which look at
// the pointer at once. What else takes the pointer from the component (a
// window shown over it, its window losing the pointer, the program losing the
// activation) raises MouseLeave through a HoverWatch, and once the pointer
// rests on the component again the watch has MouseEnter raised, the poll
// asleep; the extra size thus holds for the poll only.
//
// The tracked component is held only while this tracker follows it. A copied
// or loaded tracker starts idle: the address in the stream is read and dropped,
// and a component that is destroyed while tracked is let go without an event.

#include "foundation/time/CenWuShiZhongLei.h"
#include "platform/core/EventConnection.h"
#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"
#include "platform/ui/HoverWatch.h"

#include <cstdint>

class WinControl;

class CenWuYiRuYiChuShiJianLei : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuYiRuYiChuShiJianLei, ObjectBase)
public:
    CenWuYiRuYiChuShiJianLei();
    CenWuYiRuYiChuShiJianLei(const CenWuYiRuYiChuShiJianLei&) = delete;
    CenWuYiRuYiChuShiJianLei& operator=(const CenWuYiRuYiChuShiJianLei&) = delete;
    // Stops polling; raises no event.
    ~CenWuYiRuYiChuShiJianLei() override;

    // To be called on every mouse move over one of the owner's components with
    // the pointer position in that component. 1 when the component was entered
    // (MouseEnter raised, after MouseLeave for a previous one), else 0.
    int HitTestAndDispatch(WinControl* component, int x, int y);
    // The poll timer's tick: raises MouseLeave once the pointer is outside.
    int OnPollTimer(ObjectBase* source);
    // A window of the component says the pointer left it: for the tracked
    // component, MouseLeave when the pointer is outside, else the poll follows
    // it (onto another part of the component, or under a window over it).
    void PointerLeft(WinControl* component);

    WinControl* TrackedComponent() const;

    int32_t EntryX = 0, EntryY = 0;
    int32_t EntryScreenX = 0, EntryScreenY = 0;
    CenWuShiZhongLei PollTimer;
    int32_t EventValue = 0;
    // Tolerance added below and to the right of the component's size.
    int32_t ExtraHeight = 0, ExtraWidth = 0;
    int32_t Hovering = 0;
    int32_t ComponentLeft = 0, ComponentTop = 0;

    EventConnection MouseLeave;
    EventConnection MouseEnter;

    // Entry x/y, entry screen x/y, the poll timer, the tracked component's
    // address (8 bytes), event value, extra height/width, hovering, left/top.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const CenWuYiRuYiChuShiJianLei& o);
    // Identity: a tracker equals only itself.
    bool SameAs(const CenWuYiRuYiChuShiJianLei& o) const;

private:
    bool IsInside(WinControl* component, int x, int y) const;
    // Inside without the extra size: where the component's own leave event tells.
    static bool IsOnComponent(WinControl* component, int x, int y);
    // Stops polling, lets the tracked component go and raises MouseLeave for it.
    void Leave();
    // The watch took the pointer: Leave, the watch waiting for the pointer to
    // rest on the component again.
    void Lost();
    // The pointer rests on the component the watch waits for, at (x, y):
    // tracked again and MouseEnter raised, without a poll.
    void Back(int x, int y);
    void Track(WinControl* component);
    // Notes the component's place and the pointer in it and on the screen, so
    // that ticks can follow the pointer from the cursor alone.
    void Anchor(WinControl* component, int x, int y);
    // Clears the tracked component and stops the watch; returns the component
    // when it still lives.
    WinControl* Untrack();
    // Untrack with the watch left as it is.
    WinControl* Forget();
    void Raise(const EventConnection& ev, WinControl* component, int32_t value, int32_t atRest = 0);

    WinControl* tracked_ = nullptr;
    Liveness::Token trackedAlive_;
    // The component the watch follows or waits for.
    WinControl* watched_ = nullptr;
    Liveness::Token watchedAlive_;
    HoverWatch watch_{[this] { Lost(); }, [this](int x, int y) { Back(x, y); }};
    Liveness liveness_;

    // The tracked component's address (8 bytes, 0 when none): written, never
    // adopted.
    struct TrackedAddressForm {
        static void Save(OutputStream& out, const CenWuYiRuYiChuShiJianLei& tracker);
        static void Skip(InputStream& in);
    };
    // The hover flag is written but a loaded or copied tracker starts idle:
    // it tracks no component, so nothing of the tracking is copied.
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopiedStreamed>(&ThisClass::EntryX),
                         Field<kFieldCopiedStreamed>(&ThisClass::EntryY),
                         Field<kFieldCopiedStreamed>(&ThisClass::EntryScreenX),
                         Field<kFieldCopiedStreamed>(&ThisClass::EntryScreenY),
                         Field<kFieldCopiedStreamed>(&ThisClass::PollTimer),
                         ValueWithForm<ThisClass, TrackedAddressForm, kFieldSavedOnly>(),
                         Field<kFieldCopiedStreamed>(&ThisClass::EventValue),
                         Field<kFieldCopiedStreamed>(&ThisClass::ExtraHeight),
                         Field<kFieldCopiedStreamed>(&ThisClass::ExtraWidth),
                         Field<kFieldSavedOnly>(&ThisClass::Hovering),
                         Field<kFieldCopiedStreamed>(&ThisClass::ComponentLeft),
                         Field<kFieldCopiedStreamed>(&ThisClass::ComponentTop),
                         Field<kFieldUnused>(&ThisClass::MouseLeave),
                         Field<kFieldUnused>(&ThisClass::MouseEnter),
                         Field<kFieldUnused>(&ThisClass::tracked_),
                         Field<kFieldUnused>(&ThisClass::trackedAlive_),
                         Field<kFieldUnused>(&ThisClass::watched_),
                         Field<kFieldUnused>(&ThisClass::watchedAlive_),
                         Field<kFieldUnused>(&ThisClass::watch_),
                         Field<kFieldUnused>(&ThisClass::liveness_));
    }
};
