#pragma once
// Helpers the whole-program scenes share: the browser engine's flags, waiting
// on the message pump for a condition, writing a settings file in the
// program's own form, and the places pages' "--size" and lines.

#include "platform/core/Text.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WinControl.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The "--size WxH" of a places page into width and height (left as they
// are without it); false when it is given but unreadable.
inline bool ReadSizeArgument(int argc, char** argv, int& width, int& height) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--size") == 0 && std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2)
            return false;
    return true;
}

// One line of a places page: "name x y width height", the control's place in
// the client coordinates of the window whose client area is client.
inline void PrintPlace(const char* name, const WinControl& control, const RectInfo& client) {
    const RectInfo r = control.GetScreenRect(false);
    std::printf("%s %d %d %d %d\n", name, r.Left - client.Left, r.Top - client.Top, r.Width(), r.Height());
}

}  // namespace gallery
