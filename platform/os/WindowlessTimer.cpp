#include "platform/os/WindowlessTimer.h"

#include "platform/os/Clock.h"
#include "platform/os/TimerService.h"

#include <atomic>

namespace {

class NoTimers final : public TimerService {
public:
    uintptr_t Start(int, std::function<void(uintptr_t)>) override { return 0; }
    bool Kill(uintptr_t) override { return false; }
    int Count() override { return 0; }
};

NoTimers g_none;
std::atomic<TimerService*> g_system{nullptr};
std::atomic<TimerService*> g_installed{nullptr};

}  // namespace

TimerService& TimerService::Current() {
    if (TimerService* s = g_installed.load()) return *s;
    if (TimerService* s = g_system.load()) return *s;
    return g_none;
}

void TimerService::Install(TimerService* service) { g_installed.store(service); }

void TimerService::SetSystem(TimerService* service) { g_system.store(service); }

uintptr_t WindowlessTimer::Start(int intervalMs, std::function<void(uintptr_t)> procedure) {
    if (!procedure) return 0;
    return TimerService::Current().Start(intervalMs, std::move(procedure));
}

bool WindowlessTimer::Kill(uintptr_t id) { return id != 0 && TimerService::Current().Kill(id); }

int WindowlessTimer::Count() { return TimerService::Current().Count(); }

uintptr_t SetTimer(void* window, uintptr_t, unsigned intervalMs, TimerProc proc) {
    if (window || !proc) return 0;
    int ms = intervalMs > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(intervalMs);
    return WindowlessTimer::Start(ms, [proc](uintptr_t id) { proc(nullptr, kWmTimer, id, GetTickCount()); });
}

bool KillTimer(void* window, uintptr_t id) {
    if (window) return false;
    return WindowlessTimer::Kill(id);
}
