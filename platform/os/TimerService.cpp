/*
 * Resolves the timer service in use. An installed one wins, then the registered system one, then a
 * fallback whose Start returns 0, whose Kill returns false and whose Count returns 0.
 */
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
// Both pointers are atomic, so Install or SetSystem and a load in Current never race.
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
