#pragma once
// The key and mouse-button state and the cursor position, as GetAsyncKeyState
// and GetCursorPos give them. Tests install a double of their own
// (tests/support/input/FakeInputState.h) to drive hover, press-and-hold and
// Ctrl-clicks without a real pointer.

#include "platform/ui/UiTypes.h"


// The application losing activation counts as a left click in another program:
// the system state reads the left button as down for this long after it, so
// polls that watch for clicks elsewhere see one.
constexpr int kClickElsewhereMs = 120;

class InputState {
public:
    virtual ~InputState() = default;
    // Nonzero (0x8000) while the key or mouse button is down, else 0.
    virtual short GetAsyncKeyState(int virtualKey) = 0;
    // The cursor position in screen coordinates.
    virtual PointInfo GetCursorPos() = 0;

    // The state every caller reads. Install(nullptr) restores the system state;
    // the installed object is not owned and must outlive its use.
    static InputState& Current();
    static void Install(InputState* state);
};

// Shortcuts through InputState::Current().
short GetAsyncKeyState(int virtualKey);
PointInfo GetCursorPos();
// The modifier flags (KeyFlagCtrl, KeyFlagAlt, KeyFlagShift) held now.
int CurrentModifierFlags();
