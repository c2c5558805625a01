/*
 * These tests check three things: the seeded pseudo-random sequence, the lazy seeding that
 * RandomInRange does from the tick count, and a fake clock. While a ScopedFakeClock is alive it
 * supplies tick counts, Sleep and Unix time. ResetRandomSeeded must run before the first draw so
 * that the draw seeds from the faked tick, and leaving the scope restores the system clock.
 */
#include "platform/os/Clock.h"
#include "platform/os/Random.h"
#include "tests/support/doubles/FakeClock.h"

#include <gtest/gtest.h>

TEST(Random, SeededSequenceMatchesTheWindowsRuntime) {
    // With seed 1 the first four draws must be exactly these values. Any other seed must still
    // keep every draw within 0..kCrtRandMax.
    CrtSrand(1);
    EXPECT_EQ(CrtRand(), 41);
    EXPECT_EQ(CrtRand(), 18467);
    EXPECT_EQ(CrtRand(), 6334);
    EXPECT_EQ(CrtRand(), 26500);
    CrtSrand(12345);
    for (int i = 0; i < 1000; ++i) {
        int r = CrtRand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, kCrtRandMax);
    }
}

TEST(Random, RandomInRangeSeedsOnceFromTheTickCount) {
    ScopedFakeClock clock(777);
    ResetRandomSeeded();
    int first = RandomInRange(0, 100);
    EXPECT_TRUE(IsRandomSeeded());
    CrtSrand(777);
    // The range 0..100 holds 101 values, so the draw is the first CrtRand after seeding with 777,
    // taken modulo 101.
    EXPECT_EQ(first, CrtRand() % 101);
    // Seeded already: the next draw continues the sequence.
    int expected = CrtRand() % 11 + 5;
    // Reseed and throw away the one draw that `first` used. The next RandomInRange(5, 15) should
    // then equal the second draw modulo 11 plus 5, which shows it was not reseeded.
    CrtSrand(777);
    CrtRand();
    EXPECT_EQ(RandomInRange(5, 15), expected);
    SeedRandomNow();
    EXPECT_TRUE(IsRandomSeeded());
}

TEST(Random, RandomInRangeStaysWithinItsBounds) {
    struct Case { int low, high; } cases[] = {{0, 0}, {-5, 0}, {3, 3}, {10, 1}, {-2147483647 - 1, 2147483647}, {0, 2147483647}};
    for (const auto& c : cases) {
        // Bounds may come reversed, as in {10, 1}, so the allowed range is taken as the smaller to
        // the larger. The full int range must also give in-range values.
        int lo = c.low < c.high ? c.low : c.high, hi = c.low < c.high ? c.high : c.low;
        for (int i = 0; i < 200; ++i) {
            int r = RandomInRange(c.low, c.high);
            ASSERT_GE(r, lo);
            ASSERT_LE(r, hi);
        }
    }
}

TEST(Clock, FakeClockDrivesTickCountsSleepAndUnixTime) {
    {
        ScopedFakeClock clock(0x100000005ull);
        EXPECT_EQ(GetTickCount64(), 0x100000005ull);
        // Only the low 32 bits of 0x100000005 survive, which leaves 5.
        EXPECT_EQ(GetTickCount(), 5u);  // the 32-bit count wraps
        clock->SetTick(999);
        int64_t t0 = GetUnixTime();
        Sleep(10);
        // The fake Sleep moves the tick forward at once, so 999 + 10 = 1009, with no real wait.
        EXPECT_EQ(GetTickCount64(), 1009u);
        EXPECT_EQ(GetUnixTime(), t0 + 1);
        EXPECT_EQ(clock->SleepCount(), 1);
    }
    // The system clock is back: monotonic, and Sleep really waits.
    uint64_t a = GetTickCount64();
    // The scope has closed, so this Sleep and the tick reads go to the system clock.
    Sleep(15);
    uint64_t b = GetTickCount64();
    EXPECT_GE(b - a, 15u);
    EXPECT_GT(GetUnixTime(), 1700000000);
}
