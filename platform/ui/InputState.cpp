/*
 * Supplies the key, button and cursor state that callers read through InputState::Current(). That
 * is either a system implementation built on Qt and KeyTracker, or any object handed to Install.
 * The free functions and CurrentModifierFlags all go through Current(), so an installed double
 * changes what each of them sees.
 */
#include "platform/ui/InputState.h"

#include "platform/ui/KeyCodes.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

class SystemInputState final : public InputState {
public:
    short GetAsyncKeyState(int vk) override {
        // Without an application object nothing can be queried, so every key reads as up.
        if (!QGuiApplication::instance()) return 0;
        Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
        Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
        bool down = false;
        switch (vk) {
        // Presses in any window of the program, as the window system and the
        // application-wide tracker see them.
        case VK_LBUTTON: down = (buttons & Qt::LeftButton) || KeyTracker::IsDown(vk); break;
        case VK_RBUTTON: down = (buttons & Qt::RightButton) || KeyTracker::IsDown(vk); break;
        case VK_MBUTTON: down = (buttons & Qt::MiddleButton) || KeyTracker::IsDown(vk); break;
        case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT: down = mods & Qt::ShiftModifier; break;
        case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL: down = mods & Qt::ControlModifier; break;
        case VK_MENU: case VK_LMENU: case VK_RMENU: down = mods & Qt::AltModifier; break;
        default: down = KeyTracker::IsDown(vk); break;
        }
        // Only the high bit is reported; no low-order bit is ever set.
        return down ? static_cast<short>(0x8000) : 0;
    }
    PointInfo GetCursorPos() override {
        if (!QGuiApplication::instance()) return {};
        QPoint p = QCursor::pos();
        return PointInfo{p.x(), p.y()};
    }
};

SystemInputState g_system;
InputState* g_current = nullptr;

}  // namespace

InputState& InputState::Current() { return g_current ? *g_current : g_system; }
void InputState::Install(InputState* state) { g_current = state; }

short GetAsyncKeyState(int virtualKey) { return InputState::Current().GetAsyncKeyState(virtualKey); }
PointInfo GetCursorPos() { return InputState::Current().GetCursorPos(); }

int CurrentModifierFlags() {
    int flags = 0;
    // Goes through GetAsyncKeyState, so in the system state the generic modifier codes are
    // answered from Qt's modifier query.
    if (GetAsyncKeyState(VK_CONTROL)) flags |= KeyFlagCtrl;
    if (GetAsyncKeyState(VK_MENU)) flags |= KeyFlagAlt;
    if (GetAsyncKeyState(VK_SHIFT)) flags |= KeyFlagShift;
    return flags;
}
