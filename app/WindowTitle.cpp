/*
 * Shows a status after the window's base title, taking the base from the window when it is empty.
 */
#include "app/WindowTitle.h"

#include "app/FetcherWindow.h"
#include "foundation/text/TextFunctions.h"

void WindowTitle::TakeBase() {
    if (window_) Base = window_->Title();
}

void WindowTitle::ShowStatus(const Text& status, const Text& seconds) {
    if (Base.IsEmpty()) TakeBase();
    if (!window_) return;
    status_ = status;
    if (status.IsEmpty()) {
        window_->SetTitle(Base);
        return;
    }
    Text title = Base + u" - ";
    // Seconds reading 0 or less add no waiting text.
    if (LeadingDecimalNumber(seconds) > 0) title += u"等待 " + seconds + u" 秒后，";
    window_->SetTitle(title + status);
}
