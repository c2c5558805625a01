#pragma once
// Synthetic input for tests: real window-system events sent to a control's
// window, so they take the same road as the user's. Coordinates are the
// control's client coordinates; the control's window must exist.

#include "platform/core/Text.h"

class WinControl;

namespace TestInput {

enum Button : int { Left = 1, Right = 2, Middle = 4 };

void MouseDown(WinControl& c, int button, int x, int y, int flags = 0);
void MouseUp(WinControl& c, int button, int x, int y, int flags = 0);
// Press, release, double-click, release as the window system sends them.
void DoubleClick(WinControl& c, int button, int x, int y, int flags = 0);
// buttons: the Button values held during the move.
void MouseMove(WinControl& c, int x, int y, int buttons = 0, int flags = 0);
// delta: wheel units (120 = one notch; touchpads send less).
void Wheel(WinControl& c, int delta, int x, int y, int flags = 0);
// A key by virtual-key code; text is what the key types (may be empty).
void KeyDown(WinControl& c, int virtualKey, int flags = 0, const Text& text = Text());
void KeyUp(WinControl& c, int virtualKey, int flags = 0);
// Types each character as a key press and release.
void TypeText(WinControl& c, const Text& text);
// Files dropped on the control (paths as the system gives them).
void DropFiles(WinControl& c, const Text& joinedPathsCrLf, int x, int y);
// Runs pending events (bounded).
void ProcessEvents();
// Makes the control's top-level window exposed and active (offscreen: shown).
void ShowAndActivate(WinControl& c);

}  // namespace TestInput
