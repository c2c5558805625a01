#pragma once
// The window that holds the keyword panel, as the panel uses it: the page
// fetcher (the road of a run's pages, which also owns the window title's status
// line, the auto-continue flag and the marketplace's addresses), bringing the
// window to the front, and the end of a run. The main window implements it;
// tests put a double in its place, so the panel builds and runs without the
// main window.

class PageFetcher;

class PanelHost {
public:
    virtual ~PanelHost() = default;
    // Lives as long as the host.
    virtual PageFetcher& RunFetcher() = 0;
    virtual void BringToFront() = 0;
    // The panel's outermost start handler has returned: a close asked for
    // during the run may happen now.
    virtual void OnRunReturned() = 0;
};
