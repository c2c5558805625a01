#pragma once
// Timers for tests without a window system: they tick only when the test says so.

#include "platform/os/TimerService.h"

#include <map>
#include <memory>
#include <vector>

class FakeTimerService final : public TimerService {
public:
    uintptr_t Start(int intervalMs, std::function<void(uintptr_t)> procedure) override {
        uintptr_t id = ++lastId_;
        timers_[id] = {intervalMs, std::make_shared<std::function<void(uintptr_t)>>(std::move(procedure))};
        return id;
    }
    bool Kill(uintptr_t id) override { return timers_.erase(id) > 0; }
    int Count() override { return static_cast<int>(timers_.size()); }

    // Ticks the timer once; false when it does not run. The procedure may kill it.
    bool Tick(uintptr_t id) {
        auto it = timers_.find(id);
        if (it == timers_.end()) return false;
        auto procedure = it->second.procedure;
        (*procedure)(id);
        return true;
    }
    // The running timers started with intervalMs, oldest first.
    std::vector<uintptr_t> RunningWithInterval(int intervalMs) const {
        std::vector<uintptr_t> ids;
        for (const auto& [id, timer] : timers_)
            if (timer.intervalMs == intervalMs) ids.push_back(id);
        return ids;
    }
    // The interval a running timer was started with (-1 when it does not run).
    int IntervalOf(uintptr_t id) const {
        auto it = timers_.find(id);
        return it == timers_.end() ? -1 : it->second.intervalMs;
    }

private:
    struct Timer {
        int intervalMs = 0;
        std::shared_ptr<std::function<void(uintptr_t)>> procedure;
    };
    std::map<uintptr_t, Timer> timers_;
    uintptr_t lastId_ = 0;
};

// Installs fake timers for the lifetime of the scope.
class ScopedFakeTimers {
public:
    ScopedFakeTimers() { TimerService::Install(&timers_); }
    ~ScopedFakeTimers() { TimerService::Install(nullptr); }
    ScopedFakeTimers(const ScopedFakeTimers&) = delete;
    ScopedFakeTimers& operator=(const ScopedFakeTimers&) = delete;
    FakeTimerService* operator->() { return &timers_; }

private:
    FakeTimerService timers_;
};
