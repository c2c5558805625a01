#pragma once
// A clock for tests: time moves only when the test advances it or when code
// sleeps on it, so waits finish at once and time stamps are fixed.

#include "platform/os/Clock.h"

#include <atomic>

class FakeClock final : public Clock {
public:
    explicit FakeClock(uint64_t tick = 1000, int64_t unixTime = 1700000000) : tick_(tick), unix_(unixTime) {}
    uint64_t TickCount64() override { return tick_.load(); }
    int64_t UnixTime() override { return unix_.load(); }
    // Sleeping advances the tick count; the wall clock follows in whole seconds.
    void Sleep(uint32_t ms) override {
        ++sleeps_;
        Advance(ms);
    }

    void Advance(uint64_t ms) {
        uint64_t before = tick_.fetch_add(ms);
        unix_ += static_cast<int64_t>((before + ms) / 1000 - before / 1000);
    }
    void SetTick(uint64_t tick) { tick_ = tick; }
    void SetUnixTime(int64_t t) { unix_ = t; }
    int SleepCount() const { return sleeps_.load(); }

private:
    std::atomic<uint64_t> tick_;
    std::atomic<int64_t> unix_;
    std::atomic<int> sleeps_{0};
};

// Installs a fake clock for the lifetime of the scope.
class ScopedFakeClock {
public:
    explicit ScopedFakeClock(uint64_t tick = 1000) : clock_(tick) { Clock::Install(&clock_); }
    ~ScopedFakeClock() { Clock::Install(nullptr); }
    ScopedFakeClock(const ScopedFakeClock&) = delete;
    ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;
    FakeClock& operator*() { return clock_; }
    FakeClock* operator->() { return &clock_; }

private:
    FakeClock clock_;
};
