/*
 * Runs one window-less system timer per object and routes its ticks back to that object through
 * TimerRegistry, a table from the identifier SetTimer returned to the object's address, guarded by
 * TimerRegistryLock. SetInterval kills and unregisters the old timer before starting and
 * registering a new one; Stop and the destructor undo the registration. OnTimer looks the owner up
 * under the lock and raises TickEvent outside it.
 */
#include "foundation/time/CenWuShiZhongLei.h"

#include "foundation/GlobalObjects.h"
#include "platform/core/Streams.h"
#include "platform/os/Clock.h"
#include "platform/os/Random.h"
#include "platform/os/WindowlessTimer.h"

CENWU_IMPLEMENT_CLASS(CenWuShiZhongLei, u"CenWu_MingLingJi.CenWuShiZhongLei")

namespace {

// Removes id from the registry when it still names this object.
void Unregister(uintptr_t id, const CenWuShiZhongLei* owner) {
    MutexLocker lock(TimerRegistryLock());
    const intptr_t* entry = TimerRegistry().Find(static_cast<intptr_t>(id));
    // The owner check keeps an entry that the identifier names for a different object.
    if (entry && *entry == reinterpret_cast<intptr_t>(owner)) TimerRegistry().Remove(static_cast<intptr_t>(id));
}

}  // namespace

uintptr_t ProposeTimerId() {
    // Added as 32-bit integers, wrapping round.
    uint32_t proposal = static_cast<uint32_t>(RandomInRange(0, 10000)) + static_cast<uint32_t>(GetUnixTime());
    return proposal;
}

CenWuShiZhongLei::CenWuShiZhongLei() { SeedRandomNow(); }

CenWuShiZhongLei::CenWuShiZhongLei(const CenWuShiZhongLei& o) : ObjectBase() {
    SeedRandomNow();
    CopyFrom(o);
}

CenWuShiZhongLei& CenWuShiZhongLei::operator=(const CenWuShiZhongLei& o) {
    if (this != &o) CopyFrom(o);
    return *this;
}

CenWuShiZhongLei::~CenWuShiZhongLei() { Stop(); }

void CenWuShiZhongLei::CopyFrom(const CenWuShiZhongLei& o) {
    // Stopping leaves no identifier and no interval; the copy takes neither.
    Stop();
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool CenWuShiZhongLei::SameAs(const CenWuShiZhongLei& o) const {
    return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o);
}

void CenWuShiZhongLei::SetInterval(int32_t ms) {
    // An unchanged interval keeps the running timer and its identifier.
    if (ms == interval_) return;
    if (timerId_ != 0) {
        KillTimer(nullptr, timerId_);
        // Unregistering right after KillTimer makes a tick already queued for the old identifier
        // find no owner in OnTimer.
        Unregister(timerId_, this);
        timerId_ = 0;
    }
    interval_ = ms;
    if (ms < 1) return;
    uintptr_t proposal = ProposeTimerId();
    // The lock is held across SetTimer and the registry entry, so OnTimer's lookup, which takes
    // the same lock, sees either no entry or the finished one.
    MutexLocker lock(TimerRegistryLock());
    timerId_ = ::SetTimer(nullptr, proposal, static_cast<unsigned>(ms), &CenWuShiZhongLei::OnTimer);
    if (timerId_ != 0) TimerRegistry().Set(static_cast<intptr_t>(timerId_), reinterpret_cast<intptr_t>(this));
}

void CenWuShiZhongLei::Stop() {
    // A stored interval of 0 means nothing runs and there is nothing to undo.
    if (interval_ == 0) return;
    if (timerId_ != 0) {
        KillTimer(nullptr, timerId_);
        Unregister(timerId_, this);
    }
    timerId_ = 0;
    interval_ = 0;
}

void CenWuShiZhongLei::OnTimer(void*, unsigned, uintptr_t id, uint32_t) {
    CenWuShiZhongLei* timer = nullptr;
    {
        MutexLocker lock(TimerRegistryLock());
        // An identifier missing from the registry gives 0, and the tick is dropped.
        timer = reinterpret_cast<CenWuShiZhongLei*>(TimerRegistry().Get(static_cast<intptr_t>(id), 0));
    }
    if (!timer) return;
    EventConnection::Handler handler;
    intptr_t userValue = 0;
    Liveness::Token owner;
    // A tick with no connected handler does nothing.
    if (!timer->TickEvent.AcquireHandler(handler, userValue, owner)) return;
    EventArgs args;
    // The timer is not touched after this call: the handler may destroy it.
    handler(timer, userValue, args);
}

void CenWuShiZhongLei::Load(InputStream& in) { LoadFields(Fields(), in, *this); }

void CenWuShiZhongLei::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }
