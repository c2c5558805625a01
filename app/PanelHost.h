#pragma once
// The window that holds the keyword panel, as the panel uses it: the page
// fetcher its runs fetch through, the marketplace's addresses, the window
// title's status line, the auto-continue flag of hand-overs, bringing the
// window to the front, and its busy work. The main window implements it;
// tests put a double in its place, so the panel builds and runs without the
// main window (and without a fetcher, when it runs nothing).

#include "app/MarketplaceEndpoints.h"
#include "platform/core/Text.h"

class BusyWork;
class PageFetcher;

class PanelHost {
public:
    virtual ~PanelHost() = default;
    // The road of the panel's runs; lives as long as the host. Null: the panel
    // makes no collector and runs nothing.
    virtual PageFetcher* RunFetcher() = 0;
    // The addresses the panel's search links are made from.
    virtual MarketplaceEndpoints Endpoints() const = 0;
    // Shows status after the window's base title; "" shows the base alone.
    virtual void ShowStatus(const Text& status) = 0;
    // "检测已验证时自动继续": a hand-over ends by itself once the page is clean.
    virtual void SetAutoContinue(bool on) = 0;
    virtual void BringToFront() = 0;
    // What a close of the window waits for: the panel's runs and exports are
    // in it while they last, with their messages. Lives as long as the host.
    virtual BusyWork& Busy() = 0;
};
