#pragma once
// What the program is busy with that its main window may not close under: a
// run, an export, a message that must be read first. A task is in it for as
// long as it keeps the Hold that Enter gave it. A close asks only IsBusy,
// asks the tasks to stop (StopAll) and goes on once the last task has left
// (OnIdle); a new long task adds itself here and nowhere else.

#include "platform/core/EventConnection.h"

#include <functional>
#include <map>

class BusyWork {
public:
    // Asks a task to end early; it stays busy until it has.
    using Stop = std::function<void()>;

    // A task's place in the busy work, left when the hold goes. Safe when the
    // busy work has gone before it (its owner was destroyed under the task).
    class Hold {
    public:
        // A hold in no busy work (a panel without a window).
        Hold() = default;
        Hold(Hold&& other) noexcept;
        Hold& operator=(Hold&& other) noexcept;
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { Leave(); }

        // Replaces the task's stop; an empty one: the task cannot be stopped
        // (a message waits for its reader).
        void SetStop(Stop stop);
        // Leaves now: the last task to leave calls OnIdle.
        void Leave();

    private:
        friend class BusyWork;
        Hold(BusyWork& work, int id);
        // The busy work while it lives, else null.
        BusyWork* Work() const;

        BusyWork* work_ = nullptr;
        Liveness::Token alive_;
        int id_ = 0;
    };

    BusyWork() = default;
    BusyWork(const BusyWork&) = delete;
    BusyWork& operator=(const BusyWork&) = delete;

    // Enters a task; stop, when given, asks it to end early.
    [[nodiscard]] Hold Enter(Stop stop = nullptr);
    bool IsBusy() const { return !tasks_.empty(); }
    // Asks every task that can stop to stop; each leaves once it has ended.
    void StopAll();

    // Called each time the last task has left.
    std::function<void()> OnIdle;

private:
    void Leave(int id);

    std::map<int, Stop> tasks_;
    int nextId_ = 1;
    Liveness liveness_;
};
