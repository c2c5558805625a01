#pragma once
// One page fetch as the collector asks for it: a search page loaded in the
// browser view until it matches its markers, or a page fetched over HTTP.
// Each side reads only its own fields.

#include "platform/core/Text.h"

#include <cstdint>

struct PageRequest {
    Text Url;
    // Loaded in the browser view rather than fetched over HTTP.
    bool InBrowser = false;
    // Browser: the "|"-separated markers the page must match ("" never
    // matches, so the page runs into its time limit), a second list that must
    // match as well ("" none), and how long the page may go without progress.
    Text Markers;
    Text ExtraMarkers;
    int32_t TimeLimitMs = 0;
    // HTTP: the Referer as the web access takes it ("-1" none, "" the address
    // itself) and the proxy list ("" direct; through a proxy the reply comes
    // back unchecked).
    Text Referer = u"-1";
    Text Proxy;

    static PageRequest SearchPage(const Text& url, const Text& markers, int32_t timeLimitMs) {
        PageRequest r;
        r.Url = url;
        r.InBrowser = true;
        r.Markers = markers;
        r.TimeLimitMs = timeLimitMs;
        return r;
    }
    static PageRequest OverHttp(const Text& url, const Text& referer, const Text& proxy) {
        PageRequest r;
        r.Url = url;
        r.Referer = referer;
        r.Proxy = proxy;
        return r;
    }
};
