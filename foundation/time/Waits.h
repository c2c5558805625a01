#pragma once
// Plain waits of the user-interface thread that keep the window responsive.

#include "platform/core/Boxed.h"

#include <cstdint>

// Waits up to ms (tick count), processing messages and sleeping between them
// (WaitWithMessagesFor), until stop holds true or a quit request is pending
// (the main window is closing). Returns the milliseconds it took. 0 or a
// negative time returns at once. Callers without a flag pass BoxedBool(false).
int64_t DelayWithMessages(int64_t ms, const BoxedBool& stop);
