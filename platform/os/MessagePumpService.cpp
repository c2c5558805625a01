/*
 * Current() picks the service in use from two atomic pointers: a test-installed one first, then
 * the system one. When neither is set it falls back to a static NoUserInterface, which dispatches
 * nothing and has no UI thread. The default wait rounds serve services that cannot sleep on their
 * own queue.
 */
#include "platform/os/MessagePumpService.h"

#include "platform/os/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

class NoUserInterface final : public MessagePumpService {
public:
    void ProcessPendingMessages(UserInput) override {}
    bool IsUserInterfaceThread() override { return false; }
};

NoUserInterface g_none;
std::atomic<MessagePumpService*> g_system{nullptr};
std::atomic<MessagePumpService*> g_installed{nullptr};

}  // namespace

MessagePumpService& MessagePumpService::Current() {
    if (MessagePumpService* s = g_installed.load()) return *s;
    if (MessagePumpService* s = g_system.load()) return *s;
    return g_none;
}

void MessagePumpService::WaitForMessages() {
    ProcessPendingMessages(UserInput::Dispatched);
    // The 1 ms nap keeps a caller's wait loop from spinning at full speed.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void MessagePumpService::WaitForMessagesFor(uint32_t ms, UserInput input) {
    // Sleeps before dispatching. The cap means a 250 ms wait on a ticking clock passes in rounds
    // of at most 10 ms, each followed by a dispatch.
    Clock::Current().Sleep(std::min(ms, kWaitSliceMs));
    ProcessPendingMessages(input);
}

void MessagePumpService::Install(MessagePumpService* service) { g_installed.store(service); }

void MessagePumpService::SetSystem(MessagePumpService* service) { g_system.store(service); }
