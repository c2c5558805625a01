#pragma once
// Helpers the whole-program scenes share: the browser engine's flags, waiting
// on the message pump for a condition, and writing a settings file in the
// program's own form.

#include "platform/core/Text.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/ui/MessagePump.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

namespace gallery {

// Before the application object is made: no GPU under Xvfb and no background
// traffic of the browser engine. Flags already in the environment win.
inline void SetQuietBrowserFlags() {
    setenv("QTWEBENGINE_CHROMIUM_FLAGS",
           "--disable-gpu --disable-background-networking --disable-component-update "
           "--no-first-run --disable-sync --no-proxy-server",
           0);
}

// Pumps messages until done() holds or timeoutMs pass; returns done().
inline bool PumpUntil(uint32_t timeoutMs, const std::function<bool()>& done) {
    const uint64_t end = GetTickCount64() + timeoutMs;
    for (;;) {
        // Asked once per round: a condition that runs a script can answer
        // differently when asked again on a busy engine.
        if (done()) return true;
        if (GetTickCount64() >= end) return false;
        ProcessPendingMessages();
        Sleep(2);
    }
}

// Writes utf8 as a UTF-16LE file with its byte-order mark.
inline bool WriteUtf16Ini(const std::string& path, const std::string& utf8) {
    std::string bytes = "\xFF\xFE";
    const Text text = Text::FromUtf8(utf8);
    for (char16_t c : text.Str()) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return WriteFileAtomic(Text::FromUtf8(path), bytes.data(), bytes.size());
}

}  // namespace gallery
