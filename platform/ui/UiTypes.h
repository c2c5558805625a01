#pragma once
// Plain values of the window framework: key codes and flags as Windows numbers
// them, the raw messages the hook delivers, colours, rectangles, cursor shapes
// and text-drawing flags. No Qt here: every layer may include it.

#include <cstdint>

// Modifier flags carried by mouse and key events.
enum KeyFlags : int {
    KeyFlagCtrl = 0x2000,
    KeyFlagAlt = 0x4000,
    KeyFlagShift = 0x8000,
};

// Virtual-key codes (the Windows numbers). Letters and digits are their ASCII codes.
enum VirtualKey : int {
    VK_LBUTTON = 0x01,
    VK_RBUTTON = 0x02,
    VK_MBUTTON = 0x04,
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_PAUSE = 0x13,
    VK_CAPITAL = 0x14,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_NUMPAD0 = 0x60,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    VK_LSHIFT = 0xA0,
    VK_RSHIFT = 0xA1,
    VK_LCONTROL = 0xA2,
    VK_RCONTROL = 0xA3,
    VK_LMENU = 0xA4,
    VK_RMENU = 0xA5,
};

// Raw messages the message hook delivers (WindowMessage event: Arg1 message,
// Arg2 first parameter, Arg3 second parameter).
enum RawMessage : int {
    WM_COMMAND = 0x0111,     // Arg2: the command id (a chosen popup-menu item)
    WM_MOUSEWHEEL = 0x020A,  // Arg2: wheel delta (multiple of 120) << 16 | MK_* flags; Arg3: y << 16 | x (screen)
};

// Button and key bits in the low word of a raw mouse message's first parameter.
enum MouseKeyBits : int {
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
    MK_MBUTTON = 0x0010,
};

// One wheel notch.
constexpr int WHEEL_DELTA = 120;

// Colours are 0x00BBGGRR (red in the low byte). Special values of the controls:
constexpr uint32_t ColorOwnBackground = 0xFF000000u;  // the control's own background colour
constexpr uint32_t ColorSystemFace = 0xFFFFFFFFu;     // the system face colour (-1)
constexpr uint32_t SystemFaceColorValue = 0xF0F0F0u;  // what the system face colour is here

constexpr uint32_t MakeRgb(int r, int g, int b) {
    return static_cast<uint32_t>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(uint32_t c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); }

// A colour value with the special values resolved: -1 gives the system face
// colour, 0xFF000000 the given own background; other values keep their RGB part.
constexpr uint32_t ResolveColor(uint32_t value, uint32_t ownBackground = SystemFaceColorValue) {
    if (value == ColorSystemFace) return SystemFaceColorValue;
    if (value == ColorOwnBackground) return ownBackground & 0xFFFFFFu;
    return value & 0xFFFFFFu;
}

// A rectangle: left, top, right, bottom (right and bottom are outside it).
struct RectInfo {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    friend bool operator==(const RectInfo&, const RectInfo&) = default;
};

struct PointInfo {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const PointInfo&, const PointInfo&) = default;
};

struct SizeInfo {
    int32_t Width = 0;
    int32_t Height = 0;
    friend bool operator==(const SizeInfo&, const SizeInfo&) = default;
};

// Cursor shapes, numbered as the system cursors are.
enum CursorShape : int {
    CursorDefault = 0,     // whatever the control shows by itself
    CursorArrow = 32512,
    CursorIBeam = 32513,
    CursorWait = 32514,
    CursorSizeNWSE = 32642,
    CursorSizeNESW = 32643,
    CursorSizeWE = 32644,
    CursorSizeNS = 32645,
    CursorSizeAll = 32646,
    CursorHand = 32649,
};

// Flags of PainterControl::DrawTextInRect (the Windows DrawText numbers).
enum TextFormat : int {
    DT_LEFT = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004,
    DT_BOTTOM = 0x0008,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_NOCLIP = 0x0100,
    DT_NOPREFIX = 0x0800,
    DT_END_ELLIPSIS = 0x8000,
};

// Raster modes of PainterControl::DrawBitmap.
enum BitmapDrawMode : int {
    BitmapCopy = 1,      // plain copy; a bitmap with an alpha channel is blended
    BitmapColorKey = 2,  // pixels of the key colour are left out
    BitmapAlpha = 3,     // blended by the bitmap's alpha channel (times a constant alpha)
};

// Window states of a form.
enum WindowState : int {
    WindowNormal = 0,
    WindowMaximized = 1,
    WindowMinimized = 2,
};

// Border styles of a form.
enum BorderStyle : int {
    BorderNone = 0,       // no border and no caption
    BorderSizable = 1,    // resizable frame with caption
    BorderFixed = 2,      // fixed frame with caption
    BorderToolWindow = 3, // small caption, fixed
};
