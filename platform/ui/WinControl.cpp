/*
 * Keeps each control's properties in the object and mirrors them onto a QWidget once Create makes
 * one. A file-wide registry maps widgets back to controls, and a ControlBridge forwards the
 * widget's events to the control. A window goes away on one of four paths: the destructor,
 * DestroyWindow, ReleaseWindowLater, or NativeGone when Qt deletes the widget. Each path clears
 * widget_, bridge_ and the registry entry before the control hears of it. While an event is being
 * dispatched, deletion is deferred so that Qt never loses a widget mid-event. Mouse capture is one
 * global control, checked through a liveness token before use.
 */
#include "platform/ui/WinControl.h"

#include "platform/ui/ControlBridge.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/QtConvert.h"

#include <QApplication>
#include <QCursor>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTextDocument>
#include <QWidget>
#include <QWindow>

#include <unordered_map>

CENWU_IMPLEMENT_CLASS(WinControl, u"Platform.WinControl")

namespace {

// Widget-to-control lookup for FromNative. Entries are added in Create and erased on every path
// that clears widget_, so a deleted widget never maps to a control.
std::unordered_map<const QWidget*, WinControl*>& Registry() {
    static std::unordered_map<const QWidget*, WinControl*> map;
    return map;
}

// The control holding the mouse capture, with its liveness.
WinControl* g_capture = nullptr;
// Set together with g_capture; it is tested before g_capture is dereferenced, so a destroyed
// capturing control is treated as no capture.
Liveness::Token g_captureToken;

// An empty tip gives an empty string, which removes the widget's tool-tip. 0xFFFFFFFF means the
// system colour and gives plain text when possible; any other value always gives an escaped,
// coloured span.
QString ToolTipMarkup(const Text& text, uint32_t color) {
    if (text.IsEmpty()) return QString();
    // Tool-tips are plain text: a text Qt would take for markup (a downloaded
    // one, say) is escaped so that it shows literally and loads nothing.
    if (color == 0xFFFFFFFFu && !Qt::mightBeRichText(ToQString(text))) return ToQString(text);
    // Text that Qt would read as markup (for example "<b>x</b>") is wrapped in a span and escaped,
    // so the tags show as characters.
    if (color == 0xFFFFFFFFu)
        return QStringLiteral("<span style=\"white-space:pre\">%1</span>").arg(ToQString(text).toHtmlEscaped());
    // A coloured tip is rich text; keep the author's line breaks and spaces.
    return QStringLiteral("<span style=\"color:%1; white-space:pre\">%2</span>")
        .arg(ToQColor(color).name(), ToQString(text).toHtmlEscaped());
}

// CursorDefault, CursorArrow and any unlisted value become the arrow. Callers deal with
// CursorDefault before calling, by unsetting the cursor or skipping the call.
Qt::CursorShape ToQtCursor(CursorShape s) {
    switch (s) {
    case CursorIBeam: return Qt::IBeamCursor;
    case CursorWait: return Qt::WaitCursor;
    case CursorSizeNWSE: return Qt::SizeFDiagCursor;
    case CursorSizeNESW: return Qt::SizeBDiagCursor;
    case CursorSizeWE: return Qt::SizeHorCursor;
    case CursorSizeNS: return Qt::SizeVerCursor;
    case CursorSizeAll: return Qt::SizeAllCursor;
    case CursorHand: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

WinControl::WinControl() = default;

// The bridge is detached and the fields are cleared before the widget is deleted, so deleting it
// cannot report back into this half-destroyed object.
WinControl::~WinControl() {
    if (g_capture == this) ReleaseCapture();
    if (widget_) {
        QWidget* w = widget_;
        if (bridge_) bridge_->Detach();
        Registry().erase(w);
        widget_ = nullptr;
        bridge_ = nullptr;
        DeleteWidget(w);
    }
}

// hide() makes the widget vanish at once even though deleteLater frees it only after the running
// event returns.
void WinControl::DeleteWidget(QWidget* w) {
    // A handler may destroy the control whose event is running; Qt still
    // needs that widget until the event returns.
    if (ControlBridge::Dispatching()) {
        w->hide();
        w->deleteLater();
    } else {
        delete w;
    }
}

// Null for widgets no control created, such as inner widgets of a composite control.
WinControl* WinControl::FromNative(const QWidget* widget) {
    auto it = Registry().find(widget);
    return it == Registry().end() ? nullptr : it->second;
}

QWidget* WinControl::CreateNativeWidget(QWidget* parent) { return new QWidget(parent); }

// Fails when a window exists, no QApplication runs, or the parent has no window yet. The widget is
// registered before the bridge, the properties and OnNativeCreated, so FromNative finds this
// control from then on.
bool WinControl::Create(WinControl* parent) {
    if (widget_ || !QApplication::instance()) return false;
    QWidget* parentWidget = nullptr;
    if (parent) {
        if (!parent->widget_) return false;
        parentWidget = parent->widget_;
    }
    KeyTracker::Ensure();
    widget_ = CreateNativeWidget(parentWidget);
    Registry()[widget_] = this;
    bridge_ = new ControlBridge(this, widget_);
    widget_->setMouseTracking(true);
    ApplyProperties();
    OnNativeCreated();
    // OnNativeCreated may have destroyed the window again, hence the check. A child always gets
    // visible_, while a top-level window is only shown when visible_ is true, so a hidden form
    // stays hidden.
    if (widget_ && (parentWidget || visible_)) widget_->setVisible(visible_);
    return widget_ != nullptr;
}

// The geometry is stored even when Create fails; an id of 0 keeps the current id.
bool WinControl::CreateAt(WinControl* parent, int x, int y, int width, int height, int id) {
    left_ = x;
    top_ = y;
    width_ = width;
    height_ = height;
    if (id != 0) id_ = id;
    return Create(parent);
}

// OnNativeDestroying can itself destroy the window, so widget_ is checked again. KeepGeometry runs
// before deletion so the getters still report the last place afterwards.
void WinControl::DestroyWindow() {
    if (!widget_) return;
    OnNativeDestroying();
    if (!widget_) return;
    KeepGeometry();
    QWidget* w = widget_;
    if (ControlBridge::Dispatching()) {
        // Let go now; the widget (and with it the children's) goes later.
        LetGoOfWidget();
        DeleteWidget(w);
        return;
    }
    delete w;  // the bridge reports NativeGone for this and every child control
}

// Unlike DestroyWindow, this always defers the deletion, even outside dispatching.
void WinControl::ReleaseWindowLater() {
    if (!widget_) return;
    OnNativeDestroying();
    if (!widget_) return;
    KeepGeometry();
    QWidget* w = widget_;
    LetGoOfWidget();
    w->hide();
    w->deleteLater();
}

// Every descendant control and its token are collected before anything is cleared. All of them are
// detached first, and only then told, so a handler that makes a new window cannot pick up the old
// children.
void WinControl::LetGoOfWidget() {
    // The controls inside, innermost last in Qt's order: told in reverse.
    std::vector<std::pair<WinControl*, Liveness::Token>> inside;
    for (QWidget* child : widget_->findChildren<QWidget*>())
        if (WinControl* c = FromNative(child)) inside.emplace_back(c, c->liveness_.GetToken());
    // Detaching first stops the bridge from forwarding anything for a widget that is about to go.
    const auto letGo = [](WinControl* c) {
        if (c->bridge_) c->bridge_->Detach();
        Registry().erase(c->widget_);
        c->widget_ = nullptr;
        c->bridge_ = nullptr;
        if (g_capture == c) ReleaseCapture();
    };
    letGo(this);
    for (auto& [c, alive] : inside) letGo(c);
    // A handler may destroy controls (the form itself): each is told only
    // while it lives.
    const Liveness::Token self = liveness_.GetToken();
    // Tokens are checked one by one because an OnNativeDestroyed handler may delete other
    // collected controls; self is checked last for the same reason.
    for (auto it = inside.rbegin(); it != inside.rend(); ++it)
        if (*it->second) it->first->OnNativeDestroyed();
    if (*self) OnNativeDestroyed();
}

// For a top-level window these are client width and height and the position Qt reports, the same
// values Move writes back.
void WinControl::KeepGeometry() {
    // The properties outlive the window.
    left_ = widget_->x();
    top_ = widget_->y();
    width_ = widget_->width();
    height_ = widget_->height();
}

// Returns early when the widget was already let go, so OnNativeDestroyed is not called twice for
// one window.
void WinControl::NativeGone() {
    if (!widget_) return;
    Registry().erase(widget_);
    widget_ = nullptr;
    bridge_ = nullptr;
    if (g_capture == this) ReleaseCapture();
    OnNativeDestroyed();
}

// The walk skips widgets with no control, such as a viewport, and returns the nearest registered
// ancestor.
WinControl* WinControl::GetParent() const {
    // A top-level window has no parent window; its owner is not one.
    if (!widget_ || widget_->isWindow()) return nullptr;
    for (QWidget* p = widget_->parentWidget(); p; p = p->parentWidget())
        if (WinControl* c = FromNative(p)) return c;
    return nullptr;
}

// The geometry and shown state are saved first and put back after, because Qt's setParent hides
// the widget. Qt::Window makes it top-level when newParent is null.
bool WinControl::SetParent(WinControl* newParent) {
    if (!widget_ || (newParent && !newParent->widget_)) return false;
    QRect g = widget_->geometry();
    bool shown = !widget_->isHidden();
    widget_->setParent(newParent ? newParent->widget_ : nullptr, newParent ? Qt::Widget : Qt::Window);
    widget_->setGeometry(g);
    widget_->setVisible(shown);
    return true;
}

void WinControl::BringToTop() {
    if (widget_) widget_->raise();
}

void WinControl::SendToBack() {
    if (widget_) widget_->lower();
}

// Turning updates back on schedules one repaint so that changes made meanwhile appear.
void WinControl::SetRedraw(bool on) {
    if (!widget_) return;
    widget_->setUpdatesEnabled(on);
    if (on) widget_->update();
}

// A top-level window with a stored width or height of zero or less keeps Qt's current size for
// that side. A child always takes the stored geometry, even 0 by 0.
void WinControl::ApplyProperties() {
    QWidget* w = widget_;
    if (w->isWindow()) {
        w->resize(width_ > 0 ? width_ : w->width(), height_ > 0 ? height_ : w->height());
        w->move(left_, top_);
    } else {
        w->setGeometry(left_, top_, width_, height_);
    }
    w->setEnabled(enabled_);
    ApplyFocusPolicy();
    w->setAcceptDrops(acceptFiles_);
    if (cursor_ != CursorDefault) w->setCursor(ToQtCursor(cursor_));
    ApplyToolTip();
    ApplyFont();
    ApplyColors();
    // Only top-level windows show text_ as a title; a child keeps it for subclasses to use.
    if (!text_.IsEmpty() && w->isWindow()) w->setWindowTitle(ToQString(text_));
}

// A top-level window's title is read back from the widget, so a title Qt changed is reported.
Text WinControl::GetText() const {
    if (widget_ && widget_->isWindow()) return FromQString(widget_->windowTitle());
    return text_;
}

void WinControl::SetText(const Text& text) {
    text_ = text;
    if (widget_ && widget_->isWindow()) widget_->setWindowTitle(ToQString(text));
}

void WinControl::SetFontText(const Text& fontText) {
    fontText_ = fontText;
    ApplyFont();
}

void WinControl::ApplyFont() {
    if (widget_) widget_->setFont(QFontFromFontText(fontText_));
}

// Window and Base both get the colours, so plain widgets and input boxes alike use them.
void WinControl::ApplyColors() {
    QPalette pal = widget_->palette();
    // 0xFF000000 paints nothing of its own (the parent shows through) and
    // stands for the system face colour where a box must fill itself.
    QColor bg = ToQColor(backColor_);
    pal.setColor(QPalette::Window, bg);
    pal.setColor(QPalette::Base, bg);
    widget_->setAutoFillBackground(backColor_ != ColorOwnBackground);
    QColor fg = ToQColor(textColor_);
    pal.setColor(QPalette::WindowText, fg);
    pal.setColor(QPalette::Text, fg);
    widget_->setPalette(pal);
}

void WinControl::SetToolTipText(const Text& text) {
    toolTip_ = text;
    if (widget_) ApplyToolTip();
}

void WinControl::SetToolTipTextColor(uint32_t color) {
    toolTipColor_ = color;
    if (widget_) ApplyToolTip();
}

void WinControl::ApplyToolTip() { widget_->setToolTip(ToolTipMarkup(toolTip_, toolTipColor_)); }

// The 1 only signals that a tip is shown; it is not a handle.
intptr_t WinControl::GetToolTipWindow() const { return (widget_ && !toolTip_.IsEmpty()) ? 1 : 0; }

int WinControl::GetLeft() const { return widget_ ? widget_->x() : left_; }
int WinControl::GetTop() const { return widget_ ? widget_->y() : top_; }
// A top-level window's width includes its frame, but SetWidth passes the client height and Move
// sets a client size.
int WinControl::GetWidth() const {
    if (!widget_) return width_;
    return widget_->isWindow() ? widget_->frameGeometry().width() : widget_->width();
}
int WinControl::GetHeight() const {
    if (!widget_) return height_;
    return widget_->isWindow() ? widget_->frameGeometry().height() : widget_->height();
}
int WinControl::GetClientWidth() const { return widget_ ? widget_->width() : width_; }
int WinControl::GetClientHeight() const { return widget_ ? widget_->height() : height_; }

void WinControl::SetLeft(int x) { Move(x, GetTop(), GetClientWidth(), GetClientHeight()); }
void WinControl::SetTop(int y) { Move(GetLeft(), y, GetClientWidth(), GetClientHeight()); }
void WinControl::SetWidth(int w) { Move(GetLeft(), GetTop(), w, GetClientHeight()); }
void WinControl::SetHeight(int h) { Move(GetLeft(), GetTop(), GetClientWidth(), h); }

// Negative sizes are stored as 0. For a top-level window, resize sets the client size and move
// places the frame.
void WinControl::Move(int x, int y, int width, int height) {
    left_ = x;
    top_ = y;
    width_ = width < 0 ? 0 : width;
    height_ = height < 0 ? 0 : height;
    if (!widget_) return;
    if (widget_->isWindow()) {
        widget_->resize(width_, height_);
        widget_->move(x, y);
    } else {
        widget_->setGeometry(x, y, width_, height_);
    }
    // A hidden window hears of its new size only when shown; Windows tells it
    // at once, so the size goes out now (hosts drop the repeat).
    if (widget_ && !widget_->isVisible()) OnResized(widget_->width(), widget_->height());
}

RectInfo WinControl::GetRect() const {
    int l = GetLeft(), t = GetTop();
    return RectInfo{l, t, l + GetWidth(), t + GetHeight()};
}

// Without a window this falls back to the parent-relative rectangle. wholeWindow matters only for
// top-level windows.
RectInfo WinControl::GetScreenRect(bool wholeWindow) const {
    if (!widget_) return GetRect();
    if (wholeWindow && widget_->isWindow()) return FromQRect(widget_->frameGeometry());
    QPoint tl = widget_->mapToGlobal(QPoint(0, 0));
    return RectInfo{tl.x(), tl.y(), tl.x() + widget_->width(), tl.y() + widget_->height()};
}

// Falls back to the primary screen, and to an empty rectangle when there is no screen.
RectInfo WinControl::GetScreenArea() const {
    QScreen* screen = widget_ ? widget_->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? FromQRect(screen->geometry()) : RectInfo{};
}

// Without a window the point is returned unchanged.
PointInfo WinControl::ClientToScreen(PointInfo p) const {
    if (!widget_) return p;
    QPoint g = widget_->mapToGlobal(QPoint(p.X, p.Y));
    return PointInfo{g.x(), g.y()};
}

PointInfo WinControl::ScreenToClient(PointInfo p) const {
    if (!widget_) return p;
    QPoint c = widget_->mapFromGlobal(QPoint(p.X, p.Y));
    return PointInfo{c.x(), c.y()};
}

// Stored even without a window; Create applies it later.
void WinControl::SetVisible(bool visible) {
    visible_ = visible;
    if (widget_) widget_->setVisible(visible);
}

bool WinControl::IsWindowVisible() const { return widget_ && widget_->isVisible(); }

bool WinControl::IsOnScreen() const {
    if (!widget_ || !widget_->isVisible()) return false;
    const QWidget* top = widget_->window();
    const QWindow* window = top->windowHandle();
    return window && window->isExposed() && !(top->windowState() & Qt::WindowMinimized);
}

void WinControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (widget_) widget_->setEnabled(enabled);
}

void WinControl::SetTabStop(bool tabStop) {
    tabStop_ = tabStop;
    if (widget_) ApplyFocusPolicy();
}

// A tab stop or a natively handled control takes focus by both tab and click; otherwise a click
// gives focus only when TakesClickFocus allows it.
void WinControl::ApplyFocusPolicy() {
    Qt::FocusPolicy policy = Qt::NoFocus;
    if (tabStop_ || NativeInput()) policy = Qt::StrongFocus;
    else if (TakesClickFocus()) policy = Qt::ClickFocus;
    widget_->setFocusPolicy(policy);
}

void WinControl::SetFocus() {
    if (!widget_) return;
    // The top-level window is activated so the focus also takes effect when another window is
    // active; a hidden window is not activated.
    if (QWidget* win = widget_->window(); win && win->isVisible()) win->activateWindow();
    widget_->setFocus(Qt::OtherFocusReason);
}

bool WinControl::HasFocus() const { return widget_ && widget_->hasFocus(); }

void WinControl::SetBackColor(uint32_t color) {
    backColor_ = color;
    if (widget_) ApplyColors();
}

void WinControl::SetTextColor(uint32_t color) {
    textColor_ = color;
    if (widget_) ApplyColors();
}

void WinControl::SetCursorShape(CursorShape shape) {
    cursor_ = shape;
    if (!widget_) return;
    if (shape == CursorDefault) widget_->unsetCursor();
    else widget_->setCursor(ToQtCursor(shape));
}

void WinControl::SetAcceptFiles(bool accept) {
    acceptFiles_ = accept;
    if (widget_) widget_->setAcceptDrops(accept);
}

// Without a window the capture is only recorded. The token lets ReleaseCapture and CaptureControl
// see whether this control was destroyed meanwhile.
void WinControl::SetCapture() {
    g_capture = this;
    g_captureToken = liveness_.GetToken();
    if (widget_) widget_->grabMouse();
}

// The globals are cleared before releaseMouse, which is called only when the capturing control
// still lives and has a window.
void WinControl::ReleaseCapture() {
    WinControl* c = g_capture;
    bool alive = g_captureToken && *g_captureToken;
    g_capture = nullptr;
    g_captureToken.reset();
    if (c && alive && c->widget_) c->widget_->releaseMouse();
}

bool WinControl::HasCapture() const { return g_capture == this; }

// The capturing control, when it still lives.
WinControl* CaptureControl() {
    return (g_capture && g_captureToken && *g_captureToken) ? g_capture : nullptr;
}

void WinControl::Invalidate() {
    if (widget_) widget_->update();
}

// False when there is no window or the file cannot be saved.
bool WinControl::SaveScreenshot(const Text& path) const {
    if (!widget_) return false;
    return widget_->grab().save(ToQString(path), "PNG");
}

// Ignored before Create, because bridge_ is null until then.
void WinControl::WatchInputOf(QWidget* inner) {
    if (bridge_ && inner) {
        bridge_->Watch(inner);
        inner->setMouseTracking(true);
    }
}

// Returns the handlers' result from Fire.
int WinControl::FireMouse(const EventConnection& ev, int x, int y, int flags) {
    EventArgs args;
    args.Arg1 = x;
    args.Arg2 = y;
    args.Arg3 = flags;
    return ev.Fire(this, args);
}

// The hook fires at once, not through a queue. Only the low 16 bits of the id are kept, so 0x12345
// arrives as 0x2345.
void WinControl::PostCommand(int commandId) {
    EventArgs args;
    args.Arg1 = WM_COMMAND;
    args.Arg2 = commandId & 0xFFFF;
    args.Arg3 = 0;
    WindowMessage.Fire(this, args);
}

// When a window exists, the copied properties are applied to it; visibility is set separately
// because ApplyProperties leaves it alone.
void WinControl::CopyFrom(const WinControl& o) {
    ObjectBase::CopyFrom(o);
    CopyFields(Fields(), *this, o);
    if (widget_) {
        ApplyProperties();
        widget_->setVisible(visible_);
    }
}

// Only fields marked as compared count, so controls that differ only in tip colour are the same.
bool WinControl::SameAs(const WinControl& o) const { return ObjectBase::SameAs(o) && SameFields(Fields(), *this, o); }
