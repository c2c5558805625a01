#pragma once
// Qt keys to Windows virtual-key codes and modifier flags (platform/ui only).

#include "platform/ui/InputState.h"

#include <QKeyEvent>

// The virtual-key code of a key event, 0 when it has none.
int VirtualKeyFromQt(const QKeyEvent& e);
// KeyFlagCtrl | KeyFlagAlt | KeyFlagShift of Qt modifiers.
int ModifierFlagsFromQt(Qt::KeyboardModifiers mods);

// Remembers which keys and mouse buttons are down, from the key and mouse
// events every window of the application sees, so that GetAsyncKeyState can
// answer for them. The application losing activation counts as a left click
// somewhere else: the left button reads as down for kClickElsewhereMs after it.
class KeyTracker {
public:
    // Installs the application-wide filter once (needs the application object).
    static void Ensure();
    static bool IsDown(int virtualKey);
};
