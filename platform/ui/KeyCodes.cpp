/*
 * Maps Qt key events to virtual-key codes and keeps an application-wide record of held keys and
 * mouse buttons. KeyTracker::Ensure installs a single KeyFilter on the application object. The
 * filter updates the shared set g_down from key presses and releases and from the button state
 * carried by mouse events. When the application loses activation, the filter empties the set and
 * notes the time. IsDown reads the set and, for the left button only, also answers true for
 * kClickElsewhereMs after deactivation.
 */
#include "platform/ui/KeyCodes.h"

#include "platform/os/Clock.h"
#include "platform/ui/UiTypes.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>

#include <algorithm>
#include <unordered_set>
#include <utility>

int VirtualKeyFromQt(const QKeyEvent& e) {
    int k = e.key();
    bool keypad = e.modifiers() & Qt::KeypadModifier;
    // Digits give their own character codes unless the keypad modifier is set, in which case
    // Qt::Key_5 becomes VK_NUMPAD0 + 5.
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return keypad ? VK_NUMPAD0 + (k - Qt::Key_0) : k;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;  // same as ASCII upper case
    // Qt numbers F1 to F24 consecutively, so an offset from Key_F1 is used: F3 becomes VK_F1 + 2.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return VK_F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    // Keys with a keypad twin split on the keypad modifier; the Qt keys listed together in one
    // case below all map to the same code.
    case Qt::Key_Asterisk: return keypad ? VK_MULTIPLY : 0x38;
    case Qt::Key_Plus: return keypad ? VK_ADD : 0xBB;
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : 0xBD;
    case Qt::Key_Period: return keypad ? VK_DECIMAL : 0xBE;
    case Qt::Key_Slash: return keypad ? VK_DIVIDE : 0xBF;
    case Qt::Key_Comma: return 0xBC;
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 0xBA;
    case Qt::Key_Equal: return 0xBB;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return 0xC0;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 0xDB;
    case Qt::Key_Backslash: case Qt::Key_Bar: return 0xDC;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 0xDD;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return 0xDE;
    default: break;
    }
    // Any other key gets 0, which the filter ignores.
    return 0;
}

int ModifierFlagsFromQt(Qt::KeyboardModifiers mods) {
    int flags = 0;
    if (mods & Qt::ControlModifier) flags |= KeyFlagCtrl;
    if (mods & Qt::AltModifier) flags |= KeyFlagAlt;
    if (mods & Qt::ShiftModifier) flags |= KeyFlagShift;
    return flags;
}

namespace {

// Virtual-key codes of the keys and buttons held now; a set, so a repeated press is undone by a
// single release.
std::unordered_set<int> g_down;
// Tick count when the application last lost activation; 0 while active.
uint64_t g_deactivatedAt = 0;

void NoteButtons(Qt::MouseButtons buttons) {
    // Each of the three buttons is set or cleared from the reported state, so the set matches the
    // last mouse event whatever presses or releases were missed.
    for (auto [qt, vk] : {std::pair{Qt::LeftButton, int(VK_LBUTTON)}, std::pair{Qt::RightButton, int(VK_RBUTTON)},
                          std::pair{Qt::MiddleButton, int(VK_MBUTTON)}}) {
        if (buttons & qt) g_down.insert(vk);
        else g_down.erase(vk);
    }
}

class KeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto* ke = static_cast<QKeyEvent*>(event);
            int vk = VirtualKeyFromQt(*ke);
            // Auto-repeat presses and releases are skipped, so a held key stays in the set between
            // repeats.
            if (vk != 0 && !ke->isAutoRepeat()) {
                if (event->type() == QEvent::KeyPress) g_down.insert(vk);
                else g_down.erase(vk);
            }
        } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
                   event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseMove) {
            // Every event carries the buttons held after it, so a lost release
            // is mended by the next move.
            NoteButtons(static_cast<QMouseEvent*>(event)->buttons());
        } else if (event->type() == QEvent::ApplicationDeactivate) {
            // Keys held when the application loses activation may never send their release here,
            // so all of them are dropped.
            g_down.clear();
            // Clamped to at least 1, because 0 means active and a tick count of 0 would read as
            // never deactivated.
            g_deactivatedAt = std::max<uint64_t>(GetTickCount64(), 1);
        } else if (event->type() == QEvent::ApplicationActivate) {
            g_deactivatedAt = 0;
        }
        // Every event is passed on unchanged; the filter only observes.
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void KeyTracker::Ensure() {
    static QPointer<KeyFilter> filter;
    // The QPointer clears if the filter dies with its application, so a later application object
    // gets a new filter; without an application the call does nothing and can be repeated.
    if (filter || !QCoreApplication::instance()) return;
    filter = new KeyFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

bool KeyTracker::IsDown(int virtualKey) {
    // Example: deactivated at tick 5000, a read at 5100 gives 100, under 120, so the button is
    // down; a read at 5120 gives 120, so it is up.
    if (virtualKey == VK_LBUTTON && g_deactivatedAt != 0 &&
        GetTickCount64() - g_deactivatedAt < static_cast<uint64_t>(kClickElsewhereMs))
        return true;
    return g_down.count(virtualKey) > 0;
}
