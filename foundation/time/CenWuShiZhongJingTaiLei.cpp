/*
 * Runs a window-less system timer whose ticks go straight to the stored Callback, with no registry
 * lookup. SetInterval kills any running timer before starting a new one under ProposeTimerId.
 * Construction and copying reseed the generator; copy and assignment go through CopyFrom, whose
 * field table copies the callback, timer identifier and interval along with the text.
 */
#include "foundation/time/CenWuShiZhongJingTaiLei.h"

#include "foundation/time/CenWuShiZhongLei.h"
#include "platform/core/Streams.h"
#include "platform/os/Random.h"

CENWU_IMPLEMENT_CLASS(CenWuShiZhongJingTaiLei, u"CenWu_MingLingJi.CenWuShiZhongJingTaiLei")

CenWuShiZhongJingTaiLei::CenWuShiZhongJingTaiLei() { SeedRandomNow(); }

CenWuShiZhongJingTaiLei::CenWuShiZhongJingTaiLei(const CenWuShiZhongJingTaiLei& o) : ObjectBase() {
    SeedRandomNow();
    // Reseeds before copying, so each new copy draws from a fresh seed.
    CopyFrom(o);
}

CenWuShiZhongJingTaiLei& CenWuShiZhongJingTaiLei::operator=(const CenWuShiZhongJingTaiLei& o) {
    if (this != &o) CopyFrom(o);
    return *this;
}

void CenWuShiZhongJingTaiLei::CopyFrom(const CenWuShiZhongJingTaiLei& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

bool CenWuShiZhongJingTaiLei::SameAs(const CenWuShiZhongJingTaiLei& o) const {
    return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o);
}

void CenWuShiZhongJingTaiLei::SetInterval(int32_t ms) {
    // Setting the interval already stored does nothing, so a running timer is not restarted.
    if (ms == interval_) return;
    if (timerId_ != 0) {
        KillTimer(nullptr, timerId_);
        timerId_ = 0;
    }
    interval_ = ms;
    // Zero or a negative interval leaves the timer stopped, with the value kept as given.
    if (ms < 1) return;
    // When the system refuses, SetTimer returns 0 and timerId_ stays 0, so the next change kills
    // nothing.
    timerId_ = ::SetTimer(nullptr, ProposeTimerId(), static_cast<unsigned>(ms), Callback);
}

void CenWuShiZhongJingTaiLei::Load(InputStream& in) { LoadFields(Fields(), in, *this); }

void CenWuShiZhongJingTaiLei::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }
