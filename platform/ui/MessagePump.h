#pragma once
// The user-interface thread's message processing: the functions of
// platform/os/MessagePump.h, and what only the window framework does.

#include "platform/os/MessagePump.h"

#include <functional>

class QObject;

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

// Runs action on a later turn, once no held dispatch is under it: work that
// may wait or ask (a drop's read and its folder question, a requested close's
// questions) must not run inside another handler's work. A single-shot timer
// of context (gone with it), armed again every kHeldDispatchRetryMs while a
// held dispatch is under it: a timer, not a posted call, so the dispatch that
// holds it does not run it round and round.
void RunOutsideHeldDispatch(QObject* context, std::function<void()> action);
inline constexpr int kHeldDispatchRetryMs = 10;
