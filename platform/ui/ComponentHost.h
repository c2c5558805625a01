#pragma once
// ComponentHost: base of every custom-drawn control, panel and form. It states
// its designed size, creates its child components when its window exists
// (CreateComponents), binds its handlers (BindEvents), then raises Created;
// Resized and Shown/Hidden follow the window.

#include "platform/ui/IContainerEventListener.h"
#include "platform/ui/WinControl.h"

class ComponentHost : public WinControl, public IContainerEventListener {
    CENWU_DECLARE_CLASS(ComponentHost, WinControl)
public:
    ComponentHost() = default;

    // Designed client size in device pixels (already scaled); 0 = none. A host
    // created without a size gets this one.
    virtual int DesignWidth() const { return 0; }
    virtual int DesignHeight() const { return 0; }
    // Creates the child components; runs once the host's window exists.
    virtual void CreateComponents() {}
    // Binds the handlers of the children's and the host's own events.
    virtual void BindEvents() {}

    // Null restores the host itself as its listener.
    void AttachListener(IContainerEventListener* listener);
    void AttachListener() override { AttachListener(listener_); }
    // Tool-tips of the host's controls show at once and stay up longer.
    void SetToolTipMargin();

    // IContainerEventListener: raise the events below.
    void OnContainerCreated(ComponentHost& host) override;
    void OnContainerResized(ComponentHost& host, int clientWidth, int clientHeight) override;
    void OnContainerShown(ComponentHost& host) override;
    void OnContainerHidden(ComponentHost& host) override;

    // Created: after the children exist. Resized: Arg1 client width, Arg2
    // client height. Shown / Hidden: the window became visible or not.
    EventConnection Created, Resized, Shown, Hidden;

protected:
    void OnNativeCreated() override;
    void OnResized(int clientWidth, int clientHeight) override;
    void OnShownChanged(bool shown) override;

    void CopyFrom(const ComponentHost& o) { WinControl::CopyFrom(o); }
    bool SameAs(const ComponentHost& o) const { return WinControl::SameAs(o); }

private:
    IContainerEventListener* Listener() { return listener_ ? listener_ : this; }
    IContainerEventListener* listener_ = nullptr;
    int reportedWidth_ = -1;
    int reportedHeight_ = -1;
    bool created_ = false;
};
