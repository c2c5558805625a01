#pragma once
// Time sources: the monotonic tick count, the wall clock and sleeping. Tests
// install a FakeClock so that waits and time stamps do not depend on real time.

#include <cstdint>

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds from a fixed point in the past; never goes backwards.
    virtual uint64_t TickCount64() = 0;
    // Whole seconds since 1970-01-01 00:00 UTC.
    virtual int64_t UnixTime() = 0;
    // Blocks the calling thread (a fake clock only advances its time).
    virtual void Sleep(uint32_t ms) = 0;

    // The clock every free function below uses. Install(nullptr) restores the
    // system clock; the installed clock is not owned and must outlive its use.
    static Clock& Current();
    static void Install(Clock* clock);
    static Clock& System();
};

// Monotonic milliseconds; the 32-bit form wraps after about 49.7 days.
uint32_t GetTickCount();
uint64_t GetTickCount64();
void Sleep(uint32_t ms);
// Seconds since 1970-01-01 00:00 UTC.
int64_t GetUnixTime();
