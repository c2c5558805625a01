#pragma once
// A message pump for tests without a window system: the calling thread counts
// as the user-interface thread, and each pump runs the queued calls.

#include "platform/os/MessagePumpService.h"

#include <deque>
#include <functional>

class FakeMessagePump final : public MessagePumpService {
public:
    void ProcessPendingMessages() override {
        ++pumps;
        // Calls queued by a running call wait for the next pump.
        std::deque<std::function<void()>> now;
        now.swap(queued);
        for (auto& call : now) call();
    }
    bool IsUserInterfaceThread() override { return userInterfaceThread; }

    std::deque<std::function<void()>> queued;
    bool userInterfaceThread = true;
    int pumps = 0;
};

// Installs a fake message pump for the lifetime of the scope.
class ScopedFakeMessagePump {
public:
    ScopedFakeMessagePump() { MessagePumpService::Install(&pump_); }
    ~ScopedFakeMessagePump() { MessagePumpService::Install(nullptr); }
    ScopedFakeMessagePump(const ScopedFakeMessagePump&) = delete;
    ScopedFakeMessagePump& operator=(const ScopedFakeMessagePump&) = delete;
    FakeMessagePump* operator->() { return &pump_; }

private:
    FakeMessagePump pump_;
};
