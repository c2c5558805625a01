/*
 * Small window utilities for controls: window text and rectangles, bringing a form to the front,
 * key state, packing two 16-bit halves, and a save-file dialog with an extension taken from its
 * filter. Each one works on its own.
 */
#include "controls/WindowHelpers.h"

#include "platform/core/Arrays.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/InputState.h"
#include "platform/ui/WinControl.h"
#include "platform/ui/WinForm.h"

Text GetWindowTextOf(const WinControl* window) { return window ? window->GetText() : Text(); }

RectInfo GetRectInParent(const WinControl* window, bool wholeWindow, bool relativeToParent) {
    // A null window gives an empty rectangle.
    if (!window) return {};
    RectInfo r = window->GetScreenRect(wholeWindow);
    if (!relativeToParent) return r;
    const WinControl* parent = window->GetParent();
    if (!parent) return r;
    RectInfo p = parent->GetScreenRect(wholeWindow);
    // Subtracting the parent's screen origin makes the rectangle relative to the parent.
    r.Left -= p.Left;
    r.Right -= p.Left;
    r.Top -= p.Top;
    r.Bottom -= p.Top;
    return r;
}

int BringWindowToFront(WinForm& form) {
    // Before the window exists, the form's own visible flag decides.
    bool visible = form.HasWindow() ? form.IsWindowVisible() : form.IsVisible();
    if (!visible) return 0;
    if (form.GetWindowState() == WindowMinimized) form.SetWindowState(WindowNormal);
    bool wasTopmost = form.IsTopmost();
    // The window system applies each change in order: nothing needs to run
    // between them.
    if (wasTopmost) form.SetTopmost(false);
    int result = form.SetTopmost(true);
    if (wasTopmost) return result;
    return form.SetTopmost(false);
}

bool IsKeyDown(int virtualKey) {
    // The first call clears the since-last-query bit, so the second reports the key's current
    // state.
    GetAsyncKeyState(virtualKey);
    return GetAsyncKeyState(virtualKey) != 0;
}

int MakeLong(int low, int high) {
    // MakeLong(0x1234, 0x5678) gives 0x56781234; each half is cut to 16 bits.
    return static_cast<int>((static_cast<uint32_t>(low) & 0xFFFFu) | ((static_cast<uint32_t>(high) & 0xFFFFu) << 16));
}

Text DefaultExtensionOfFilter(const Text& filter) {
    Text ext;
    // "Text|*.txt;*.log" gives pieces[1] "*.txt;*.log", split at "." then ";", so "txt".
    TextArray pieces = filter.Split(u"|", true, true);
    if (pieces.Count() >= 2) {
        TextArray parts = pieces[1].Split(u".");
        if (parts.Count() >= 2) {
            TextArray exts = parts[1].Split(u";");
            if (exts.Count() > 0) ext = exts[0];
        }
    }
    // No extension, or a "*" one, falls back to "txt".
    if (ext.IsEmpty() || ext == u"*") ext = ConstText(u"txt");
    return ext;
}

bool ShowFileDialog(WinControl* owner, Text& fileName, const Text& filter, const Text& title) {
    CommonDialog dialog;
    dialog.DialogMode = CommonDialog::SaveFile;
    dialog.DefaultExtension = DefaultExtensionOfFilter(filter);
    dialog.Filter = filter;
    if (!title.IsEmpty()) dialog.Title = title;
    if (!fileName.IsEmpty()) dialog.FileName = fileName;
    dialog.Owner = owner;
    // On cancel fileName keeps its value and false is returned.
    if (!dialog.Open()) return false;
    fileName = dialog.FileName;
    return true;
}
