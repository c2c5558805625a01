/*
 * Drives two timer classes through the message loop. CenWuShiZhongLei starts a window-less system
 * timer, records its identifier in a locked registry that maps it to the object's address, and
 * raises TickEvent with itself as sender. CenWuShiZhongJingTaiLei calls a plain callback and is
 * never registered. Each test compares WindowlessTimer::Count with the count taken at its start to
 * show that stopping, deleting, copying, assigning and resetting release the system timer. Ticks
 * only arrive while messages are pumped, so the tests wait with DelayWithMessages.
 */
#include "foundation/time/CenWuShiZhongJingTaiLei.h"
#include "foundation/time/CenWuShiZhongLei.h"
#include "foundation/GlobalObjects.h"
#include "foundation/time/Waits.h"
#include "platform/core/Streams.h"
#include "platform/os/Random.h"
#include "platform/ui/WindowlessTimer.h"
#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// The registry lookup happens under its lock, and 0 means the identifier is not registered.
intptr_t RegisteredOwner(uintptr_t id) {
    MutexLocker lock(TimerRegistryLock());
    return TimerRegistry().Get(static_cast<intptr_t>(id), 0);
}

// True only when the timer holds an identifier and the registry maps that identifier to this
// object.
bool IsRegisteredTo(const CenWuShiZhongLei& timer) {
    return timer.TimerId() != 0 && RegisteredOwner(timer.TimerId()) == reinterpret_cast<intptr_t>(&timer);
}

// Pumps messages until done holds true, or until a hang.
void PumpUntil(const BoxedBool& done) { DelayWithMessages(kHangMs, done); }

}  // namespace

// Each step sets an interval and checks the stored value, the registration, the system timer count
// and whether the identifier changed.
TEST(Timers, SetIntervalTable) {
    const int systemTimersBefore = WindowlessTimer::Count();
    CenWuShiZhongLei timer;
    EXPECT_EQ(timer.TimerId(), 0u);
    EXPECT_EQ(timer.Interval(), 0);

    struct Step {
        int32_t ms;
        int32_t interval;   // stored afterwards
        bool running;       // a system timer runs and is registered
        bool sameId;        // the identifier is the one before the step
    } steps[] = {
        {100, 100, true, false},   // starts
        {100, 100, true, true},    // the stored interval again does nothing
        {200, 200, true, false},   // restarts under a new identifier
        {0, 0, false, false},      // kills and unregisters
        {0, 0, false, true},       // again: nothing
        {100, 100, true, false},
        {-5, -5, false, false},    // stops and stores -5
        {-5, -5, false, true},     // again: nothing
        {100, 100, true, false},   // starts again
    };
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
        const Step& s = steps[i];
        const uintptr_t before = timer.TimerId();
        timer.SetInterval(s.ms);
        EXPECT_EQ(timer.Interval(), s.interval) << "step " << i;
        EXPECT_EQ(IsRegisteredTo(timer), s.running) << "step " << i;
        EXPECT_EQ(WindowlessTimer::Count(), systemTimersBefore + (s.running ? 1 : 0)) << "step " << i;
        if (s.sameId) {
            EXPECT_EQ(timer.TimerId(), before) << "step " << i;
        } else if (before != 0) {
            EXPECT_EQ(RegisteredOwner(before), 0) << "old identifier still registered, step " << i;
        }
    }
    // Stop clears the interval to 0, unlike SetInterval(-5), which stores -5.
    timer.Stop();
    EXPECT_EQ(timer.TimerId(), 0u);
    EXPECT_EQ(timer.Interval(), 0);
    EXPECT_EQ(WindowlessTimer::Count(), systemTimersBefore);
}

TEST(Timers, RefusedStartKeepsTheInterval) {
    // The system refuses window-less timers off the user-interface thread.
    CenWuShiZhongLei timer;
    // A start attempted on another thread is refused. The interval is stored anyway, with no
    // identifier.
    std::thread([&] { timer.SetInterval(50); }).join();
    EXPECT_EQ(timer.TimerId(), 0u);
    EXPECT_EQ(timer.Interval(), 50);
    // Because 50 is already stored, this call is skipped and no start is retried on this thread.
    timer.SetInterval(50);  // already stored: not retried
    EXPECT_EQ(timer.TimerId(), 0u);
}

TEST(Timers, TickRaisesTheEventWithTheTimerAsSender) {
    CenWuShiZhongLei timer;
    int ticks = 0;
    ObjectBase* sender = nullptr;
    intptr_t user = 0;
    BoxedBool done;
    timer.TickEvent.Bind([&](ObjectBase* s, intptr_t u, EventArgs&) {
        sender = s;
        user = u;
        if (++ticks == 2) done.Value = true;
        return 0;
    }, 42);
    timer.SetInterval(10);
    PumpUntil(done);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(sender, &timer);
    EXPECT_EQ(user, 42);
}

TEST(Timers, HandlerThatDestroysItsOwnTimer) {
    const int systemTimersBefore = WindowlessTimer::Count();
    auto* timer = new CenWuShiZhongLei();
    int ticks = 0;
    BoxedBool done;
    timer->TickEvent.Bind([&](ObjectBase* s, intptr_t, EventArgs&) {
        ++ticks;
        delete static_cast<CenWuShiZhongLei*>(s);
        done.Value = true;
        return 0;
    });
    timer->SetInterval(10);
    // The identifier is read now because the pointer dangles once the handler deletes the timer.
    const uintptr_t id = timer->TimerId();
    PumpUntil(done);
    ASSERT_EQ(ticks, 1);
    EXPECT_EQ(RegisteredOwner(id), 0);
    EXPECT_EQ(WindowlessTimer::Count(), systemTimersBefore);
    // Pumping for another 60 ms proves that no further tick reaches the deleted object.
    DelayWithMessages(60, BoxedBool(false));
    EXPECT_EQ(ticks, 1);
}

TEST(Timers, HandlerThatStopsItsOwnTimer) {
    CenWuShiZhongLei timer;
    int ticks = 0;
    BoxedBool done;
    timer.TickEvent.Bind([&](ObjectBase* s, intptr_t, EventArgs&) {
        ++ticks;
        static_cast<CenWuShiZhongLei*>(s)->Stop();
        done.Value = true;
        return 0;
    });
    timer.SetInterval(10);
    PumpUntil(done);
    DelayWithMessages(60, BoxedBool(false));
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timer.TimerId(), 0u);
}

TEST(Timers, CopiesAndResetsNeverShareASystemTimer) {
    const int systemTimersBefore = WindowlessTimer::Count();
    CenWuShiZhongLei running;
    running.TextValue = u"t";
    running.SetInterval(100);
    ASSERT_TRUE(IsRegisteredTo(running));

    {
        // A clone is stopped; destroying it leaves the original's timer alone.
        std::unique_ptr<ObjectBase> clone(running.Clone());
        auto* copy = KindCast<CenWuShiZhongLei>(clone.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->TimerId(), 0u);
        EXPECT_EQ(copy->Interval(), 0);
        EXPECT_EQ(copy->TextValue, Text(u"t"));
    }
    EXPECT_TRUE(IsRegisteredTo(running));

    {
        // Assigning over a running timer stops the target's own timer first.
        CenWuShiZhongLei other;
        other.SetInterval(100);
        const uintptr_t otherId = other.TimerId();
        ASSERT_TRUE(other.Assign(running));
        EXPECT_EQ(other.TimerId(), 0u);
        EXPECT_EQ(RegisteredOwner(otherId), 0);
        // Only the running timer's own system timer remains.
        EXPECT_EQ(WindowlessTimer::Count(), systemTimersBefore + 1);

        CenWuShiZhongLei byCopy(running);
        EXPECT_EQ(byCopy.TimerId(), 0u);
        byCopy.SetInterval(100);  // starts a timer of its own
        EXPECT_TRUE(IsRegisteredTo(byCopy));
        // A copy must get a fresh identifier rather than sharing the original's.
        EXPECT_NE(byCopy.TimerId(), running.TimerId());
    }
    EXPECT_TRUE(IsRegisteredTo(running));
    EXPECT_EQ(WindowlessTimer::Count(), systemTimersBefore + 1);

    // A reset stops the timer.
    const uintptr_t id = running.TimerId();
    running.Reset();
    EXPECT_EQ(running.TimerId(), 0u);
    EXPECT_EQ(running.Interval(), 0);
    EXPECT_EQ(RegisteredOwner(id), 0);
    EXPECT_EQ(WindowlessTimer::Count(), systemTimersBefore);
}

TEST(Timers, StreamFormAndLoadNeverAdoptsAnIdentifier) {
    CenWuShiZhongLei timer;
    timer.TextValue = u"名";
    timer.SetInterval(100);
    MemoryOutputStream out;
    timer.Save(out);
    // With a one-character text the stream form is 18 bytes, and the identifier is not among what
    // Load takes back.
    ASSERT_EQ(out.Block().Size(), 8 + 4 + 4 + 2);

    CenWuShiZhongLei loaded;
    MemoryInputStream in(out.Block());
    loaded.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_EQ(loaded.TextValue, Text(u"名"));
    EXPECT_EQ(loaded.TimerId(), 0u);
    // Stopping the loaded object must not kill the saved timer's system timer.
    loaded.Stop();
    EXPECT_TRUE(IsRegisteredTo(timer));  // the loaded copy could not kill it

    // Only 6 of the 18 bytes are given, and Load leaves the stream status at -3.
    MemoryInputStream shortIn(out.Block().Data(), 6);
    loaded.Load(shortIn);
    EXPECT_EQ(shortIn.Status(), -3);
}

TEST(Timers, ConstructionSeedsTheGenerator) {
    // Constructing either class must seed the random generator.
    ResetRandomSeeded();
    CenWuShiZhongLei timer;
    EXPECT_TRUE(IsRandomSeeded());
    ResetRandomSeeded();
    CenWuShiZhongJingTaiLei plain;
    EXPECT_TRUE(IsRandomSeeded());
}

namespace {
int g_plainTicks = 0;
// Counts only timer messages, so other calls leave the count unchanged.
void PlainProc(void*, unsigned message, uintptr_t, uint32_t) {
    if (message == kWmTimer) ++g_plainTicks;
}
}  // namespace

TEST(Timers, PlainTimerCallsItsCallback) {
    const int systemTimersBefore = WindowlessTimer::Count();
    g_plainTicks = 0;
    CenWuShiZhongJingTaiLei timer;
    timer.Callback = &PlainProc;
    timer.SetInterval(10);
    ASSERT_NE(timer.TimerId(), 0u);
    // A plain timer runs without a registry entry.
    EXPECT_EQ(RegisteredOwner(timer.TimerId()), 0);  // never registered
    const uintptr_t first = timer.TimerId();
    timer.SetInterval(10);
    EXPECT_EQ(timer.TimerId(), first);

    // Pumps for at most 200 rounds of 10 ms until two ticks have arrived.
    for (int i = 0; i < 200 && g_plainTicks < 2; ++i) DelayWithMessages(10, BoxedBool(false));
    EXPECT_GE(g_plainTicks, 2);
    timer.SetInterval(0);
    EXPECT_EQ(timer.TimerId(), 0u);
    EXPECT_EQ(WindowlessTimer::Count(), systemTimersBefore);

    // The stream form carries the callback, but loading never adopts one.
    timer.TextValue = u"x";
    MemoryOutputStream out;
    timer.Save(out);
    // The plain form is 8 bytes longer than the registered class's form, and the callback is among
    // the saved data.
    EXPECT_EQ(out.Block().Size(), 8 + 8 + 4 + 4 + 2);
    CenWuShiZhongJingTaiLei loaded;
    MemoryInputStream in(out.Block());
    loaded.Load(in);
    EXPECT_EQ(loaded.Callback, nullptr);
    EXPECT_EQ(loaded.TextValue, Text(u"x"));
}
