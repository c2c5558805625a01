/*
 * Measures how long a message-pumping wait actually took, from tick counts read before and after
 * it.
 */
#include "foundation/time/Waits.h"

#include "platform/os/Clock.h"
#include "platform/os/MessagePump.h"

int64_t DelayWithMessages(int64_t ms, const BoxedBool& stop) {
    const uint64_t start = GetTickCount64();
    WaitWithMessagesFor(ms, [&] { return stop.Value; });
    return static_cast<int64_t>(GetTickCount64() - start);
}
