#include "platform/os/MessagePump.h"

#include "platform/os/Clock.h"
#include "platform/os/MessagePumpService.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<bool> g_quitRequested{false};
std::atomic<int> g_exitCode{0};
std::atomic<int> g_holds{0};

}  // namespace

PendingMessagesHold::PendingMessagesHold() { ++g_holds; }
PendingMessagesHold::~PendingMessagesHold() { --g_holds; }

void ProcessPendingMessages() {
    if (g_quitRequested.load() || g_holds.load() > 0) return;
    MessagePumpService::Current().ProcessPendingMessages();
}

void WaitWithMessagesUntil(const std::function<bool()>& done) {
    while (!done()) {
        if (g_quitRequested.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        else
            MessagePumpService::Current().WaitForMessages();
    }
}

bool WaitWithMessagesFor(int64_t ms, const std::function<bool()>& done) {
    const uint64_t start = GetTickCount64();
    for (;;) {
        if (done()) return true;
        // Nothing is dispatched past a quit request: what the wait waits for would never come.
        if (g_quitRequested.load()) return false;
        const int64_t left = ms - static_cast<int64_t>(GetTickCount64() - start);
        if (left <= 0) return false;
        MessagePumpService::Current().WaitForMessagesFor(static_cast<uint32_t>(std::min<int64_t>(left, UINT32_MAX)));
    }
}

void WakeUserInterfaceThread() { MessagePumpService::Current().WakeUp(); }

bool IsUserInterfaceThread() { return MessagePumpService::Current().IsUserInterfaceThread(); }

bool IsQuitRequested() { return g_quitRequested.load(); }

int RequestedExitCode() { return g_quitRequested.load() ? g_exitCode.load() : 0; }

void RequestQuit(int exitCode) {
    g_exitCode.store(exitCode);
    g_quitRequested.store(true);
    // A wait that sleeps until its next message looks at the request now.
    MessagePumpService::Current().WakeUp();
}

void ClearQuitRequest() {
    g_quitRequested.store(false);
    g_exitCode.store(0);
}
