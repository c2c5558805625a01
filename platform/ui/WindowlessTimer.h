#pragma once
// Window-less timers of the user-interface thread: the functions of
// platform/os/WindowlessTimer.h, served by Qt timers.

#include "platform/os/WindowlessTimer.h"

// Registers (true) or withdraws (false) Qt's timers as the system
// TimerService; Application::Create and Destroy call it.
void UseQtTimers(bool on);
