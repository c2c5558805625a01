#pragma once
// The user-interface thread's message processing for waits and long loops,
// over MessagePumpService::Current() (platform/os/MessagePumpService.h). The
// quit request state lives here, without a window system.

#include <cstdint>
#include <functional>

// Holds the user's input: dispatches everything else that waits for the
// user-interface thread, never a click, a key, the wheel, a pointer move or a
// window's close button, which stay queued in their order for the next wait or
// the main loop. Keeps the window alive inside long work (an export's time
// slices, the page parser, a read of dropped folders): paints, timers, posted
// calls, the window system's own events and what handlers post meanwhile run
// until none is left (for at most about 20 ms), then it returns. So the work a
// click starts (a run, an export, a box) never runs inside the handler that
// pumps, only once it has returned; a handler it runs does not wait or ask
// (IsInsideHeldDispatch). A quit request is never consumed here: once one is
// pending, nothing more is dispatched and it stays pending for the main loop.
// Without an application object, or off the user-interface thread, it does
// nothing.
void ProcessPendingMessages();

// While one lives, ProcessPendingMessages dispatches nothing; waits
// (WaitWithMessagesUntil) still do, so whatever a wait needs still runs. For
// a window that is being made: nothing of it is on the screen yet, and the
// pumps of its controls would only run other work (timers, the browser
// engine's start-up) ahead of it.
class PendingMessagesHold {
public:
    PendingMessagesHold();
    ~PendingMessagesHold();
    PendingMessagesHold(const PendingMessagesHold&) = delete;
    PendingMessagesHold& operator=(const PendingMessagesHold&) = delete;
};

// Processes messages, the user's input too, until done() holds, sleeping
// while none arrive: the thread wakes for each message, for
// WakeUserInterfaceThread, which the thread that makes done() true calls
// after it, and after 100 ms without either (a wake-up gone astray). While a
// quit request is pending nothing is dispatched: the thread sleeps until
// WakeUserInterfaceThread, with the same bound on the Clock in use.
void WaitWithMessagesUntil(const std::function<bool()>& done);
// Processes messages, the user's input too, until done() holds, ms have
// passed on the Clock in use or a quit request is pending, sleeping while
// none arrive: the thread wakes for each message, for WakeUserInterfaceThread
// and at the time-out, never in turns of its own. True when done() held; 0
// or a negative ms only looks at done().
bool WaitWithMessagesFor(int64_t ms, const std::function<bool()>& done);
// WaitWithMessagesFor without the user's input, which stays queued as in
// ProcessPendingMessages: for a synchronous call that waits on the window
// system's own work (a script's result from the browser engine), so that no
// handler of the user's runs inside it.
bool WaitWithoutInputFor(int64_t ms, const std::function<bool()>& done);
// True while ProcessPendingMessages or WaitWithoutInputFor dispatches, that
// is while a handler runs inside another handler's work: a handler that would
// start work of the user's (ask in a box) waits until this is false.
bool IsInsideHeldDispatch();
// Refuses what takes the user's input (a wait, a box, a dialog, a menu; what
// names it) while a held dispatch is under it: a click there would start its
// work inside another handler's. Compiled in Debug and RelWithDebInfo builds
// (the tests' and ./dev run's), where a refusal calls the handler in force;
// a Release build leaves it out. The default handler writes what it refused
// to stderr and, in a Debug build, aborts; the test suites fail the test and
// the gallery's scenes abort. The caller goes on when the handler returns.
void RefuseInsideHeldDispatch(const char* what);
using HeldDispatchRefusalHandler = void (*)(const char* what);
// The handler a refusal calls from now on (nullptr: the default); returns the
// one before (nullptr for the default).
HeldDispatchRefusalHandler SetHeldDispatchRefusalHandler(HeldDispatchRefusalHandler handler);
// Handlers to install: one writes what was refused to stderr, the other also aborts.
void ReportHeldDispatchRefusal(const char* what);
void AbortOnHeldDispatchRefusal(const char* what);
// True in the builds that refuse (Debug, RelWithDebInfo).
bool HeldDispatchRefusalsCompiledIn();
// Wakes the user-interface thread's WaitWithMessagesUntil or
// WaitWithMessagesFor to look at its condition again; callable from any thread.
void WakeUserInterfaceThread();

// True on the thread that runs the message loop (the one that made the
// application object); false on every thread when there is none.
bool IsUserInterfaceThread();

// True while a quit request (Application::Quit) waits for the main loop to see it.
bool IsQuitRequested();
// The exit code of the pending quit request (0 when none).
int RequestedExitCode();
// Records a quit request; Application::Quit calls it.
void RequestQuit(int exitCode);
// Takes the pending request away (the main loop when it ends, and tests).
void ClearQuitRequest();
