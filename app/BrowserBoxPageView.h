#pragma once
// The embedded browser view EdgeBrowserBox as the page fetcher's FetcherBrowser.

#include "app/FetcherBrowser.h"

class EdgeBrowserBox;

class BrowserBoxPageView : public FetcherBrowser {
public:
    // The view is not owned and must outlive this object.
    explicit BrowserBoxPageView(EdgeBrowserBox& view);

    void Navigate(const Text& url) override;
    Text PageHtml() override;
    BrowserDocument ReadPage() override;
    void StopLoading() override;
    void DiscardPage() override;
    void ShowBlankPage() override;
    void DeleteAllCookies() override;
    Text Cookies() override;
    Text UserAgent() override;

private:
    EdgeBrowserBox& view_;
};
