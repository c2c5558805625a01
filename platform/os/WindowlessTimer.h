#pragma once
// Window-less timers of the user-interface thread, over TimerService::Current()
// (platform/os/TimerService.h). A procedure is called only from that thread's
// event dispatch (the main loop, modal loops and ProcessPendingMessages), never
// from inside Start or Kill.

#include <cstdint>
#include <functional>

// The system timer procedure form: (window, message, timer identifier, tick count).
// Window-less timers pass a null window and kWmTimer.
using TimerProc = void (*)(void* window, unsigned message, uintptr_t id, uint32_t tickCount);
constexpr unsigned kWmTimer = 0x0113;

namespace WindowlessTimer {

// Starts a repeating timer; returns its identifier, 0 when refused (no
// application object, not the user-interface thread, no procedure). Intervals
// below 10 ms run at 10 ms. The procedure may kill its own timer or others.
uintptr_t Start(int intervalMs, std::function<void(uintptr_t id)> procedure);
// Ends the timer; it never ticks again, even when a tick was already due.
// False for an unknown identifier.
bool Kill(uintptr_t id);
// Number of running timers (tests).
int Count();

}  // namespace WindowlessTimer

// The Windows calls over the same timers. window must be null; the proposed
// identifier is disregarded, as the system does for window-less timers.
uintptr_t SetTimer(void* window, uintptr_t proposedId, unsigned intervalMs, TimerProc proc);
bool KillTimer(void* window, uintptr_t id);
