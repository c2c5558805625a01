#include "foundation/time/Waits.h"

#include "platform/os/Clock.h"
#include "platform/os/MessagePump.h"

int64_t DelayWithMessages(int64_t ms, const BoxedBool& stop) {
    const uint64_t start = GetTickCount64();
    for (;;) {
        const int64_t elapsed = static_cast<int64_t>(GetTickCount64() - start);
        if (elapsed >= ms || stop.Value || IsQuitRequested()) return elapsed;
        Sleep(10);
        ProcessPendingMessages();
    }
}
