/*
 * Hands window-less timers to the current TimerService. SetTimer and KillTimer adapt the Windows
 * form by wrapping the procedure in a closure that supplies the null window, kWmTimer and the tick
 * count.
 */
#include "platform/os/WindowlessTimer.h"

#include "platform/os/Clock.h"
#include "platform/os/TimerService.h"

#include <utility>

uintptr_t WindowlessTimer::Start(int intervalMs, std::function<void(uintptr_t)> procedure) {
    // An empty procedure is refused before the service is asked.
    if (!procedure) return 0;
    return TimerService::Current().Start(intervalMs, std::move(procedure));
}

// 0 means refused, so it never reaches the service.
bool WindowlessTimer::Kill(uintptr_t id) { return id != 0 && TimerService::Current().Kill(id); }

int WindowlessTimer::Count() { return TimerService::Current().Count(); }

uintptr_t SetTimer(void* window, uintptr_t, unsigned intervalMs, TimerProc proc) {
    if (window || !proc) return 0;
    // Clamps to INT_MAX instead of wrapping negative: 0xFFFFFFFF becomes 0x7FFFFFFF.
    int ms = intervalMs > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(intervalMs);
    return WindowlessTimer::Start(ms, [proc](uintptr_t id) { proc(nullptr, kWmTimer, id, GetTickCount()); });
}

bool KillTimer(void* window, uintptr_t id) {
    if (window) return false;
    return WindowlessTimer::Kill(id);
}
