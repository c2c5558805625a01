#pragma once
// Window-less timers of the user-interface thread as a service, so that code
// without a window system (foundation/) can run timers. The window framework
// (platform/ui) registers the real one when the application object is made;
// tests may install a FakeTimerService.

#include <cstdint>
#include <functional>

class TimerService {
public:
    virtual ~TimerService() = default;

    // The contract of WindowlessTimer::Start, Kill and Count
    // (platform/os/WindowlessTimer.h).
    virtual uintptr_t Start(int intervalMs, std::function<void(uintptr_t id)> procedure) = 0;
    virtual bool Kill(uintptr_t id) = 0;
    virtual int Count() = 0;

    // The service in use: an installed one, else the registered system one,
    // else one that refuses every timer.
    static TimerService& Current();
    // For tests: Install(nullptr) goes back to the system one. Not owned.
    static void Install(TimerService* service);
    // For the window framework: the timers of the running application
    // (nullptr when it ends). Not owned.
    static void SetSystem(TimerService* service);
};
