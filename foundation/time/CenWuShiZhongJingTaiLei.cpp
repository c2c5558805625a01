#include "foundation/time/CenWuShiZhongJingTaiLei.h"

#include "foundation/time/CenWuShiZhongLei.h"
#include "platform/core/Streams.h"
#include "platform/os/Random.h"

CENWU_IMPLEMENT_CLASS(CenWuShiZhongJingTaiLei, u"CenWu_MingLingJi.CenWuShiZhongJingTaiLei")

CenWuShiZhongJingTaiLei::CenWuShiZhongJingTaiLei() { SeedRandomNow(); }

CenWuShiZhongJingTaiLei::CenWuShiZhongJingTaiLei(const CenWuShiZhongJingTaiLei& o) : ObjectBase() {
    SeedRandomNow();
    CopyFrom(o);
}

CenWuShiZhongJingTaiLei& CenWuShiZhongJingTaiLei::operator=(const CenWuShiZhongJingTaiLei& o) {
    if (this != &o) CopyFrom(o);
    return *this;
}

void CenWuShiZhongJingTaiLei::CopyFrom(const CenWuShiZhongJingTaiLei& o) {
    ObjectBase::CopyFrom(o);
    Callback = o.Callback;
    timerId_ = o.timerId_;
    interval_ = o.interval_;
    TextValue = o.TextValue;
}

bool CenWuShiZhongJingTaiLei::SameAs(const CenWuShiZhongJingTaiLei& o) const {
    return ObjectBase::SameAs(o) && Callback == o.Callback && timerId_ == o.timerId_ && interval_ == o.interval_ &&
           TextValue == o.TextValue;
}

void CenWuShiZhongJingTaiLei::SetInterval(int32_t ms) {
    if (ms == interval_) return;
    if (timerId_ != 0) {
        KillTimer(nullptr, timerId_);
        timerId_ = 0;
    }
    interval_ = ms;
    if (ms < 1) return;
    timerId_ = ::SetTimer(nullptr, ProposeTimerId(), static_cast<unsigned>(ms), Callback);
}

void CenWuShiZhongJingTaiLei::Load(InputStream& in) {
    if (!in.Good()) return;
    in.ReadInt64();
    in.ReadInt64();
    in.ReadInt32();
    Text text = in.ReadText();
    if (in.Good()) TextValue = text;
}

void CenWuShiZhongJingTaiLei::Save(OutputStream& out) const {
    out.WriteInt64(static_cast<int64_t>(reinterpret_cast<uintptr_t>(Callback)));
    out.WriteInt64(static_cast<int64_t>(timerId_));
    out.WriteInt32(interval_);
    out.WriteText(TextValue);
}
