#pragma once
// Settings every browser test executable needs before the application object
// exists: no GPU under Xvfb, no sandbox (tests run as root), no background
// traffic (the machine has loopback only). Values already in the environment win.

#include <cstdlib>

inline bool UseBrowserTestEnvironment() {
    setenv("QTWEBENGINE_CHROMIUM_FLAGS",
           "--disable-gpu --disable-background-networking --disable-component-update "
           "--no-first-run --disable-sync --no-proxy-server",
           0);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    return true;
}
