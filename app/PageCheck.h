#pragma once
// What a fetched marketplace page is: the wanted page, a login or security
// verification the user must pass, an error reply for requests that come too
// fast, or a redirect reply. Pure: the waits and hand-overs that follow are the
// page fetcher's.

#include "platform/core/Text.h"

#include <cstdint>

struct MarketplaceEndpoints;

// PageState values.
constexpr int32_t kPageClean = 0;
constexpr int32_t kPageVerification = 1;
constexpr int32_t kPageLogin = 2;
constexpr int32_t kPageEmpty = 3;

struct PageCheckResult {
    int32_t State = kPageClean;
    // Where the user must act (states 1 and 2).
    Text Target;
    // An error reply ({"errorCode":"...): true with its code; the state stays 0.
    bool ErrorReply = false;
    Text ErrorCode;
};

// True when a search page says the search found nothing: "item-not-found" or
// "nav combobar-noquery" (pages up to 2020), or the "notice-filter-noresult"
// notice of 2021, which comes with an empty pager. A page that lists products
// is never one, whatever else it holds.
bool IsNoResultPage(const Text& page);

// Classifies a page fetched from url. The JSON redirect test runs only for
// HTTP pages (browserMode 0) whose trimmed text starts with "{", so a product
// page whose script passes {url:"/x"} is no redirect.
PageCheckResult ClassifyPage(const Text& url, const Text& page, int32_t browserMode,
                             const MarketplaceEndpoints& endpoints);
