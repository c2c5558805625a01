#pragma once
// Qt keys to Windows virtual-key codes and modifier flags (platform/ui only).

#include <QKeyEvent>

// The virtual-key code of a key event, 0 when it has none.
int VirtualKeyFromQt(const QKeyEvent& e);
// KeyFlagCtrl | KeyFlagAlt | KeyFlagShift of Qt modifiers.
int ModifierFlagsFromQt(Qt::KeyboardModifiers mods);

// Remembers which keys are down, from the key events the application sees,
// so that GetAsyncKeyState can answer for keys other than the modifiers.
class KeyTracker {
public:
    // Installs the application-wide filter once (needs the application object).
    static void Ensure();
    static bool IsDown(int virtualKey);
};
