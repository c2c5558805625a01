#pragma once
// Binding of one component event to a handler.

#include "platform/core/Text.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class ObjectBase;

// Arguments of an event; each event names what its fields hold
// (for a mouse event: Arg1 = x, Arg2 = y, Arg3 = key flags).
struct EventArgs {
    int64_t Arg1 = 0;
    int64_t Arg2 = 0;
    int64_t Arg3 = 0;
    int64_t Arg4 = 0;
    Text TextArg;
    void* Pointer = nullptr;
};

// Liveness of a handler's owner. The owner keeps a Liveness member; a binding
// keeps a counted token to it and never calls a handler whose owner is gone.
// Copies of an owner get a fresh liveness of their own.
class Liveness {
public:
    using Token = std::shared_ptr<std::atomic<bool>>;
    Liveness() : alive_(std::make_shared<std::atomic<bool>>(true)) {}
    Liveness(const Liveness&) : Liveness() {}
    Liveness& operator=(const Liveness&) { return *this; }
    ~Liveness() { *alive_ = false; }
    Token GetToken() const { return alive_; }

private:
    Token alive_;
};

// A handler receives the component that raised the event, the binding's user
// value and the event's arguments, and returns an int that most events ignore.
class EventConnection {
public:
    using Handler = std::function<int(ObjectBase* sender, intptr_t userValue, EventArgs& args)>;

    // owner: the handler owner's liveness token, or null for a handler that owns nothing.
    void Bind(Handler handler, intptr_t userValue = 0, Liveness::Token owner = nullptr);
    void Unbind();
    bool IsBound() const { return static_cast<bool>(handler_); }

    // Yields the handler and user value while bound and the owner lives; the
    // returned token keeps the owner's liveness record for the call.
    bool AcquireHandler(Handler& handler, intptr_t& userValue, Liveness::Token& owner) const;

    // Calls the handler; an unbound event (or a dead owner) does nothing and gives fallback.
    int Fire(ObjectBase* sender, EventArgs& args, int fallback = 0) const;
    int Fire(ObjectBase* sender, int fallback = 0) const;

private:
    Handler handler_;
    intptr_t userValue_ = 0;
    Liveness::Token owner_;
};
