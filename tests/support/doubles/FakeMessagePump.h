#pragma once
// A message pump for tests without a window system: the calling thread counts
// as the user-interface thread, and each pump runs the queued calls. Timed
// waits play out on the installed clock (a FakeClock): calls scheduled for a
// tick arrive as messages then, and the waits and wake-ups are counted.

#include "platform/os/Clock.h"
#include "platform/os/MessagePumpService.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

class FakeMessagePump final : public MessagePumpService {
public:
    // No input of the user's comes here: every queued call is dispatched.
    void ProcessPendingMessages(UserInput) override {
        ++pumps;
        // Calls queued by a running call wait for the next pump.
        std::deque<std::function<void()>> now;
        now.swap(queued);
        for (auto& call : now) call();
    }
    bool IsUserInterfaceThread() override { return userInterfaceThread; }
    // A queued call is a message already waiting: it runs without time passing.
    // Else the clock moves to the first call scheduled within ms, which runs,
    // or on by ms when none is.
    void WaitForMessagesFor(uint32_t ms, UserInput input) override {
        ++waits;
        bounds.push_back(ms);
        if (queued.empty()) {
            Clock& clock = Clock::Current();
            const uint64_t now = clock.TickCount64();
            const auto next = scheduled.begin();
            if (next != scheduled.end() && next->first <= now + ms) {
                if (next->first > now) clock.Sleep(static_cast<uint32_t>(next->first - now));
                queued.push_back(std::move(next->second));
                scheduled.erase(next);
            } else {
                clock.Sleep(ms);
            }
        }
        ProcessPendingMessages(input);
    }
    void WakeUp() override { ++wakeUps; }

    // A message that arrives when the clock reaches tick.
    void At(uint64_t tick, std::function<void()> call) { scheduled.emplace(tick, std::move(call)); }

    std::deque<std::function<void()>> queued;
    std::multimap<uint64_t, std::function<void()>> scheduled;
    bool userInterfaceThread = true;
    int pumps = 0;
    // Rounds of timed waits: each is a wake-up of the thread.
    int waits = 0;
    // The time-out of each round, in order.
    std::vector<uint32_t> bounds;
    int wakeUps = 0;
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
