// The busy work a close of the main window waits for: tasks enter and leave
// by their holds, a stop reaches the tasks that can stop, and the idle
// callback comes once, when the last one has left.

#include "app/BusyWork.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

namespace {

TEST(BusyWork, TheLastTaskToLeaveCallsTheIdleCallbackOnce) {
    BusyWork work;
    int idle = 0;
    work.OnIdle = [&] { ++idle; };
    EXPECT_FALSE(work.IsBusy());
    {
        BusyWork::Hold run = work.Enter();
        std::optional<BusyWork::Hold> exportHold = work.Enter();
        EXPECT_TRUE(work.IsBusy());
        exportHold.reset();
        EXPECT_TRUE(work.IsBusy());
        EXPECT_EQ(idle, 0);
        // A moved hold leaves once, from where it went.
        BusyWork::Hold moved = std::move(run);
        run.Leave();
        EXPECT_TRUE(work.IsBusy());
        EXPECT_EQ(idle, 0);
    }
    EXPECT_FALSE(work.IsBusy());
    EXPECT_EQ(idle, 1);
    // An empty hold is in no busy work.
    BusyWork::Hold none;
    none.Leave();
    EXPECT_EQ(idle, 1);
}

TEST(BusyWork, StopAllAsksTheTasksThatCanStop) {
    BusyWork work;
    int runStops = 0, exportStops = 0;
    BusyWork::Hold run = work.Enter([&] { ++runStops; });
    BusyWork::Hold exportHold = work.Enter([&] { ++exportStops; });
    BusyWork::Hold message = work.Enter();
    work.StopAll();
    EXPECT_EQ(runStops, 1);
    EXPECT_EQ(exportStops, 1);
    // The export now only shows its message: nothing of it is left to stop,
    // and the stop leaves no task.
    exportHold.SetStop(nullptr);
    work.StopAll();
    EXPECT_EQ(runStops, 2);
    EXPECT_EQ(exportStops, 1);
    EXPECT_TRUE(work.IsBusy());
}

// A stop that ends its task at once leaves the others to be asked; the idle
// callback may enter a new task, which keeps the work busy.
TEST(BusyWork, AStopOrTheIdleCallbackMayChangeTheTasks) {
    BusyWork work;
    std::optional<BusyWork::Hold> first, second;
    int secondStops = 0;
    first = work.Enter([&] { first.reset(); });
    second = work.Enter([&] { ++secondStops; });
    work.StopAll();
    EXPECT_FALSE(first.has_value());
    EXPECT_EQ(secondStops, 1);
    std::optional<BusyWork::Hold> next;
    work.OnIdle = [&] { next = work.Enter(); };
    second.reset();
    EXPECT_TRUE(work.IsBusy());
}

TEST(BusyWork, AHoldOutlivingItsBusyWorkLeavesNothing) {
    auto work = std::make_unique<BusyWork>();
    int idle = 0;
    work->OnIdle = [&] { ++idle; };
    BusyWork::Hold hold = work->Enter([] {});
    work.reset();
    hold.SetStop(nullptr);
    hold.Leave();
    EXPECT_EQ(idle, 0);
}

}  // namespace
