#pragma once
// WinControl: base of every window component. Its properties (name, text, font
// text, tool-tip, geometry, visibility, enabled, tab stop, colours, cursor) are
// kept in the object, so they can be set before the native window exists and
// are applied when it is created. Mouse, key, focus and drop input arrive as
// events the way Windows delivers them (see the event list below).

#include "platform/core/EventConnection.h"
#include "platform/core/FieldTable.h"
#include "platform/core/ObjectBase.h"
#include "platform/core/Text.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>

class QWidget;
class QEvent;
class ControlBridge;

class WinControl : public ObjectBase {
    CENWU_DECLARE_CLASS(WinControl, ObjectBase)
public:
    WinControl();
    ~WinControl() override;
    WinControl(const WinControl&) = delete;
    WinControl& operator=(const WinControl&) = delete;

    // --- native window -------------------------------------------------------
    // Creates the native window as a child of parent (null: a top-level window)
    // with the stored properties. False when the window exists already or the
    // parent has no window yet.
    bool Create(WinControl* parent);
    // Sets the geometry (and a designer id when not 0), then Create.
    bool CreateAt(WinControl* parent, int x, int y, int width, int height, int id = 0);
    // Destroys the native window (and its children's); the properties stay.
    void DestroyWindow();
    bool HasWindow() const { return widget_ != nullptr; }
    // The control whose window is this window's parent; null for none and for
    // a top-level window (a form's owner is not its parent).
    WinControl* GetParent() const;
    // Moves the window under another parent (null: none; it then becomes a
    // top-level window), keeping its position numbers and visibility. False
    // when either window is missing.
    bool SetParent(WinControl* newParent);
    // Puts the window above its siblings.
    void BringToTop();
    // Puts the window below its siblings.
    void SendToBack();
    // Switches repainting of the window off (false) and on again (true, which
    // repaints it).
    void SetRedraw(bool on);

    // --- properties ----------------------------------------------------------
    int GetId() const { return id_; }
    void SetId(int id) { id_ = id; }
    Text GetName() const { return name_; }
    void SetName(const Text& name) { name_ = name; }
    // The window text (a form's caption, an edit box's content).
    virtual Text GetText() const;
    virtual void SetText(const Text& text);
    Text GetFontText() const { return fontText_; }
    // An empty font text means "微软雅黑, 11, 0, 0, 0, 0, 0".
    virtual void SetFontText(const Text& fontText);
    Text GetToolTipText() const { return toolTip_; }
    void SetToolTipText(const Text& text);
    // Text colour of the tool-tip (0x00BBGGRR); -1 = the system's.
    void SetToolTipTextColor(uint32_t color);
    // Non-zero when the control shows a tool-tip (it has a window and a tip text).
    intptr_t GetToolTipWindow() const;

    // Geometry in the parent's client coordinates (a top-level window: screen).
    int GetLeft() const;
    int GetTop() const;
    int GetWidth() const;
    int GetHeight() const;
    int GetClientWidth() const;
    int GetClientHeight() const;
    void SetLeft(int x);
    void SetTop(int y);
    void SetWidth(int w);
    void SetHeight(int h);
    void Move(int x, int y, int width, int height);
    RectInfo GetRect() const;
    // The window rectangle (whole window) or the client rectangle, on the screen.
    RectInfo GetScreenRect(bool wholeWindow) const;
    // The whole rectangle of the screen the window is on (the primary screen
    // when it has no window); empty when there is no screen.
    RectInfo GetScreenArea() const;
    PointInfo ClientToScreen(PointInfo p) const;
    PointInfo ScreenToClient(PointInfo p) const;

    // The visible style of the control itself (kept before the window exists).
    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible on the screen: the window exists and it and its parents are shown.
    bool IsWindowVisible() const;
    // Its top-level window is on the screen: shown and exposed, not minimized
    // (nor wholly covered, where the window system tells).
    bool IsOnScreen() const;
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsTabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop);
    void SetFocus();
    bool HasFocus() const;

    // Background and text colours (0x00BBGGRR; -1 the system face colour,
    // 0xFF000000 the control's default look).
    uint32_t GetBackColor() const { return backColor_; }
    virtual void SetBackColor(uint32_t color);
    uint32_t GetTextColor() const { return textColor_; }
    virtual void SetTextColor(uint32_t color);
    void SetCursorShape(CursorShape shape);
    CursorShape GetCursorShape() const { return cursor_; }
    // Whether files dropped on the control raise DroppedFiles.
    void SetAcceptFiles(bool accept);
    bool GetAcceptFiles() const { return acceptFiles_; }

    // Mouse capture: while captured, moves and releases go to this control
    // wherever the pointer is.
    void SetCapture();
    static void ReleaseCapture();
    bool HasCapture() const;

    // Re-registers the control as its window's listener after bindings changed;
    // events always reach the bound handlers, so this only keeps the call order.
    virtual void AttachListener() {}
    // Repaints the native window.
    void Invalidate();
    // Saves what the window shows as a PNG file (for screenshots).
    bool SaveScreenshot(const Text& path) const;

    // The shared component state (properties, not the window or the events).
    bool EqualsBase(const WinControl& o) const { return SameAs(o); }

    // --- events ----------------------------------------------------------------
    // Mouse events: Arg1 x, Arg2 y (client coordinates), Arg3 modifier flags.
    // A double click arrives as down, up, double-click, up.
    EventConnection LeftButtonDown, LeftButtonUp, LeftDoubleClick;
    EventConnection RightButtonDown, RightButtonUp;
    EventConnection MiddleButtonDown, MiddleButtonUp;
    EventConnection MouseMove;
    // The pointer left the control's window, or a window came over it under
    // the pointer. While a press holds the pointer, it comes at the release.
    EventConnection MouseLeave;
    // Arg1 steps (wheel delta / 120, positive away from the user), Arg2 modifier
    // flags, Arg3 x, Arg4 y (client). Small deltas are summed to whole steps.
    EventConnection MouseWheel;
    // Arg1 virtual-key code, Arg2 modifier flags.
    EventConnection KeyDown, KeyUp;
    // Arg1 the UTF-16 code unit typed, Arg2 modifier flags.
    EventConnection CharInput;
    EventConnection FocusGained, FocusLost;
    // Pointer: the dropped paths (const TextArray*); raised after the drop ended.
    EventConnection DroppedFiles;
    // The raw-message hook, seen before the other events: Arg1 message
    // (WM_MOUSEWHEEL, WM_COMMAND), Arg2 and Arg3 its parameters. A nonzero
    // result consumes the message.
    EventConnection WindowMessage;

    // --- platform side ---------------------------------------------------------
    QWidget* NativeWidget() const { return widget_; }
    static WinControl* FromNative(const QWidget* widget);
    // Delivers a raw command message (a chosen menu item) through the hook.
    void PostCommand(int commandId);
    Liveness::Token GetLivenessToken() const { return liveness_.GetToken(); }

protected:
    // Makes the native widget; the default is a plain widget.
    virtual QWidget* CreateNativeWidget(QWidget* parent);
    // After the widget exists and the common properties are applied.
    virtual void OnNativeCreated() {}
    // Before the widget goes: read back what only the widget knows.
    virtual void OnNativeDestroying() {}
    // After the window is gone (destroyed, closed, or with its parent); not
    // called while the object itself is being destroyed.
    virtual void OnNativeDestroyed() {}
    // Lets go of the window now and deletes the widget once its current event
    // has finished (a window that closes itself).
    void ReleaseWindowLater();
    // Notifications from the window (ComponentHost turns them into events).
    virtual void OnResized(int clientWidth, int clientHeight) {}
    virtual void OnShownChanged(bool shown) {}
    // A key pressed anywhere in this top-level window, before the focused
    // control sees it; true consumes the key (forms raise PreviewKeyDown).
    virtual bool OnPreviewKey(int virtualKey, int flags) { return false; }
    // Sees every event of the main widget first; true consumes it.
    virtual bool OnNativeEvent(QEvent* event) { return false; }
    // Applies the font (also before the window exists; the default sets the
    // widget's font when there is one).
    virtual void ApplyFont();
    virtual void ApplyColors();
    // True when the widget handles the mouse itself (an edit box): its presses
    // capture the mouse, so moves are not re-routed to other controls.
    virtual bool NativeInput() const { return false; }
    // Whether a click gives the control the keyboard focus (not for labels).
    virtual bool TakesClickFocus() const { return true; }
    // Extra widgets whose input counts as this control's (a scroll area's viewport).
    void WatchInputOf(QWidget* inner);
    // Raises a Windows-style event with x, y and flags.
    int FireMouse(const EventConnection& ev, int x, int y, int flags);

    void CopyFrom(const WinControl& o);
    bool SameAs(const WinControl& o) const;
    // True when a width and height were set (before or after creation).
    bool HasStoredSize() const { return width_ > 0 && height_ > 0; }

    Text text_;

private:
    friend class ControlBridge;
    void ApplyProperties();
    void NativeGone();
    // Lets go of the widget now, and so does every control inside it: the
    // widget is deleted later, and a window made again before that must get
    // children of its own, not those that go with the old one.
    void LetGoOfWidget();
    void KeepGeometry();
    static void DeleteWidget(QWidget* w);
    void ApplyFocusPolicy();
    void ApplyToolTip();

    QWidget* widget_ = nullptr;
    ControlBridge* bridge_ = nullptr;
    Liveness liveness_;

    int id_ = 0;
    Text name_;
    Text fontText_;
    Text toolTip_;
    uint32_t toolTipColor_ = 0xFFFFFFFFu;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool tabStop_ = false;
    uint32_t backColor_ = ColorSystemFace;
    uint32_t textColor_ = 0;
    CursorShape cursor_ = CursorDefault;
    bool acceptFiles_ = false;
    int wheelRemainder_ = 0;

    // The text and the place are taken from the window while it exists. The
    // tip colour is copied, not compared; the window, its bridge, the events
    // and the wheel steps not yet whole belong to this object alone.
    static constexpr auto Fields() {
        return FieldList(Field<kFieldCopiedCompared>(&ThisClass::id_), Field<kFieldCopiedCompared>(&ThisClass::name_),
                         FieldReadThrough<kFieldCopiedCompared>(&ThisClass::text_, &ThisClass::GetText),
                         Field<kFieldCopiedCompared>(&ThisClass::fontText_),
                         Field<kFieldCopiedCompared>(&ThisClass::toolTip_),
                         Field<kFieldCopied>(&ThisClass::toolTipColor_),
                         FieldReadThrough<kFieldCopiedCompared>(&ThisClass::left_, &ThisClass::GetLeft),
                         FieldReadThrough<kFieldCopiedCompared>(&ThisClass::top_, &ThisClass::GetTop),
                         FieldReadThrough<kFieldCopiedCompared>(&ThisClass::width_, &ThisClass::GetClientWidth),
                         FieldReadThrough<kFieldCopiedCompared>(&ThisClass::height_, &ThisClass::GetClientHeight),
                         Field<kFieldCopiedCompared>(&ThisClass::visible_),
                         Field<kFieldCopiedCompared>(&ThisClass::enabled_),
                         Field<kFieldCopiedCompared>(&ThisClass::tabStop_),
                         Field<kFieldCopiedCompared>(&ThisClass::backColor_),
                         Field<kFieldCopiedCompared>(&ThisClass::textColor_),
                         Field<kFieldCopiedCompared>(&ThisClass::cursor_),
                         Field<kFieldCopiedCompared>(&ThisClass::acceptFiles_),
                         Field<kFieldUnused>(&ThisClass::widget_), Field<kFieldUnused>(&ThisClass::bridge_),
                         Field<kFieldUnused>(&ThisClass::liveness_), Field<kFieldUnused>(&ThisClass::wheelRemainder_),
                         Field<kFieldUnused>(&ThisClass::LeftButtonDown), Field<kFieldUnused>(&ThisClass::LeftButtonUp),
                         Field<kFieldUnused>(&ThisClass::LeftDoubleClick),
                         Field<kFieldUnused>(&ThisClass::RightButtonDown),
                         Field<kFieldUnused>(&ThisClass::RightButtonUp),
                         Field<kFieldUnused>(&ThisClass::MiddleButtonDown),
                         Field<kFieldUnused>(&ThisClass::MiddleButtonUp), Field<kFieldUnused>(&ThisClass::MouseMove),
                         Field<kFieldUnused>(&ThisClass::MouseLeave),
                         Field<kFieldUnused>(&ThisClass::MouseWheel), Field<kFieldUnused>(&ThisClass::KeyDown),
                         Field<kFieldUnused>(&ThisClass::KeyUp), Field<kFieldUnused>(&ThisClass::CharInput),
                         Field<kFieldUnused>(&ThisClass::FocusGained), Field<kFieldUnused>(&ThisClass::FocusLost),
                         Field<kFieldUnused>(&ThisClass::DroppedFiles),
                         Field<kFieldUnused>(&ThisClass::WindowMessage));
    }
};
