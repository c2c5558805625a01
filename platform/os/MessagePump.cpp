#include "platform/os/MessagePump.h"

#include "platform/os/Clock.h"
#include "platform/os/MessagePumpService.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

std::atomic<bool> g_quitRequested{false};
std::atomic<int> g_exitCode{0};
std::atomic<int> g_holds{0};
// Dispatches that hold the user's input, nested (user-interface thread only).
int g_heldDispatches = 0;

// A user's build goes on (what was refused ran as it always had); a Debug
// build stops at the fault.
void DefaultRefusal(const char* what) {
#ifdef NDEBUG
    ReportHeldDispatchRefusal(what);
#else
    AbortOnHeldDispatchRefusal(what);
#endif
}

HeldDispatchRefusalHandler g_refusalHandler = DefaultRefusal;

// Input left queued wakes the dispatcher no more: a held dispatch ends with
// one wake-up of it, so the next round that takes input finds what it left.
struct HeldDispatch {
    HeldDispatch() { ++g_heldDispatches; }
    ~HeldDispatch() {
        --g_heldDispatches;
        MessagePumpService::Current().WakeDispatcher();
    }
    HeldDispatch(const HeldDispatch&) = delete;
    HeldDispatch& operator=(const HeldDispatch&) = delete;
};

// Wake-ups counted for a wait that dispatches nothing (a quit is pending).
std::mutex g_wakeLock;
std::condition_variable g_woken;
uint64_t g_wakes = 0;
// The bound of such a sleep, the pump's own (a wake-up gone astray).
constexpr uint64_t kLostWakeBoundMs = 100;

uint64_t WakesSoFar() {
    std::lock_guard guard(g_wakeLock);
    return g_wakes;
}

void CountWake() {
    {
        std::lock_guard guard(g_wakeLock);
        ++g_wakes;
    }
    g_woken.notify_all();
}

// Sleeps until a wake-up after the one counted as seen, or until the bound
// has passed on the Clock in use: on a test's clock that stands still only
// the wake-up ends it.
void SleepUntilWokenAfter(uint64_t seen) {
    const uint64_t start = GetTickCount64();
    std::unique_lock lock(g_wakeLock);
    while (g_wakes == seen) {
        const uint64_t passed = GetTickCount64() - start;
        if (passed >= kLostWakeBoundMs) return;
        g_woken.wait_for(lock, std::chrono::milliseconds(kLostWakeBoundMs - passed));
    }
}

bool WaitFor(int64_t ms, const std::function<bool()>& done, MessagePumpService::UserInput input) {
    const uint64_t start = GetTickCount64();
    for (;;) {
        if (done()) return true;
        // Nothing is dispatched past a quit request: what the wait waits for would never come.
        if (g_quitRequested.load()) return false;
        const int64_t left = ms - static_cast<int64_t>(GetTickCount64() - start);
        if (left <= 0) return false;
        MessagePumpService::Current().WaitForMessagesFor(static_cast<uint32_t>(std::min<int64_t>(left, UINT32_MAX)),
                                                         input);
    }
}

}  // namespace

PendingMessagesHold::PendingMessagesHold() { ++g_holds; }
PendingMessagesHold::~PendingMessagesHold() { --g_holds; }

void ProcessPendingMessages() {
    if (g_quitRequested.load() || g_holds.load() > 0) return;
    HeldDispatch held;
    MessagePumpService::Current().ProcessPendingMessages(MessagePumpService::UserInput::Held);
}

void WaitWithMessagesUntil(const std::function<bool()>& done) {
    RefuseInsideHeldDispatch("WaitWithMessagesUntil");
    for (;;) {
        // Counted before the look: a wake-up that comes after it ends the sleep.
        const uint64_t seen = WakesSoFar();
        if (done()) return;
        if (g_quitRequested.load())
            SleepUntilWokenAfter(seen);
        else
            MessagePumpService::Current().WaitForMessages();
    }
}

bool WaitWithMessagesFor(int64_t ms, const std::function<bool()>& done) {
    RefuseInsideHeldDispatch("WaitWithMessagesFor");
    return WaitFor(ms, done, MessagePumpService::UserInput::Dispatched);
}

bool WaitWithoutInputFor(int64_t ms, const std::function<bool()>& done) {
    HeldDispatch held;
    return WaitFor(ms, done, MessagePumpService::UserInput::Held);
}

bool IsInsideHeldDispatch() { return g_heldDispatches > 0; }

void RefuseInsideHeldDispatch([[maybe_unused]] const char* what) {
#ifdef CENWU_PUMP_CHECKS
    if (g_heldDispatches > 0) g_refusalHandler(what);
#endif
}

bool HeldDispatchRefusalsCompiledIn() {
#ifdef CENWU_PUMP_CHECKS
    return true;
#else
    return false;
#endif
}

HeldDispatchRefusalHandler SetHeldDispatchRefusalHandler(HeldDispatchRefusalHandler handler) {
    const HeldDispatchRefusalHandler before = g_refusalHandler;
    g_refusalHandler = handler ? handler : DefaultRefusal;
    return before == DefaultRefusal ? nullptr : before;
}

void ReportHeldDispatchRefusal(const char* what) {
    std::fprintf(stderr, "%s inside a held dispatch: the user's input would run inside another handler\n", what);
}

void AbortOnHeldDispatchRefusal(const char* what) {
    ReportHeldDispatchRefusal(what);
    std::abort();
}

void WakeUserInterfaceThread() {
    CountWake();
    MessagePumpService::Current().WakeUp();
}

bool IsUserInterfaceThread() { return MessagePumpService::Current().IsUserInterfaceThread(); }

bool IsQuitRequested() { return g_quitRequested.load(); }

int RequestedExitCode() { return g_quitRequested.load() ? g_exitCode.load() : 0; }

void RequestQuit(int exitCode) {
    g_exitCode.store(exitCode);
    g_quitRequested.store(true);
    // A wait that sleeps until its next message looks at the request now.
    CountWake();
    MessagePumpService::Current().WakeUp();
}

void ClearQuitRequest() {
    g_quitRequested.store(false);
    g_exitCode.store(0);
}
