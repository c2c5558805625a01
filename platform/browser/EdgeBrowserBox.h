#pragma once
// The embedded browser view as a window component.

#include "platform/core/EventConnection.h"
#include "platform/core/Text.h"
#include "platform/ui/WinControl.h"

#include <memory>

class WebViewCookieManager;
class WebViewHostWnd;

// The browser view on the program's persistent profile. A window component
// like any other: placed into a form with Create/CreateAt(parent), or a
// top-level window of its own with a null parent. The engine handles its own
// mouse and keys. Test doubles override the virtual calls and never create a
// window.
class EdgeBrowserBox : public WinControl {
    CENWU_DECLARE_CLASS(EdgeBrowserBox, WinControl)
public:
    EdgeBrowserBox();
    ~EdgeBrowserBox() override;

    // Creates the window inside parent (null: top-level) and reports whether
    // the browser runs in it: false when the engine is missing, there is no
    // application object or the parent has no window.
    bool CreateWindowIn(WinControl* parent = nullptr);
    // True when the window exists and the engine runs in it.
    virtual bool IsWindowCreated() const;
    // Destroys the window; inside one of the view's own notifications the
    // widget goes once that notification has returned.
    void DestroyWindow();

    // The host window (null before creation) and the profile's cookie manager.
    virtual WebViewHostWnd* GetHostWnd();
    virtual WebViewCookieManager* GetCookieManager();

    // Navigation. Navigate takes http, https and about: addresses only.
    virtual bool Navigate(const Text& url);
    virtual void Stop();
    // Ends the document in the view however busy it keeps the engine, so the
    // next Navigate loads normally (cookies kept); false without a window.
    virtual bool DiscardPage();
    // Starts showing the HTML and returns at once (the old page stays until it
    // has arrived); false without a window.
    virtual bool NavigateToString(const Text& html);
    virtual Text GetSource() const;

    // The browser engine's version, "" when it is not installed.
    static Text GetRuntimeVersion();
    // Where the profile keeps its data; settable before the first window exists.
    static void SetProfileFolder(const Text& folder);
    static Text ProfileFolder();

    // Navigation events. NavigationStarting: TextArg = address.
    // NavigationCompleted: Arg1 = 1 on success, TextArg = address.
    // SourceChanged: TextArg = new address. TitleChanged: TextArg = title.
    EventConnection NavigationStarting;
    EventConnection NavigationCompleted;
    EventConnection SourceChanged;
    EventConnection TitleChanged;

protected:
    QWidget* CreateNativeWidget(QWidget* parent) override;
    void OnNativeDestroyed() override;
    bool NativeInput() const override { return true; }

    void CopyFrom(const EdgeBrowserBox& o) { WinControl::CopyFrom(o); }
    bool SameAs(const EdgeBrowserBox& o) const { return this == &o; }

private:
    std::unique_ptr<WebViewHostWnd> host_;
};
