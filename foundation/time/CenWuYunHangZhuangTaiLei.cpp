#include "foundation/time/CenWuYunHangZhuangTaiLei.h"

#include "platform/core/Streams.h"
#include "platform/os/MessagePump.h"

CENWU_IMPLEMENT_CLASS(CenWuYunHangZhuangTaiLei, u"CenWu_MingLingJi.CenWuYunHangZhuangTaiLei")

void CenWuYunHangZhuangTaiLei::CopyFrom(const CenWuYunHangZhuangTaiLei& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
}

std::function<bool()> CenWuYunHangZhuangTaiLei::StopCheck() const {
    // Handlers run inside the pump and may destroy this object (its panel).
    return [alive = liveness_.GetToken(), this] { return !*alive || IsQuitRequested() || Stopped(); };
}

bool CenWuYunHangZhuangTaiLei::Wait(int64_t ms) {
    Liveness::Token alive = liveness_.GetToken();
    const std::function<bool()> stopped = StopCheck();

    // Both parts sleep until a message comes (a click that stops, pauses or
    // continues is one) or their time is up.
    if (ms > 0) WaitWithMessagesFor(ms, stopped);
    // A pending quit request ends the pause hold too: nothing would ever
    // release it. The hold has no time of its own; it looks again now and then.
    const auto released = [&] { return !*alive || State.Value != kPaused; };
    while (!released() && !IsQuitRequested()) WaitWithMessagesFor(kHoldLookMs, released);
    return stopped();
}

void CenWuYunHangZhuangTaiLei::StateForm::Save(OutputStream& out, const BoxedInt& state) {
    out.WriteInt32(static_cast<int32_t>(state.Value));
}

void CenWuYunHangZhuangTaiLei::StateForm::Load(InputStream& in, BoxedInt& state) {
    const int32_t value = in.ReadInt32();
    if (in.Good()) state.Value = value;
}

void CenWuYunHangZhuangTaiLei::Load(InputStream& in) { LoadFields(Fields(), in, *this); }

void CenWuYunHangZhuangTaiLei::Save(OutputStream& out) const { SaveFields(Fields(), out, *this); }
