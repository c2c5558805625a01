/*
 * Implements the process clock: SystemClock reads the monotonic and wall clocks and sleeps, and
 * Current() hands every free function either the clock given to Install or that system clock.
 */
#include "platform/os/Clock.h"

#include <atomic>
#include <ctime>
#include <time.h>

namespace {

class SystemClock final : public Clock {
public:
    uint64_t TickCount64() override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
    }
    int64_t UnixTime() override { return static_cast<int64_t>(std::time(nullptr)); }
    void Sleep(uint32_t ms) override {
        // The milliseconds are split into seconds and nanoseconds (2500 ms gives 2 s and 500000000
        // ns); nanosleep writes the time still left back into ts, so each retry waits only the
        // remainder.
        timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        // Resume after signals until the whole time has passed.
        while (nanosleep(&ts, &ts) != 0) {
        }
    }
};

std::atomic<Clock*> g_installed{nullptr};

}  // namespace

Clock& Clock::System() {
    static SystemClock clock;
    return clock;
}

Clock& Clock::Current() {
    // The acquire load pairs with the release store in Install, so a clock set up before Install
    // is seen whole.
    Clock* c = g_installed.load(std::memory_order_acquire);
    return c ? *c : System();
}

void Clock::Install(Clock* clock) { g_installed.store(clock, std::memory_order_release); }

// The low 32 bits of the 64-bit count are kept.
uint32_t GetTickCount() { return static_cast<uint32_t>(Clock::Current().TickCount64()); }
uint64_t GetTickCount64() { return Clock::Current().TickCount64(); }
void Sleep(uint32_t ms) { Clock::Current().Sleep(ms); }
int64_t GetUnixTime() { return Clock::Current().UnixTime(); }
