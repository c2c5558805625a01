#pragma once
// A clock for the transfers' time-outs in tests: its time stands still until
// the test advances it, so a transfer runs out of time at the moment the test
// chooses (typically when a host has sent all it will send), however slow the
// machine. Advancing wakes the transfers that wait. Any thread may advance it.

#include "platform/net/TransferClock.h"

#include <atomic>
#include <memory>

class FakeTransferClock final : public TransferClock {
public:
    int64_t NowMs() const override { return now_.load(); }
    void Advance(int64_t ms) {
        now_ += ms;
        WakeTransfers();
    }

private:
    std::atomic<int64_t> now_{1000};
};

// Installs a fake transfer clock for the lifetime of the scope. A transfer
// still under way afterwards keeps the clock it started with.
class ScopedFakeTransferClock {
public:
    ScopedFakeTransferClock() : clock_(std::make_shared<FakeTransferClock>()) { TransferClock::Install(clock_); }
    ~ScopedFakeTransferClock() { TransferClock::Install(nullptr); }
    ScopedFakeTransferClock(const ScopedFakeTransferClock&) = delete;
    ScopedFakeTransferClock& operator=(const ScopedFakeTransferClock&) = delete;
    FakeTransferClock* operator->() { return clock_.get(); }
    // Shared, for a host's thread that may outlive the scope.
    std::shared_ptr<FakeTransferClock> Shared() const { return clock_; }

private:
    std::shared_ptr<FakeTransferClock> clock_;
};
