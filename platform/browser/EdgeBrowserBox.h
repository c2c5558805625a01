#pragma once
// The embedded browser view as a window component.

#include "platform/core/EventConnection.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"

#include <memory>

class WebViewCookieManager;
class WebViewHostWnd;

// The browser view on the program's persistent profile. Usable standalone (a
// top-level window) or placed into a form: CreateWindowIn takes the parent
// widget the window framework hands out. Geometry and visibility set before
// the window exists are applied when it is created. Test doubles override the
// virtual calls and never create a window.
class EdgeBrowserBox : public ObjectBase {
    CENWU_DECLARE_CLASS(EdgeBrowserBox, ObjectBase)
public:
    EdgeBrowserBox();
    ~EdgeBrowserBox() override;
    EdgeBrowserBox(const EdgeBrowserBox&) = delete;
    EdgeBrowserBox& operator=(const EdgeBrowserBox&) = delete;

    // Creates the window (parentWidget: a QWidget*, null for a top-level
    // window). False when the browser engine is missing or there is no
    // application object; true when it already exists.
    virtual bool CreateWindowIn(void* parentWidget = nullptr);
    virtual bool IsWindowCreated() const;
    void DestroyWindow();
    // The window's widget (QWidget*) for the window framework; null before creation.
    void* NativeWidget() const;
    void SetBounds(int x, int y, int width, int height);
    void SetVisible(bool visible);

    // The host window (null before creation) and the profile's cookie manager.
    virtual WebViewHostWnd* GetHostWnd();
    virtual WebViewCookieManager* GetCookieManager();

    // Navigation. Navigate takes http, https and about: addresses only.
    virtual bool Navigate(const Text& url);
    virtual void Stop();
    // Returns once the HTML has replaced the old page (at most 500 ms).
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

    Liveness::Token GetLivenessToken() const { return liveness_.GetToken(); }

protected:
    void CopyFrom(const EdgeBrowserBox& o) { ObjectBase::CopyFrom(o); }
    bool SameAs(const EdgeBrowserBox& o) const { return this == &o; }

private:
    void ApplyGeometry();

    std::unique_ptr<WebViewHostWnd> host_;
    int x_ = 0, y_ = 0, width_ = 800, height_ = 600;
    bool visible_ = true;
    Liveness liveness_;
};
