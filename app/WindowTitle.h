#pragma once
// The main window's title: the base title (the caption the window was created
// with) and the status line shown after it. The run, the page check and the
// export show their status here and nowhere else, so the base is known in one
// place and a cleared status always brings it back.

#include "platform/core/Text.h"

class FetcherWindow;

class WindowTitle {
public:
    // window is not owned and must outlive this (null: nothing is shown).
    explicit WindowTitle(FetcherWindow* window) : window_(window) {}

    // Takes the window's caption as it is now as the base title.
    void TakeBase();
    // Shows the base title, then " - ", "等待 <seconds> 秒后，" when seconds reads
    // above 0, and the status; an empty status shows the base alone. An empty
    // base is taken from the window first.
    void ShowStatus(const Text& status, const Text& seconds = Text());
    // The status shown after the base ("" when the base is shown alone).
    const Text& Status() const { return status_; }

    // The base title status lines are built on.
    Text Base;

private:
    FetcherWindow* window_;
    Text status_;
};
