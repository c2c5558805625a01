#include "foundation/time/CenWuYunHangZhuangTaiLei.h"

#include "platform/core/Streams.h"
#include "platform/os/Clock.h"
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

    if (ms > 0) {
        const uint64_t start = GetTickCount64();
        while (GetTickCount64() - start < static_cast<uint64_t>(ms)) {
            if (stopped()) break;
            Sleep(10);
            ProcessPendingMessages();
        }
    }
    // A pending quit request ends the pause hold too: nothing would ever release it.
    while (*alive && !IsQuitRequested() && State.Value == kPaused) {
        ProcessPendingMessages();
        Sleep(1);
    }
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
