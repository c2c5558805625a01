#pragma once
// The user-interface thread's message processing: the functions of
// platform/os/MessagePump.h, and what only the window framework does.

#include "platform/os/MessagePump.h"

// Makes Qt's own quit requests (the last window closed, a session ending) count
// as quit requests too; Application::Create calls it.
void WatchQuitEvents();
// Registers (true) or withdraws (false) Qt's event dispatch as the system
// MessagePumpService; Application::Create and Destroy call it.
void UseQtMessagePump(bool on);

// The name of the timer that bounds a wait's sleeping round, a child of the
// thread's event dispatcher while the round sleeps: its interval is the
// round's bound (for tests, which see it from a message that runs inside).
inline constexpr char kWaitRoundBoundName[] = "WaitRoundBound";
