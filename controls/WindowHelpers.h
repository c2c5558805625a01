#pragma once
// Small window chores of the controls: window text and rectangles, bringing a
// form to the front, the key state, packing two 16-bit values, the save-file
// dialog.

#include "platform/core/Text.h"
#include "platform/ui/UiTypes.h"

class WinControl;
class WinForm;

// The window's text (a form's caption, an edit box's content); empty for null.
Text GetWindowTextOf(const WinControl* window);
// The window rectangle (wholeWindow) or client rectangle on the screen, or,
// with relativeToParent, less the parent's window (or client) top-left corner.
RectInfo GetRectInParent(const WinControl* window, bool wholeWindow, bool relativeToParent);
// Restores a minimised form and raises it above all windows (topmost and back
// again unless it was topmost). 0 when the form is not visible, else the
// result of the last placement.
int BringWindowToFront(WinForm& form);
// The key or mouse button is down now (the state is asked twice; the second
// answer counts).
bool IsKeyDown(int virtualKey);
// (low & 0xFFFF) | ((high & 0xFFFF) << 16).
int MakeLong(int low, int high);
// The default extension of a "desc|pattern|..." filter: that of the first
// pattern, "txt" when it has none or it is "*".
Text DefaultExtensionOfFilter(const Text& filter);
// The save-file dialog owned by owner. fileName: proposed name in, chosen path
// out (unchanged when cancelled). True when the user confirmed.
bool ShowFileDialog(WinControl* owner, Text& fileName, const Text& filter, const Text& title);
