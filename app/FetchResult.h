#pragma once
// What a page fetch brought: the text and why the fetch ended there.

#include "platform/core/Text.h"

#include <cstdint>

enum class FetchEnd {
    Page,         // the page: matched, clean, or as it came through a proxy (also "")
    NoResult,     // the page says the search found no products; no text
    Incomplete,   // the browser page did not arrive whole: what arrived of it,
                  // "" when its document never came
    Stopped,      // the run was stopped (or the program is closing) before the
                  // page came or during a hand-over; no text
    Cancelled,    // the user cancelled a hand-over: the last page; the run is stopped
    NoReply,      // the HTTP service gave no reply at all: no try of any pass got
                  // one (it ran out of time, was refused, reset or found no
                  // address for its name); no text
    Stalled,      // the HTTP service answered, and a request then ran out of time
                  // (a reply that stalled, or a silent retry after an answer); no text
    NothingCame,  // every pass of re-fetches came back empty, some with a reply; no text
};

struct FetchResult {
    Text Page;
    FetchEnd End = FetchEnd::Page;

    // The FetchStatus of the window's FetchPage: 1 no result, 2 incomplete, else 0.
    static constexpr int32_t kNoResultStatus = 1;
    static constexpr int32_t kIncompleteStatus = 2;
    int32_t Status() const {
        if (End == FetchEnd::NoResult) return kNoResultStatus;
        return End == FetchEnd::Incomplete ? kIncompleteStatus : 0;
    }
};
