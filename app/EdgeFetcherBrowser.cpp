/*
 * Forwards the page fetcher's browser calls to the EdgeBrowserBox it holds by reference. It reads
 * the page's HTML with kPageHtmlScript, and reads the cookies and the user agent through the
 * browser helper functions.
 */
#include "app/EdgeFetcherBrowser.h"

#include "platform/browser/EdgeBrowserBox.h"
#include "platform/browser/WebViewCookieManager.h"
#include "web/browser/BrowserHelpers.h"

void EdgeFetcherBrowser::Navigate(const Text& url) { view_.Navigate(url); }

Text EdgeFetcherBrowser::PageHtml() { return RunBrowserScript(view_, kPageHtmlScript); }

void EdgeFetcherBrowser::StopLoading() { view_.Stop(); }

// The blank page is navigation to an empty document string.
void EdgeFetcherBrowser::ShowBlankPage() { view_.NavigateToString(Text()); }

void EdgeFetcherBrowser::DeleteAllCookies() {
    // Without a cookie manager, nothing is deleted.
    if (WebViewCookieManager* cookies = view_.GetCookieManager()) cookies->DeleteAllCookies();
}

Text EdgeFetcherBrowser::Cookies() { return GetBrowserCookies(view_); }

Text EdgeFetcherBrowser::UserAgent() { return GetBrowserUserAgent(view_); }
