#pragma once
// The browser view as the page fetcher uses it. The main window implements it
// over its EdgeBrowserBox; tests put a double in its place.

#include "platform/browser/WebViewHostWnd.h"
#include "platform/core/Text.h"

// The script whose result is the page's HTML (PageHtml of the real view).
inline constexpr char16_t kPageHtmlScript[] = u"document.documentElement.outerHTML;";

class FetcherBrowser {
public:
    virtual ~FetcherBrowser() = default;
    virtual void Navigate(const Text& url) = 0;
    // The page's HTML as the view holds it now ("" when unreadable).
    virtual Text PageHtml() = 0;
    // The document now in the view with whether the last Navigate brought it
    // and whether it has arrived whole: what a fetch accepts a page by.
    virtual BrowserDocument ReadPage() = 0;
    // Stops loading the current page.
    virtual void StopLoading() = 0;
    // Ends the page in the view however busy it keeps the engine: a page given
    // up must not hold up the next navigation.
    virtual void DiscardPage() = 0;
    // Starts showing the blank page and returns at once. The next fetch never
    // takes the old page, nor the blank one, for its own (ReadPage tells).
    virtual void ShowBlankPage() = 0;
    virtual void DeleteAllCookies() = 0;
    // The cookies of the current page ("n=v; n2=v2") and the view's user agent.
    virtual Text Cookies() = 0;
    virtual Text UserAgent() = 0;
};
