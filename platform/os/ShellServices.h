#pragma once
// Shell services: clipboard text, message boxes, opening addresses and files
// with their programs, the beep. Callers use the free functions below; the
// window framework (platform/ui) registers the system shell when the
// application object is made, and tests install a FakeShell
// (tests/support/doubles/FakeShell.h) in place of it.

#include "platform/core/Text.h"
#include "platform/core/WebAddress.h"  // IsWebAddress, the test OpenUrl makes

// Message box style bits and answers, numbered as Windows numbers them.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
// Every other window of the program takes no input while the box is up.
constexpr unsigned MB_TASKMODAL = 0x2000;
constexpr unsigned kMbButtonsMask = 0xF;
constexpr unsigned kMbIconMask = 0xF0;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

class ShellServices {
public:
    virtual ~ShellServices() = default;

    // Puts the text on the clipboard; false when there is no clipboard.
    virtual bool SetClipboardText(const Text& text) = 0;
    // The clipboard's text, empty when it holds none.
    virtual Text GetClipboardText() = 0;
    // Shows a message box and waits for the answer, processing messages meanwhile
    // (other windows stay usable, unless style has MB_TASKMODAL). style =
    // buttons | icon | MB_TASKMODAL. Returns IDOK, IDCANCEL,
    // IDYES or IDNO; closing the box counts as Cancel (No for Yes/No, OK for OK).
    // 0 when no box can be shown.
    virtual int ShowMessageBox(const Text& text, const Text& caption, unsigned style) = 0;
    // Opens an http or https address in the system browser. Anything else is
    // refused with false; the address is never passed through a shell.
    virtual bool OpenUrl(const Text& url) = 0;
    // Opens an existing file or folder (absolute path) with its associated
    // program. Executable files and desktop entries (launchers) are refused, so
    // that no outside text can start a program.
    virtual bool OpenPath(const Text& path) = 0;
    virtual void Beep() = 0;

    // The services in use; Install(nullptr) restores the system ones. An
    // installed object is not owned and must outlive its use.
    static ShellServices& Current();
    static void Install(ShellServices* services);
    // The registered system shell; without one (no application object) a shell
    // that has no clipboard, shows no box and opens nothing.
    static ShellServices& System();
    // For the window framework: the system shell (nullptr when it ends). Not owned.
    static void SetSystem(ShellServices* services);
};

// The calls the program makes, over ShellServices::Current().
bool SetClipboardText(const Text& text);
Text GetClipboardText();
// owner is accepted for the familiar form; boxes are never modal to a window.
int MessageBoxW(void* owner, const Text& text, const Text& caption, unsigned style);
// An http(s) address goes to the browser, an absolute path of a file or folder
// to its program; anything else is refused. showMode is accepted and unused.
bool OpenInShell(const Text& address, int showMode = 1);
void Beep();

