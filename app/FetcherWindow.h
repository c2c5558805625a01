#pragma once
// The window around a fetch: its title, the tab strip of the login and
// verification hand-over and the saved session. The main window implements it;
// tests put a double in its place.

#include "platform/core/Text.h"

#include <cstdint>

class LoginSession;

class FetcherWindow {
public:
    virtual ~FetcherWindow() = default;
    virtual Text Title() = 0;
    virtual void SetTitle(const Text& title) = 0;
    // Selected tab index, -1 when none.
    virtual int32_t SelectedTab() = 0;
    virtual void SelectTab(int32_t index) = 0;
    // Shows the two answer tabs ("我已完成登录或验证，继续采集", "取消采集") with
    // their tooltips behind the normal tabs; RestoreTabs removes them.
    virtual void ShowAnswerTabs() = 0;
    virtual void RestoreTabs() = 0;
    virtual void Beep() = 0;
    // Stores the login state ("Cookies", "UA") and writes the settings file.
    virtual void SaveSession(const LoginSession& login) = 0;
};
