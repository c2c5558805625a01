// The core's message pump, timer and shell services without a window system:
// nothing installed means no user-interface thread, no timers and no shell;
// installed fakes serve the same free functions the layers above call.

#include "platform/os/MessagePump.h"
#include "platform/os/ShellServices.h"
#include "platform/os/WindowlessTimer.h"
#include "tests/support/doubles/FakeClock.h"
#include "tests/support/doubles/FakeMessagePump.h"
#include "tests/support/doubles/FakeShell.h"
#include "tests/support/doubles/FakeTimerService.h"

#include <gtest/gtest.h>

#include <vector>

TEST(UiThreadServices, WithoutAWindowSystemNothingRuns) {
    EXPECT_FALSE(IsUserInterfaceThread());
    ProcessPendingMessages();  // does nothing
    EXPECT_EQ(WindowlessTimer::Start(10, [](uintptr_t) {}), 0u);
    EXPECT_FALSE(WindowlessTimer::Kill(1));
    EXPECT_EQ(WindowlessTimer::Count(), 0);
    EXPECT_FALSE(SetClipboardText(u"x"));
    EXPECT_EQ(MessageBoxW(nullptr, u"text", u"caption", MB_OK), 0);
    EXPECT_FALSE(OpenInShell(u"https://example.com/"));
}

TEST(UiThreadServices, FakePumpRunsQueuedCallsUntilAQuitIsRequested) {
    ScopedFakeMessagePump pump;
    EXPECT_TRUE(IsUserInterfaceThread());
    int calls = 0;
    pump->queued.push_back([&] {
        ++calls;
        pump->queued.push_back([&] { ++calls; });  // waits for the next pump
    });
    ProcessPendingMessages();
    EXPECT_EQ(calls, 1);
    RequestQuit(3);
    ProcessPendingMessages();  // a pending quit stops dispatching
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(RequestedExitCode(), 3);
    ClearQuitRequest();
    ProcessPendingMessages();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(pump->pumps, 2);
}

// A timed wait sleeps each round for the time it has left, never for the
// pump's own bound (an untimed round's, about 100 ms): a short wait ends at
// its time, and a message in between leaves the rest to the next round.
TEST(UiThreadServices, ATimedWaitSleepsEachRoundForTheTimeLeft) {
    struct Case {
        const char* name;
        uint32_t ms;
        std::vector<uint64_t> messages;  // ticks after the start
        std::vector<uint32_t> bounds;
    } cases[] = {
        {"a short wait", 30, {}, {30}},
        {"a wait longer than the pump's bound", 250, {}, {250}},
        {"a message in between", 30, {10}, {30, 20}},
        {"messages in a long wait", 250, {100, 220}, {250, 150, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedFakeClock clock;
        ScopedFakeMessagePump pump;
        const uint64_t start = clock->TickCount64();
        for (uint64_t at : c.messages) pump->At(start + at, [] {});
        // Bounded, so that a wait whose rounds let the clock stand fails here.
        int looks = 0;
        EXPECT_FALSE(WaitWithMessagesFor(c.ms, [&] { return ++looks > 20; }));
        EXPECT_EQ(pump->bounds, c.bounds);
        EXPECT_EQ(clock->TickCount64() - start, c.ms);
    }
}

TEST(UiThreadServices, FakeTimersServeTheWindowsCalls) {
    ScopedFakeTimers timers;
    std::vector<uintptr_t> ticks;
    uintptr_t id = WindowlessTimer::Start(25, [&](uintptr_t t) { ticks.push_back(t); });
    ASSERT_NE(id, 0u);
    EXPECT_EQ(timers->IntervalOf(id), 25);
    EXPECT_EQ(WindowlessTimer::Start(25, nullptr), 0u);  // no procedure
    EXPECT_TRUE(timers->Tick(id));
    EXPECT_EQ(ticks, std::vector<uintptr_t>{id});

    // A timer procedure cannot capture: its counters live on, so each run of
    // the test (--gtest_repeat) starts them again.
    static int procTicks;
    static unsigned procMessage;
    procTicks = 0;
    procMessage = 0;
    uintptr_t proc = SetTimer(nullptr, 99, 40, [](void*, unsigned message, uintptr_t, uint32_t) {
        ++procTicks;
        procMessage = message;
    });
    EXPECT_NE(proc, 0u);
    EXPECT_EQ(SetTimer(reinterpret_cast<void*>(1), 0, 40, [](void*, unsigned, uintptr_t, uint32_t) {}), 0u);
    EXPECT_TRUE(timers->Tick(proc));
    EXPECT_EQ(procTicks, 1);
    EXPECT_EQ(procMessage, kWmTimer);
    EXPECT_EQ(WindowlessTimer::Count(), 2);
    EXPECT_TRUE(KillTimer(nullptr, proc));
    EXPECT_TRUE(WindowlessTimer::Kill(id));
    EXPECT_FALSE(WindowlessTimer::Kill(id));
    EXPECT_FALSE(timers->Tick(id));
}

TEST(UiThreadServices, InstalledShellTakesOnlyWebAddressesToTheBrowser) {
    ScopedFakeShell shell;
    EXPECT_TRUE(OpenInShell(u"https://item.jd.com/1.html"));
    EXPECT_FALSE(OpenInShell(u"javascript:alert(1)"));
    EXPECT_FALSE(OpenInShell(u"relative/path"));
    ASSERT_EQ(shell->openedUrls.size(), 1u);
    EXPECT_TRUE(SetClipboardText(u"x"));
    EXPECT_EQ(GetClipboardText(), u"x");
}
