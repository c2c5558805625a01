#pragma once
// A shell for tests: keeps the clipboard in memory, answers message boxes from a
// queue and records what would have been opened, so nothing reaches the desktop.

#include "platform/os/ShellServices.h"

#include <deque>
#include <functional>
#include <vector>

class FakeShell final : public ShellServices {
public:
    struct Box {
        Text text;
        Text caption;
        unsigned style = 0;
    };

    bool SetClipboardText(const Text& text) override {
        clipboard = text;
        ++clipboardWrites;
        return clipboardWorks;
    }
    Text GetClipboardText() override { return clipboard; }
    // The next queued answer; with none queued, the box's first button.
    // whileShown, when set, runs first, as though while the box were up.
    int ShowMessageBox(const Text& text, const Text& caption, unsigned style) override {
        boxes.push_back({text, caption, style});
        if (whileShown) whileShown(Box(boxes.back()));
        if (!answers.empty()) {
            int a = answers.front();
            answers.pop_front();
            return a;
        }
        unsigned buttons = style & kMbButtonsMask;
        return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
    }
    bool OpenUrl(const Text& url) override {
        if (!IsWebAddress(url)) return false;
        openedUrls.push_back(url);
        return openSucceeds;
    }
    bool OpenPath(const Text& path) override {
        openedPaths.push_back(path);
        return openSucceeds;
    }
    void Beep() override { ++beeps; }

    Text clipboard;
    int clipboardWrites = 0;
    bool clipboardWorks = true;
    std::deque<int> answers;
    std::vector<Box> boxes;
    std::function<void(const Box&)> whileShown;
    std::vector<Text> openedUrls;
    std::vector<Text> openedPaths;
    bool openSucceeds = true;
    int beeps = 0;
};

// Installs a FakeShell for the lifetime of the scope.
class ScopedFakeShell {
public:
    ScopedFakeShell() { ShellServices::Install(&shell_); }
    ~ScopedFakeShell() { ShellServices::Install(nullptr); }
    ScopedFakeShell(const ScopedFakeShell&) = delete;
    ScopedFakeShell& operator=(const ScopedFakeShell&) = delete;
    FakeShell& operator*() { return shell_; }
    FakeShell* operator->() { return &shell_; }

private:
    FakeShell shell_;
};
