/*
 * Adapts the embedded EdgeBrowserBox to the fetcher's browser interface. Each call forwards to the
 * view, which is held by reference and not owned. Page HTML, the document, the cookies and the
 * user agent are read through the browser helper functions.
 */
#include "app/BrowserBoxPageView.h"

#include "platform/browser/EdgeBrowserBox.h"
#include "platform/browser/WebViewCookieManager.h"
#include "web/browser/BrowserHelpers.h"

BrowserBoxPageView::BrowserBoxPageView(EdgeBrowserBox& view) : view_(view) {}

void BrowserBoxPageView::Navigate(const Text& url) { view_.Navigate(url); }

// Runs kPageHtmlScript in the view, so the result is the document element's outerHTML.
Text BrowserBoxPageView::PageHtml() { return RunBrowserScript(view_, kPageHtmlScript); }

BrowserDocument BrowserBoxPageView::ReadPage() { return ReadBrowserDocument(view_); }

void BrowserBoxPageView::StopLoading() { view_.Stop(); }

void BrowserBoxPageView::DiscardPage() { view_.DiscardPage(); }

// Loads a tiny inline document directly, rather than making a network request.
void BrowserBoxPageView::ShowBlankPage() { view_.NavigateToString(u"<a href=\"ok\">"); }

void BrowserBoxPageView::DeleteAllCookies() {
    // The view may have no cookie manager; then no cookies are deleted.
    if (WebViewCookieManager* cookies = view_.GetCookieManager()) cookies->DeleteAllCookies();
}

Text BrowserBoxPageView::Cookies() { return GetBrowserCookies(view_); }

Text BrowserBoxPageView::UserAgent() { return GetBrowserUserAgent(view_); }
