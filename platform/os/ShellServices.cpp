/*
 * Picks the shell service the same way as the message pump: an installed one, else the system one,
 * else a NoShell whose calls all fail or return empty or zero. The free functions forward to
 * Current(). MessageBoxW first applies the held-dispatch refusal. OpenInShell sends web addresses
 * to OpenUrl and absolute paths to OpenPath.
 */
#include "platform/os/ShellServices.h"

#include "platform/os/MessagePump.h"

#include <atomic>

namespace {

// The shell of a program without a desktop session: nothing reaches a user.
class NoShell final : public ShellServices {
public:
    bool SetClipboardText(const Text&) override { return false; }
    Text GetClipboardText() override { return Text(); }
    int ShowMessageBox(const Text&, const Text&, unsigned) override { return 0; }
    bool OpenUrl(const Text&) override { return false; }
    bool OpenPath(const Text&) override { return false; }
    void Beep() override {}
};

NoShell g_none;
std::atomic<ShellServices*> g_system{nullptr};
std::atomic<ShellServices*> g_installed{nullptr};

}  // namespace

// Ignores any installed service, so code reached through an installed service can still call the
// system one.
ShellServices& ShellServices::System() {
    ShellServices* s = g_system.load();
    return s ? *s : g_none;
}

ShellServices& ShellServices::Current() {
    ShellServices* s = g_installed.load();
    return s ? *s : System();
}

void ShellServices::Install(ShellServices* services) { g_installed.store(services); }

void ShellServices::SetSystem(ShellServices* services) { g_system.store(services); }

bool SetClipboardText(const Text& text) { return ShellServices::Current().SetClipboardText(text); }

Text GetClipboardText() { return ShellServices::Current().GetClipboardText(); }

// The window handle is not used; only the text, caption and style reach the service.
int MessageBoxW(void*, const Text& text, const Text& caption, unsigned style) {
    // The box's local loop takes the user's input.
    RefuseInsideHeldDispatch("A message box");
    return ShellServices::Current().ShowMessageBox(text, caption, style);
}

bool OpenInShell(const Text& address, int) {
    ShellServices& shell = ShellServices::Current();
    if (IsWebAddress(address)) return shell.OpenUrl(address);
    // Only absolute paths are opened: "docs/a.pdf" and other addresses give false without reaching
    // the shell, and the second parameter is not used.
    if (address.First() == u'/') return shell.OpenPath(address);
    return false;
}

void Beep() { ShellServices::Current().Beep(); }
