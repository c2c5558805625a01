/*
 * Holds one handler binding. Bind and Unbind set or clear the handler, user value and owner token
 * together, and Fire calls the handler only through AcquireHandler's checks.
 */
#include "platform/core/EventConnection.h"

void EventConnection::Bind(Handler handler, intptr_t userValue, Liveness::Token owner) {
    handler_ = std::move(handler);
    userValue_ = userValue;
    owner_ = std::move(owner);
}

void EventConnection::Unbind() {
    handler_ = nullptr;
    userValue_ = 0;
    owner_.reset();
}

bool EventConnection::AcquireHandler(Handler& handler, intptr_t& userValue, Liveness::Token& owner) const {
    if (!handler_) return false;
    // A null token has no owner to check; a false flag blocks the call.
    if (owner_ && !*owner_) return false;
    handler = handler_;
    userValue = userValue_;
    owner = owner_;
    return true;
}

int EventConnection::Fire(ObjectBase* sender, EventArgs& args, int fallback) const {
    Handler h;
    intptr_t user = 0;
    Liveness::Token owner;
    // Work on a copy: the handler may rebind or destroy this connection.
    if (!AcquireHandler(h, user, owner)) return fallback;
    return h(sender, user, args);
}

// Handlers take their arguments by reference, so this builds a default set.
int EventConnection::Fire(ObjectBase* sender, int fallback) const {
    EventArgs args;
    return Fire(sender, args, fallback);
}
