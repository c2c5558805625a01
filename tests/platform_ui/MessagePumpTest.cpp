#include "platform/os/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WindowlessTimer.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/doubles/FakeClock.h"
#include "tests/support/input/ClickTarget.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Pumps until the condition holds, or until a hang.
template <class F>
bool PumpUntil(F condition) {
    uint64_t start = GetTickCount64();
    while (!condition()) {
        if (GetTickCount64() - start > kHangMs) return false;
        Sleep(5);
        ProcessPendingMessages();
    }
    return true;
}

void PumpFor(uint32_t ms) {
    uint64_t start = GetTickCount64();
    while (GetTickCount64() - start < ms) {
        Sleep(5);
        ProcessPendingMessages();
    }
}

// Waits until a worker ends the wait 50 ms on and wakes the thread; returns
// how often the wait looked at its condition.
int LooksOfAWaitAWorkerEnds() {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        Sleep(50);
        done.store(true);
        WakeUserInterfaceThread();
    });
    int looks = 0;
    WaitWithMessagesUntil([&] {
        ++looks;
        return done.load();
    });
    worker.join();
    return looks;
}

}  // namespace

TEST(MessagePump, DispatchesPostedEvents) {
    ASSERT_TRUE(Application::Exists());
    int calls = 0;
    TestInput::PostZeroTimer([&] { ++calls; });
    TestInput::PostQueuedCall([&] { ++calls; });
    EXPECT_TRUE(PumpUntil([&] { return calls == 2; }));
}

// A hold keeps the pump from dispatching anything, also in nested holds,
// while waits still dispatch; what was held back runs at the next pump.
TEST(MessagePump, HoldKeepsThePumpButNotWaitsFromDispatching) {
    int calls = 0;
    {
        const PendingMessagesHold outer;
        {
            const PendingMessagesHold inner;
            TestInput::PostQueuedCall([&] { ++calls; });
            ProcessPendingMessages();
            EXPECT_EQ(calls, 0);
        }
        ProcessPendingMessages();
        EXPECT_EQ(calls, 0);
        WaitWithMessagesUntil([&] { return calls == 1; });
        TestInput::PostQueuedCall([&] { ++calls; });
        ProcessPendingMessages();
        EXPECT_EQ(calls, 1);
    }
    EXPECT_TRUE(PumpUntil([&] { return calls == 2; }));
}

// A wait sleeps between messages instead of napping: what arrives meanwhile
// runs in it, and the worker that makes its condition true wakes it.
TEST(MessagePump, WaitRunsMessagesAndEndsWhenTheWorkerWakesIt) {
    int calls = 0;
    TestInput::PostQueuedCall([&] { ++calls; });
    const int looks = LooksOfAWaitAWorkerEnds();
    EXPECT_EQ(calls, 1);
    // Naps of 1 ms would look about fifty times.
    EXPECT_LE(looks, 10);
}

// A wait with a time-out sleeps to it when nothing comes, and ends when a
// worker wakes it or a quit is requested from another thread.
TEST(MessagePump, TimedWaitSleepsToItsTimeOrUntilWoken) {
    struct Case {
        const char* name;
        uint32_t ms;
        std::function<void(std::atomic<bool>&)> worker;
        bool done;
    } cases[] = {
        {"nothing comes", 100, nullptr, false},
        {"a worker wakes it", kHangMs,
         [](std::atomic<bool>& flag) {
             Sleep(50);
             flag.store(true);
             WakeUserInterfaceThread();
         },
         true},
        {"a quit from another thread", kHangMs, [](std::atomic<bool>&) { Sleep(50); RequestQuit(0); }, false},
    };
    for (const Case& c : cases) {
        std::atomic<bool> flag{false};
        std::thread worker;
        if (c.worker) worker = std::thread(c.worker, std::ref(flag));
        int looks = 0;
        EXPECT_EQ(WaitWithMessagesFor(c.ms, [&] {
                      ++looks;
                      return flag.load();
                  }),
                  c.done)
            << c.name;
        if (worker.joinable()) worker.join();
        // Naps of 1 ms would look fifty to a hundred times.
        EXPECT_LE(looks, 10) << c.name;
        ClearQuitRequest();
    }
}

// A timed wait's round sleeps for the time the wait has left, never for the
// pump's own longer bound, so a short wait ends at its time. Seen from a
// message that runs inside the round: no clock decides.
TEST(MessagePump, ATimedWaitsRoundSleepsNoLongerThanTheTimeLeft) {
    for (uint32_t ms : {1u, 30u, 90u}) {
        std::vector<int> bounds;
        TestInput::PostQueuedCall([&] { bounds = TestInput::WaitRoundBoundsMs(); });
        const uint64_t start = GetTickCount64();
        while (bounds.empty() && GetTickCount64() - start < kHangMs)
            WaitWithMessagesFor(ms, [&] { return !bounds.empty(); });
        ASSERT_EQ(bounds.size(), 1u) << ms;
        EXPECT_GT(bounds[0], 0) << ms;
        EXPECT_LE(bounds[0], static_cast<int>(ms)) << ms;
    }
}

TEST(MessagePump, TimersTickThroughThePumpUntilKilled) {
    std::vector<uintptr_t> ticks;
    uintptr_t id = WindowlessTimer::Start(10, [&](uintptr_t t) { ticks.push_back(t); });
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(ticks.empty());  // never called from Start
    EXPECT_TRUE(PumpUntil([&] { return ticks.size() >= 3; }));
    for (uintptr_t t : ticks) EXPECT_EQ(t, id);
    EXPECT_TRUE(WindowlessTimer::Kill(id));
    size_t seen = ticks.size();
    PumpFor(60);
    EXPECT_EQ(ticks.size(), seen);
    EXPECT_FALSE(WindowlessTimer::Kill(id));
    EXPECT_FALSE(WindowlessTimer::Kill(0));
}

TEST(MessagePump, TimerProcedureMayKillItselfAndOthers) {
    int a = 0, b = 0;
    uintptr_t idB = 0;
    uintptr_t idA = 0;
    idB = WindowlessTimer::Start(10, [&](uintptr_t) { ++b; });
    idA = WindowlessTimer::Start(10, [&](uintptr_t self) {
        ++a;
        WindowlessTimer::Kill(self);
        WindowlessTimer::Kill(idB);
    });
    ASSERT_NE(idA, idB);
    EXPECT_TRUE(PumpUntil([&] { return a == 1; }));
    int bSeen = b;
    PumpFor(60);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, bSeen);
    EXPECT_EQ(WindowlessTimer::Count(), 0);
}

namespace {
int g_procCalls = 0;
uintptr_t g_procId = 0;
unsigned g_procMessage = 0;
void Proc(void* window, unsigned message, uintptr_t id, uint32_t) {
    if (!window) ++g_procCalls;
    g_procId = id;
    g_procMessage = message;
}
}  // namespace

TEST(MessagePump, SetTimerAndKillTimerOverTheSameTimers) {
    // Counted afresh: a repeated run starts with the last run's calls.
    g_procCalls = 0;
    g_procId = 0;
    EXPECT_EQ(SetTimer(reinterpret_cast<void*>(1), 5, 10, Proc), 0u);  // only window-less timers
    EXPECT_EQ(SetTimer(nullptr, 5, 10, nullptr), 0u);
    uintptr_t id = SetTimer(nullptr, 1700000000, 10, Proc);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(PumpUntil([] { return g_procCalls > 0; }));
    EXPECT_EQ(g_procId, id);
    EXPECT_EQ(g_procMessage, kWmTimer);
    EXPECT_TRUE(KillTimer(nullptr, id));
    EXPECT_FALSE(KillTimer(nullptr, id));
}

TEST(MessagePump, QuitRequestStaysPendingAndStopsDispatch) {
    int calls = 0;
    TestInput::PostQueuedCall([&] { ++calls; });
    RequestQuit(3);
    EXPECT_TRUE(IsQuitRequested());
    EXPECT_EQ(RequestedExitCode(), 3);
    PumpFor(30);
    EXPECT_EQ(calls, 0);  // nothing is dispatched past the quit request
    EXPECT_TRUE(IsQuitRequested());
    // The main loop sees the request at once and takes it away.
    EXPECT_EQ(Application::Run(), 3);
    EXPECT_FALSE(IsQuitRequested());
    EXPECT_TRUE(PumpUntil([&] { return calls == 1; }));
}

TEST(MessagePump, QuitFromAHandlerEndsTheMainLoop) {
    WindowlessTimer::Start(0, [](uintptr_t id) {
        WindowlessTimer::Kill(id);
        Application::Quit(7);
    });
    EXPECT_EQ(Application::Run(), 7);
    EXPECT_FALSE(IsQuitRequested());
}

TEST(MessagePump, QtsOwnQuitCountsAsAQuitRequest) {
    bool sawRequest = false;
    int laterCalls = 0;
    TestInput::PostQueuedCall([&] {
        TestInput::PostQueuedCall([&] { ++laterCalls; });
        TestInput::QuitAsTheSystemDoes();  // what closing the last window does
        sawRequest = IsQuitRequested();
        ProcessPendingMessages();  // a wait inside the handler dispatches nothing now
    });
    EXPECT_EQ(Application::Run(), 0);
    EXPECT_TRUE(sawRequest);
    EXPECT_EQ(laterCalls, 0);
    EXPECT_FALSE(IsQuitRequested());
    EXPECT_TRUE(PumpUntil([&] { return laterCalls == 1; }));
}

namespace {

// Posts a chain of n queued calls, each posting the next.
void PostChain(int n, int& done, std::function<void(int)> atStep = nullptr) {
    if (n == 0) return;
    TestInput::PostQueuedCall([n, &done, atStep] {
        ++done;
        if (atStep) atStep(done);
        PostChain(n - 1, done, atStep);
    });
}

}  // namespace

// Work that posts follow-up work (as the browser engine does) runs to its end
// in one call, as a PeekMessage loop would run it.
TEST(MessagePump, EventsPostedDuringDispatchRunInTheSameCall) {
    int done = 0;
    PostChain(5, done);
    ProcessPendingMessages();
    EXPECT_EQ(done, 5);
}

TEST(MessagePump, QuitRequestedDuringDispatchStopsTheRest) {
    int done = 0;
    PostChain(5, done, [](int step) {
        if (step == 2) RequestQuit(3);
    });
    ProcessPendingMessages();
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(IsQuitRequested());
    ProcessPendingMessages();
    EXPECT_EQ(done, 2);
    ClearQuitRequest();
    ProcessPendingMessages();
    EXPECT_EQ(done, 5);
}

// A step that takes a while (or waits for a processor on a busy machine) does
// not cut a short chain: the time bound is for work that never runs dry.
TEST(MessagePump, SlowStepsDoNotCutAShortChain) {
    int done = 0;
    PostChain(5, done, [](int) { Sleep(10); });
    ProcessPendingMessages();
    EXPECT_EQ(done, 5);
}

TEST(MessagePump, WorkThatNeverRunsDryDoesNotHoldTheCaller) {
    struct Chain {
        int done = 0;
        bool stop = false;
    };
    auto chain = std::make_shared<Chain>();
    std::function<void()> step = [chain, &step] {
        ++chain->done;
        if (!chain->stop) TestInput::PostQueuedCall(step);
    };
    TestInput::PostQueuedCall(step);
    ProcessPendingMessages();  // returns although the chain goes on
    EXPECT_GT(chain->done, 1);
    const int seen = chain->done;
    chain->stop = true;
    EXPECT_TRUE(PumpUntil([&] { return chain->done == seen + 1; }));
    PumpFor(20);
    EXPECT_EQ(chain->done, seen + 1);
}

// The user's input stays queued through the pump and through a wait without
// input, which still sleeps (it does not spin on the input it leaves), and
// comes in order at the next wait that takes input; other work goes on.
TEST(MessagePump, ThePumpLeavesTheUsersInputForTheNextWait) {
    struct Case {
        const char* name;
        std::function<void(int& looks)> dispatch;
    } cases[] = {
        {"the pump", [](int&) { ProcessPendingMessages(); }},
        {"a wait without input",
         [](int& looks) {
             EXPECT_FALSE(WaitWithoutInputFor(100, [&] {
                 ++looks;
                 return false;
             }));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClickTarget target;
        TestInput::QueueClickAsTheWindowSystemDoes(target.face);
        TestInput::QueueClickAsTheWindowSystemDoes(target.face);
        int posted = 0, looks = 0;
        TestInput::PostQueuedCall([&] { ++posted; });
        c.dispatch(looks);
        EXPECT_EQ(posted, 1);
        EXPECT_EQ(target.clicks, 0);
        // Naps, or a spin on the input left queued, would look tens of times.
        EXPECT_LE(looks, 10);
        // It comes at once: a wait that slept on it would end only at its time-out.
        EXPECT_TRUE(WaitWithMessagesFor(2000, [&] { return target.clicks == 2; }));
    }
}

// A click that waits while a tick falls due (the program held, then let go)
// runs after the tick, also when the tick's handler pumps: the work a click
// starts never runs inside another handler.
TEST(MessagePump, AClickQueuedWithADueTickRunsAfterTheTick) {
    ClickTarget target;
    int ticks = 0;
    const uintptr_t id = WindowlessTimer::Start(10, [&](uintptr_t) {
        ++ticks;
        target.busy = true;
        ProcessPendingMessages();
        target.busy = false;
    });
    ASSERT_NE(id, 0u);
    for (int i = 0; i < 5; ++i) {
        const int seen = target.clicks;
        TestInput::QueueClickAsTheWindowSystemDoes(target.face);
        Sleep(25);  // the tick falls due behind the click
        EXPECT_TRUE(WaitWithMessagesFor(2000, [&] { return target.clicks > seen; }));
    }
    WindowlessTimer::Kill(id);
    EXPECT_GT(ticks, 0);
    EXPECT_FALSE(target.clickedWhileBusy);
}

// While a quit is pending a wait dispatches nothing; it sleeps until the
// worker that ends it wakes it, neither in naps of its own nor to the bound
// for a wake-up gone astray: on a clock that stands still that bound never
// comes, and only a wake-up that does not count would leave the wait asleep.
TEST(MessagePump, AWaitWithAQuitPendingSleepsUntilTheWorkerWakesIt) {
    ScopedFakeClock clock;
    RequestQuit(0);
    std::atomic<int> looks{0};
    std::atomic<bool> done{false}, ended{false}, boundReached{false};
    std::thread worker([&] {
        while (looks.load() == 0) std::this_thread::yield();
        // Time for naps to show in the looks.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        done.store(true);
        WakeUserInterfaceThread();
        // Only a hang gets here: the bound passes and ends the sleep, late.
        const auto hang = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHangMs);
        while (!ended.load() && std::chrono::steady_clock::now() < hang)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!ended.load()) {
            boundReached.store(true);
            clock->Advance(1000);
        }
    });
    WaitWithMessagesUntil([&] {
        ++looks;
        return done.load();
    });
    ended.store(true);
    worker.join();
    ClearQuitRequest();
    EXPECT_FALSE(boundReached.load()) << "the worker's wake-up did not end the sleep";
    // Naps of 1 ms would look about fifty times.
    EXPECT_LE(looks.load(), 5);
}
