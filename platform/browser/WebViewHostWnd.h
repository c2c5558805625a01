#pragma once
// The window that hosts the browser engine's view and page.

#include "platform/core/EventConnection.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"

#include <cstdint>
#include <memory>

class EdgeBrowserBox;
class WebViewCookieManager;

// One read of the view's document: its HTML together with what tells whether it
// is the document a navigation asked for and whether it has arrived whole.
struct BrowserDocument {
    Text Html;
    Text Address;
    // The same for every read of one document, larger for a document first read
    // later; 0 when the document could not be read.
    int64_t Serial = 0;
    // The document was first read after the last Navigate and its address is
    // none of the latest earlier navigations', nor a data: or about:blank one
    // it did not ask for: it is not the page that was in the view when the
    // navigation began, nor one an earlier navigation, NavigateToString or a
    // new page (DiscardPage) brought.
    bool FromLastNavigation = false;
    // The whole HTML has arrived and been parsed (images and later scripts may
    // still be loading); Loaded: the load has finished as well.
    bool Whole = false;
    bool Loaded = false;
    // The engine's load progress of the view, 0 to 100.
    int LoadProgress = 0;
};

// Owns the engine's view (a widget) and page on the shared profile. Nothing
// touches the engine before Create. Test doubles override the virtual calls.
class WebViewHostWnd : public ObjectBase {
    CENWU_DECLARE_CLASS(WebViewHostWnd, ObjectBase)
public:
    // Longest wait of ExecuteScriptSync.
    static constexpr int kSyncWaitMs = 500;

    WebViewHostWnd();
    ~WebViewHostWnd() override;
    WebViewHostWnd(const WebViewHostWnd&) = delete;
    WebViewHostWnd& operator=(const WebViewHostWnd&) = delete;

    // Creates the view inside parentWidget (a QWidget*), or as a top-level window
    // when null. False without an application object, when the engine's helper
    // process or resources are missing, or when the profile folder cannot be made.
    // owner receives the navigation events (may be null).
    virtual bool Create(void* parentWidget, EdgeBrowserBox* owner);
    virtual bool IsCreated() const;
    // Destroys the view (safe inside the view's own notifications).
    void Destroy();
    // Lets go of the view without destroying it (its owner does that).
    void Detach();
    // True while one of the view's notifications is being delivered.
    bool IsNotifying() const;
    // The view widget (QWidget*), null before Create.
    void* NativeWidget() const;

    // Starts loading an http, https or about: address; false for any other
    // scheme, an invalid address or no view. Documents read before it are no
    // longer FromLastNavigation.
    virtual bool Navigate(const Text& url);
    virtual void Stop();
    // Ends the page's document however busy its renderer is (a page that keeps
    // it at work for minutes), and puts a new page on the same profile in the
    // view: the next Navigate loads normally, with the same cookies. The view
    // shows nothing until then. False without a view, or inside one of the
    // view's notifications.
    virtual bool DiscardPage();
    // Starts showing the HTML text (a data: document) and returns at once; false
    // without a view. Until it arrives the old page stays; ReadDocument never
    // takes either for a later navigation's own document.
    virtual bool NavigateToString(const Text& html);
    // The address shown now, and the last http or https address shown ("" for none).
    virtual Text GetSource() const;
    virtual Text GetLastWebAddress() const;

    // Runs the script in the page and gives its result as JSON text, waiting at
    // most kSyncWaitMs while pending messages other than the user's input are
    // processed (WaitWithoutInputFor). "" when the result
    // is null or undefined, the script fails, times out or there is no view; a
    // late result is dropped. status (optional): 0 result, -1 failure or no
    // view, -2 time-out.
    virtual Text ExecuteScriptSync(const Text& script, int* status = nullptr);
    // Reads the document now in the view in one script run (at most
    // kSyncWaitMs); Serial 0 when it could not be read.
    virtual BrowserDocument ReadDocument();
    // The cookies of the address ("" = the last http or https page shown) as
    // "n=v; n2=v2", after the pending cookie notifications have been taken in.
    virtual Text GetCookiesSync(WebViewCookieManager* manager, const Text& address);
    // The user agent the view sends; "" before Create.
    virtual Text GetUserAgent() const;

protected:
    void CopyFrom(const WebViewHostWnd& o) { ObjectBase::CopyFrom(o); }
    bool SameAs(const WebViewHostWnd& o) const { return this == &o; }

private:
    // Reports the current page's events to the owner.
    void ConnectPage();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    Liveness liveness_;
};
