#pragma once
// The user-interface thread's message processing as a service, so that code
// without a window system (foundation/, web/) can pump messages in its waits.
// The window framework (platform/ui) registers the real one when the
// application object is made; tests may install a FakeMessagePump.

#include <cstdint>

class MessagePumpService {
public:
    virtual ~MessagePumpService() = default;

    // Whether a round dispatches the user's input (clicks, keys, the wheel,
    // pointer moves, a window's close button) or leaves it queued, in its
    // order, for a round that does.
    enum class UserInput { Dispatched, Held };

    // Dispatches what waits for the user-interface thread (see
    // platform/os/MessagePump.h); does nothing off that thread.
    virtual void ProcessPendingMessages(UserInput input) = 0;
    // True on the thread that runs the message loop.
    virtual bool IsUserInterfaceThread() = 0;
    // One round of a wait: dispatches what is pending, the user's input
    // too, or sleeps until a message arrives or WakeUp is called (bounded,
    // about 100 ms). This one dispatches and naps 1 ms.
    virtual void WaitForMessages();
    // One round of a wait with a time-out: dispatches what is pending (the
    // user's input as input says), or sleeps until a message arrives, WakeUp
    // is called or ms have passed on Clock::Current(). This one, for a thread
    // without a window system and for a clock that no window system can
    // sleep on (a test's), lets that clock pass up to kWaitSliceMs, then
    // dispatches what came meanwhile.
    virtual void WaitForMessagesFor(uint32_t ms, UserInput input);
    static constexpr uint32_t kWaitSliceMs = 10;
    // Wakes the user-interface thread's event dispatcher once, so that its next
    // round looks at its queue again; a dispatch or a wait that held the user's
    // input calls it as it ends, so the next round that takes input finds what
    // it left at once (the window system does not wake for input left queued).
    virtual void WakeDispatcher() {}
    // Ends the user-interface thread's WaitForMessages; callable from any thread.
    virtual void WakeUp() {}

    // The service in use: an installed one, else the registered system one,
    // else one that has no user-interface thread (pumping does nothing).
    static MessagePumpService& Current();
    // For tests: Install(nullptr) goes back to the system one. Not owned.
    static void Install(MessagePumpService* service);
    // For the window framework: the service of the running application
    // (nullptr when it ends). Not owned.
    static void SetSystem(MessagePumpService* service);
};
