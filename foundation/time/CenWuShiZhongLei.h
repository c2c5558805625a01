#pragma once
// Window-less timer of the user-interface thread that raises a tick event.
//
// While its system timer runs the object is entered in TimerRegistry under the
// identifier the system returned; a tick looks the object up there, so a tick
// that arrives after Stop is ignored. A copy, a reset or a loaded object never
// takes over another object's timer: it is stopped (identifier 0, interval 0).

#include "platform/core/EventConnection.h"
#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"

#include <cstdint>

class CenWuShiZhongLei : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuShiZhongLei, ObjectBase)
public:
    // Seeds the C generator (the timer classes reseed at every construction).
    CenWuShiZhongLei();
    CenWuShiZhongLei(const CenWuShiZhongLei& o);
    CenWuShiZhongLei& operator=(const CenWuShiZhongLei& o);
    // Stops the timer.
    ~CenWuShiZhongLei() override;

    // Starts (ms >= 1), restarts under a new identifier (another ms >= 1) or stops
    // (ms < 1, stored as given) the timer; the interval already stored does
    // nothing. A timer the system refuses gets no ticks and keeps the interval.
    void SetInterval(int32_t ms);
    // Kills a running timer and unregisters it; identifier and interval become 0.
    void Stop();
    // The procedure handed to SetTimer: finds the owner of id and raises its tick.
    static void OnTimer(void* window, unsigned message, uintptr_t id, uint32_t tickCount);

    uintptr_t TimerId() const { return timerId_; }
    int32_t Interval() const { return interval_; }

    // Unused by the class itself; copied, compared and streamed with the rest.
    Text TextValue;
    // handler(sender = this timer, user value); the handler may stop or destroy the timer.
    EventConnection TickEvent;

    // Streams timer identifier (8 bytes), interval (4) and text value. Load takes
    // only the text: a streamed identifier is never adopted.
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    // The target is stopped first, and the copy stays stopped.
    void CopyFrom(const CenWuShiZhongLei& o);
    bool SameAs(const CenWuShiZhongLei& o) const;

private:
    uintptr_t timerId_ = 0;
    int32_t interval_ = 0;

    // The system timer stays with its owner: its identifier and interval are
    // written but never copied nor adopted from a stream.
    static constexpr auto Fields() {
        return FieldList(FieldStoredAs<int64_t, kFieldSavedOnly | kFieldCompared>(&ThisClass::timerId_),
                         Field<kFieldSavedOnly | kFieldCompared>(&ThisClass::interval_), Field(&ThisClass::TextValue),
                         Field<kFieldUnused>(&ThisClass::TickEvent));
    }
};

// The identifier both timer classes propose to SetTimer: a draw of 0..10000
// (seeding the generator first when no one has) plus the Unix time in seconds.
// The system disregards it for window-less timers; only the returned one counts.
uintptr_t ProposeTimerId();
