#pragma once
// What every browser test executable shares: the engine's settings and a
// profile folder of the suite's own, bounded waits, and pages the engine
// cannot hold connections open with. Header only: the browser suites link the
// browser and test-server libraries, the support library does not.

#include "platform/browser/EdgeBrowserBox.h"
#include "platform/os/Clock.h"
#include "platform/ui/MessagePump.h"
#include "tests/support/common/TestSupport.h"
#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

// A profile folder of the suite's own. It stays until the process ends: the
// engine writes into it up to the application object's end.
class BrowserProfileFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        folder_ = std::make_unique<TempDir>();
        EdgeBrowserBox::SetProfileFolder(Text::FromUtf8(folder_->Path() + "/profile"));
    }

private:
    std::unique_ptr<TempDir> folder_;
};

// Call at static initialisation, before the application object exists: no GPU
// under Xvfb, no background traffic (the machine has loopback only). Values
// already in the environment win. The sandbox is left to the program, which
// drops it only as root, so the suites run the program's own start.
inline bool UseBrowserTestEnvironment() {
    setenv("QTWEBENGINE_CHROMIUM_FLAGS",
           "--disable-gpu --disable-background-networking --disable-component-update "
           "--no-first-run --disable-sync --no-proxy-server",
           0);
    ::testing::AddGlobalTestEnvironment(new BrowserProfileFolderEnvironment);
    return true;
}

// Processes messages until done() holds (true) or timeoutMs have passed
// (false). done() is asked once per round: a condition that reads the page
// can come out differently when asked again, as when a busy engine does not
// answer a script in time.
inline bool PumpUntil(uint32_t timeoutMs, const std::function<bool()>& done) {
    const uint64_t end = GetTickCount64() + timeoutMs;
    for (;;) {
        if (done()) return true;
        if (GetTickCount64() >= end) return false;
        ProcessPendingMessages();
        Sleep(2);
    }
}

inline void PumpFor(uint32_t ms) {
    PumpUntil(ms, [] { return false; });
}

// Real time, with a hook after every sleep of the program's waits (not run
// again from inside the hook). Advance moves the tick count on at once, so a
// test can make a time limit pass on its word rather than the machine's pace.
class HookedClock final : public Clock {
public:
    HookedClock() { Clock::Install(this); }
    ~HookedClock() override { Clock::Install(nullptr); }
    uint64_t TickCount64() override { return Clock::System().TickCount64() + skipped_; }
    void Advance(uint64_t ms) { skipped_ += ms; }
    int64_t UnixTime() override { return Clock::System().UnixTime(); }
    void Sleep(uint32_t ms) override {
        Clock::System().Sleep(ms);
        if (OnSleep && !inHook_) {
            inHook_ = true;
            OnSleep();
            inHook_ = false;
        }
    }
    std::function<void()> OnSleep;

private:
    bool inHook_ = false;
    uint64_t skipped_ = 0;
};

// A page served with "Connection: close": the engine keeps connections open,
// which would hold up the server's stop.
inline TestReply ClosingPage(const std::string& body, const std::string& contentType = "text/html") {
    return TestReply::Page(body, contentType).WithHeader("Connection", "close");
}
