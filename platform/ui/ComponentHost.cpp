/*
 * Drives a host's creation sequence and forwards window notifications to a listener, which is the
 * host itself unless another was attached; the host's own listener methods raise its Created,
 * Resized, Shown and Hidden events. OnNativeCreated applies the design size, builds and binds the
 * children, then reports creation and the first size. Resize and show notifications are dropped
 * until that sequence has finished.
 */
#include "platform/ui/ComponentHost.h"

CENWU_IMPLEMENT_CLASS(ComponentHost, u"Platform.ComponentHost")

void ComponentHost::AttachListener(IContainerEventListener* listener) {
    // Attaching the host to itself stores null, which Listener() already reads as the host, so
    // listener_ never points back at this.
    listener_ = (listener == this) ? nullptr : listener;
}

void ComponentHost::SetToolTipMargin() {
    // Qt's tips already show promptly and follow the pointer; nothing to tune.
}

void ComponentHost::OnContainerCreated(ComponentHost& host) { Created.Fire(&host); }

void ComponentHost::OnContainerResized(ComponentHost& host, int w, int h) {
    EventArgs args;
    args.Arg1 = w;
    args.Arg2 = h;
    Resized.Fire(&host, args);
}

void ComponentHost::OnContainerShown(ComponentHost& host) { Shown.Fire(&host); }
void ComponentHost::OnContainerHidden(ComponentHost& host) { Hidden.Fire(&host); }

void ComponentHost::OnNativeCreated() {
    if (!HasStoredSize()) {
        int dw = DesignWidth(), dh = DesignHeight();
        if (dw > 0 && dh > 0) Move(GetLeft(), GetTop(), dw, dh);
    }
    // The token is taken before the overridable steps because CreateComponents, BindEvents or a
    // Created handler may destroy the host; each check after them returns without touching
    // members.
    Liveness::Token alive = GetLivenessToken();
    // Reset so that a re-created window reports its first size again even when it matches the old
    // one, and so that resizes arriving during CreateComponents are ignored.
    created_ = false;
    reportedWidth_ = reportedHeight_ = -1;
    CreateComponents();
    if (!*alive) return;
    BindEvents();
    if (!*alive) return;
    created_ = true;
    Listener()->OnContainerCreated(*this);
    if (!*alive || !HasWindow()) return;
    // Windows sends the first size notification right after creation.
    OnResized(GetClientWidth(), GetClientHeight());
}

void ComponentHost::OnResized(int w, int h) {
    if (!created_) return;
    // Repeated sizes are dropped: a 300x200 resize right after the first report of 300x200 fires
    // nothing.
    if (w == reportedWidth_ && h == reportedHeight_) return;
    reportedWidth_ = w;
    reportedHeight_ = h;
    Listener()->OnContainerResized(*this, w, h);
}

void ComponentHost::OnShownChanged(bool shown) {
    if (!created_) return;
    if (shown) Listener()->OnContainerShown(*this);
    else Listener()->OnContainerHidden(*this);
}
