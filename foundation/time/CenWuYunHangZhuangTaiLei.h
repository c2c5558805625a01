#pragma once
// The run state shared by the collector loop and the buttons that pause,
// continue and stop it: 0 idle, 1 running, 2 paused, -1 stopped.

#include "platform/core/Boxed.h"
#include "platform/core/EventConnection.h"
#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"

#include <cstdint>
#include <functional>

class CenWuYunHangZhuangTaiLei : public ObjectBase {
    CENWU_DECLARE_CLASS(CenWuYunHangZhuangTaiLei, ObjectBase)
public:
    CenWuYunHangZhuangTaiLei() = default;

    // The values of State.
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kRunning = 1;
    static constexpr int32_t kPaused = 2;
    static constexpr int32_t kStopped = -1;

    // Written by the application's handlers only.
    BoxedInt State;

    bool Stopped() const { return State.Value == kStopped; }

    // Waits ms while processing messages, leaving early when the state becomes
    // kStopped; then holds while it is kPaused. Both sleep between messages
    // (WaitWithMessagesFor). True when the run is stopped at the end:
    // kStopped, a pending quit request (the main window is closing), or this
    // object destroyed by a handler during the wait.
    bool Wait(int64_t ms);
    // How often a pause hold looks at its state without a message to wake it.
    static constexpr int64_t kHoldLookMs = 60000;

    // Whether the run counts as stopped for a wait (kStopped, a pending quit
    // request, or this object destroyed), as a check that may be asked
    // during any wait: it stays safe to call after a handler destroyed the
    // object, and then holds.
    std::function<bool()> StopCheck() const;

    // Streams the state value (4 bytes).
    void Load(InputStream& in) override;
    void Save(OutputStream& out) const override;

protected:
    void CopyFrom(const CenWuYunHangZhuangTaiLei& o);
    // A run state equals only itself.
    bool SameAs(const CenWuYunHangZhuangTaiLei& o) const { return this == &o; }

private:
    // Lets a wait notice that a handler destroyed the object it runs on.
    Liveness liveness_;

    // The state's value as 4 bytes.
    struct StateForm {
        static void Save(OutputStream& out, const BoxedInt& state);
        static void Load(InputStream& in, BoxedInt& state);
    };
    static constexpr auto Fields() {
        return FieldList(FieldWithForm<StateForm, kFieldCopiedStreamed>(&ThisClass::State),
                         Field<kFieldUnused>(&ThisClass::liveness_));
    }
};
