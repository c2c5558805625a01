/*
 * One atomic state serves the whole process. CrtRand advances it with compare-exchange, so
 * concurrent callers each take a distinct step. A separate flag records whether a time-based seed
 * has been applied.
 */
#include "platform/os/Random.h"

#include "platform/os/Clock.h"

#include <atomic>
#include <cstdint>

namespace {
std::atomic<uint32_t> g_state{1};
std::atomic<bool> g_seeded{false};
}  // namespace

void CrtSrand(unsigned seed) { g_state.store(seed, std::memory_order_relaxed); }

int CrtRand() {
    uint32_t old = g_state.load(std::memory_order_relaxed);
    uint32_t next;
    do {
        next = old * 214013u + 2531011u;
    } while (!g_state.compare_exchange_weak(old, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7FFFu);
}

bool IsRandomSeeded() { return g_seeded.load(); }

void SeedRandomNow() {
    g_seeded.store(true);
    CrtSrand(GetTickCount());
}

void SeedRandomIfNeeded() {
    // exchange lets exactly one of several racing callers seed; the others see the flag already
    // set.
    if (!g_seeded.exchange(true)) CrtSrand(GetTickCount());
}

void ResetRandomSeeded() { g_seeded.store(false); }

int RandomInRange(int low, int high) {
    if (high < low) {
        int t = low;
        low = high;
        high = t;
    }
    SeedRandomIfNeeded();
    int64_t span = int64_t(high) - int64_t(low);
    // The cap keeps span + 1 within int: for low = INT_MIN and high = INT_MAX the span of
    // 4294967295 becomes 2147483646.
    if (span > 2147483646) span = 2147483646;
    return static_cast<int>(int64_t(low) + CrtRand() % (span + 1));
}
