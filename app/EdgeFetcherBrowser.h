#pragma once
// The browser view as the page fetcher uses it, over the main window's
// EdgeBrowserBox.

#include "app/FetcherBrowser.h"

class EdgeBrowserBox;

class EdgeFetcherBrowser : public FetcherBrowser {
public:
    // The view is not owned and must outlive the adapter.
    explicit EdgeFetcherBrowser(EdgeBrowserBox& view) : view_(view) {}

    void Navigate(const Text& url) override;
    Text PageHtml() override;
    void StopLoading() override;
    void ShowBlankPage() override;
    void DeleteAllCookies() override;
    Text Cookies() override;
    Text UserAgent() override;

private:
    EdgeBrowserBox& view_;
};
