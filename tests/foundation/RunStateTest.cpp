#include "foundation/time/CenWuShiZhongLei.h"
#include "foundation/time/CenWuYunHangZhuangTaiLei.h"
#include "foundation/time/Waits.h"
#include "platform/core/Streams.h"
#include "platform/os/Clock.h"
#include "platform/ui/MessagePump.h"
#include "tests/support/doubles/FakeClock.h"
#include "tests/support/doubles/FakeMessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Simulated time that moves by what the code sleeps, while each sleep also
// lets a little real time pass so that real window-less timers (the "clicks")
// get dispatched by the waits' message processing.
class SteppingClock final : public Clock {
public:
    uint64_t TickCount64() override { return tick_; }
    int64_t UnixTime() override { return 1700000000; }
    void Sleep(uint32_t ms) override {
        tick_ += ms;
        ++sleeps_;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    std::atomic<uint64_t> tick_{5000};
    std::atomic<int> sleeps_{0};
};

class ScopedSteppingClock {
public:
    ScopedSteppingClock() { Clock::Install(&clock); }
    ~ScopedSteppingClock() { Clock::Install(nullptr); }
    SteppingClock clock;
};

// A "click" run from the message processing of the waits: a window-less timer
// that calls action once, the first time when(...) holds.
class Clicker {
public:
    Clicker(std::function<bool()> when, std::function<void()> action) {
        timer_.TickEvent.Bind([this, when, action](ObjectBase*, intptr_t, EventArgs&) {
            if (fired_ || !when()) return 0;
            fired_ = true;
            action();
            return 0;
        });
        timer_.SetInterval(1);
    }
    bool Fired() const { return fired_; }

private:
    CenWuShiZhongLei timer_;
    bool fired_ = false;
};

}  // namespace

TEST(RunState, WaitOfZeroReturnsAtOnce) {
    ScopedSteppingClock clock;
    struct Case { int64_t state; bool expected; } cases[] = {{1, false}, {-1, true}, {0, false}};
    for (const auto& c : cases) {
        CenWuYunHangZhuangTaiLei run;
        run.State.Value = c.state;
        EXPECT_EQ(run.Wait(0), c.expected) << c.state;
        EXPECT_EQ(run.Wait(-10), c.expected) << c.state;
    }
    EXPECT_EQ(clock.clock.sleeps_, 0);
}

TEST(RunState, StoppedWaitReturnsAtOnce) {
    ScopedSteppingClock clock;
    CenWuYunHangZhuangTaiLei run;
    run.State.Value = -1;
    EXPECT_TRUE(run.Wait(5000));
    EXPECT_EQ(clock.clock.sleeps_, 0);
}

TEST(RunState, WaitRunsItsTimeWhileRunning) {
    ScopedSteppingClock clock;
    CenWuYunHangZhuangTaiLei run;
    run.State.Value = 1;
    const uint64_t start = clock.clock.tick_;
    EXPECT_FALSE(run.Wait(95));
    EXPECT_EQ(clock.clock.tick_ - start, 95u);  // the time asked, no more
}

TEST(RunState, StopClickedDuringAWaitEndsItWithinOneCycle) {
    ScopedSteppingClock clock;
    CenWuYunHangZhuangTaiLei run;
    run.State.Value = 1;
    const uint64_t start = clock.clock.tick_;
    int sleepsAtClick = -1;
    Clicker stop([&] { return clock.clock.tick_ - start >= 1000; },
                 [&] {
                     run.State.Value = -1;
                     sleepsAtClick = clock.clock.sleeps_;
                 });
    EXPECT_TRUE(run.Wait(60000));
    ASSERT_TRUE(stop.Fired());
    // The wait checks the state before its next sleep.
    EXPECT_EQ(clock.clock.sleeps_, sleepsAtClick);
    EXPECT_LT(clock.clock.tick_ - start, 60000u);
}

TEST(RunState, PausedWaitHoldsUntilTheStateChanges) {
    struct Case { int64_t newState; bool expected; } cases[] = {{1, false}, {-1, true}, {0, false}};
    for (const auto& c : cases) {
        ScopedSteppingClock clock;
        CenWuYunHangZhuangTaiLei run;
        run.State.Value = 2;
        const uint64_t start = clock.clock.tick_;
        uint64_t releasedAfter = 0;
        // Released well after the timed part is over.
        Clicker release([&] { return clock.clock.tick_ - start >= 1300; },
                        [&] {
                            releasedAfter = clock.clock.tick_ - start;
                            run.State.Value = c.newState;
                        });
        EXPECT_EQ(run.Wait(1000), c.expected) << c.newState;
        ASSERT_TRUE(release.Fired()) << c.newState;
        EXPECT_GE(releasedAfter, 1300u);
        EXPECT_LE(clock.clock.tick_ - start, releasedAfter + 1) << c.newState;
    }
}

TEST(RunState, PendingQuitEndsAPausedWait) {
    ScopedSteppingClock clock;
    CenWuYunHangZhuangTaiLei run;
    run.State.Value = 2;
    const uint64_t start = clock.clock.tick_;
    Clicker close([&] { return clock.clock.tick_ - start >= 1200; }, [] { RequestQuit(0); });
    EXPECT_TRUE(run.Wait(1000));
    EXPECT_TRUE(close.Fired());
    EXPECT_TRUE(IsQuitRequested());
    EXPECT_EQ(run.State.Value, 2);

    // Still pending: the next wait returns at once, and so does a plain delay.
    const int sleeps = clock.clock.sleeps_;
    EXPECT_TRUE(run.Wait(5000));
    EXPECT_EQ(DelayWithMessages(5000, BoxedBool(false)), 0);
    EXPECT_EQ(clock.clock.sleeps_, sleeps);
    ClearQuitRequest();
}

TEST(RunState, ObjectDestroyedDuringItsWaitEndsIt) {
    ScopedSteppingClock clock;
    auto* run = new CenWuYunHangZhuangTaiLei();
    run->State.Value = 2;
    Clicker close([] { return true; }, [&] { delete run; });
    EXPECT_TRUE(run->Wait(50));
    EXPECT_TRUE(close.Fired());
}

// The check a request asks during its wait counts what a wait counts, and
// stays safe to ask once a handler has destroyed the run state.
TEST(RunState, StopCheckCountsWhatAWaitCounts) {
    struct Case {
        const char* name;
        int32_t state;
        bool quit;
        bool stopped;
    } cases[] = {
        {"running", CenWuYunHangZhuangTaiLei::kRunning, false, false},
        {"paused", CenWuYunHangZhuangTaiLei::kPaused, false, false},
        {"idle", CenWuYunHangZhuangTaiLei::kIdle, false, false},
        {"stopped", CenWuYunHangZhuangTaiLei::kStopped, false, true},
        {"running, quit requested", CenWuYunHangZhuangTaiLei::kRunning, true, true},
    };
    for (const Case& k : cases) {
        CenWuYunHangZhuangTaiLei run;
        run.State.Value = k.state;
        if (k.quit) RequestQuit(0);
        const std::function<bool()> check = run.StopCheck();
        EXPECT_EQ(check(), k.stopped) << k.name;
        ClearQuitRequest();
    }
    auto run = std::make_unique<CenWuYunHangZhuangTaiLei>();
    run->State.Value = CenWuYunHangZhuangTaiLei::kRunning;
    const std::function<bool()> check = run->StopCheck();
    EXPECT_FALSE(check());
    run->State.Value = CenWuYunHangZhuangTaiLei::kStopped;
    EXPECT_TRUE(check());
    run->State.Value = CenWuYunHangZhuangTaiLei::kRunning;
    run.reset();
    EXPECT_TRUE(check());
}

TEST(RunState, ClassSupport) {
    CenWuYunHangZhuangTaiLei run;
    run.State.Value = 2;
    run.State.SetUserTag(7);
    CenWuYunHangZhuangTaiLei copy;
    ASSERT_TRUE(copy.Assign(run));
    EXPECT_EQ(copy.State.Value, 2);
    EXPECT_EQ(copy.State.UserTag(), 7);
    EXPECT_FALSE(copy.Equals(run));
    EXPECT_TRUE(run.Equals(run));
    copy.Reset();
    EXPECT_EQ(copy.State.Value, 0);

    MemoryOutputStream out;
    run.State.Value = -1;
    run.Save(out);
    ASSERT_EQ(out.Block().Size(), 4);
    MemoryInputStream in(out.Block());
    copy.Load(in);
    EXPECT_EQ(copy.State.Value, -1);
}

TEST(Delay, StopsOnTheFlagAndOnTime) {
    ScopedSteppingClock clock;
    EXPECT_EQ(DelayWithMessages(0, BoxedBool(false)), 0);
    EXPECT_EQ(DelayWithMessages(-5, BoxedBool(false)), 0);
    EXPECT_EQ(DelayWithMessages(1000, BoxedBool(true)), 0);
    EXPECT_EQ(clock.clock.sleeps_, 0);

    EXPECT_EQ(DelayWithMessages(35, BoxedBool(false)), 35);

    // Does not hold on a paused run state: it knows nothing of one.
    BoxedBool stop;
    const uint64_t start = clock.clock.tick_;
    Clicker set([&] { return clock.clock.tick_ - start >= 200; }, [&] { stop.Value = true; });
    int64_t elapsed = DelayWithMessages(100000, stop);
    EXPECT_TRUE(set.Fired());
    EXPECT_GE(elapsed, 200);
    EXPECT_LT(elapsed, 100000);
}

TEST(Delay, PumpsThroughTheInstalledMessagePump) {
    // The wait knows only the core's pump service: a fake one stands in for the
    // window system. A message already waiting runs at once.
    ScopedFakeClock clock;
    ScopedFakeMessagePump pump;
    BoxedBool stop;
    pump->queued.push_back([&] { stop.Value = true; });
    EXPECT_EQ(DelayWithMessages(1000, stop), 0);
    EXPECT_EQ(pump->pumps, 1);
    EXPECT_EQ(pump->waits, 1);
}

// A wait wakes for each message and at its time-out, never in turns of its
// own: over a long delay or a long pause the wake-ups are counted by the
// messages that came, not by the time.
TEST(Delay, SleepsUntilAMessageOrItsTime) {
    struct Case {
        const char* name;
        int messages;      // other messages, spread over the delay
        int64_t stopAt;    // when a message sets the flag (0: never)
        int64_t elapsed;
        int wakeUps;
    } cases[] = {
        {"quiet", 0, 0, 600000, 1},
        {"three messages", 3, 0, 600000, 4},
        {"stopped by a message", 3, 450000, 450000, 4},
    };
    for (const Case& c : cases) {
        ScopedFakeClock clock;
        ScopedFakeMessagePump pump;
        const uint64_t start = clock->TickCount64();
        int ran = 0;
        for (int i = 1; i <= c.messages; ++i) pump->At(start + i * 150000 - 1, [&] { ++ran; });
        BoxedBool stop;
        if (c.stopAt) pump->At(start + c.stopAt, [&] { stop.Value = true; });
        EXPECT_EQ(DelayWithMessages(600000, stop), c.elapsed) << c.name;
        EXPECT_EQ(pump->waits, c.wakeUps) << c.name;
        EXPECT_EQ(clock->SleepCount(), c.wakeUps) << c.name;
        EXPECT_EQ(ran, std::min<int64_t>(c.messages, c.elapsed / 150000)) << c.name;
    }
}

TEST(RunState, PausedRunSleepsUntilAMessageReleasesIt) {
    struct Case {
        const char* name;
        int messages;      // other messages during the pause (a repaint, a timer)
        int32_t released;  // the state a click sets after ten minutes
        bool stopped;
    } cases[] = {
        {"continued", 0, CenWuYunHangZhuangTaiLei::kRunning, false},
        {"continued after messages", 5, CenWuYunHangZhuangTaiLei::kRunning, false},
        {"stopped", 2, CenWuYunHangZhuangTaiLei::kStopped, true},
    };
    constexpr int64_t kPause = 600000;
    for (const Case& c : cases) {
        ScopedFakeClock clock;
        ScopedFakeMessagePump pump;
        CenWuYunHangZhuangTaiLei run;
        run.State.Value = CenWuYunHangZhuangTaiLei::kPaused;
        const uint64_t start = clock->TickCount64();
        for (int i = 1; i <= c.messages; ++i) pump->At(start + 1000 + i * 7001, [] {});
        pump->At(start + kPause, [&] { run.State.Value = c.released; });
        EXPECT_EQ(run.Wait(1000), c.stopped) << c.name;
        EXPECT_EQ(clock->TickCount64() - start, static_cast<uint64_t>(kPause)) << c.name;
        // The timed part, the messages, the release, and a look now and then
        // over the pause: 1 ms turns would be six hundred thousand.
        EXPECT_LE(pump->waits, 1 + c.messages + 1 + kPause / CenWuYunHangZhuangTaiLei::kHoldLookMs) << c.name;
    }
}

// A quit request wakes the thread, and ends a pause that nothing else would.
TEST(RunState, QuitRequestWakesThePumpAndEndsAPause) {
    ScopedFakeClock clock;
    ScopedFakeMessagePump pump;
    CenWuYunHangZhuangTaiLei run;
    run.State.Value = CenWuYunHangZhuangTaiLei::kPaused;
    pump->At(clock->TickCount64() + 5000, [] { RequestQuit(0); });
    EXPECT_TRUE(run.Wait(1000));
    EXPECT_EQ(pump->wakeUps, 1);
    EXPECT_EQ(pump->waits, 2);
    ClearQuitRequest();
}
