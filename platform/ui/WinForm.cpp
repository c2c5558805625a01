#include "platform/ui/WinForm.h"

#include "platform/ui/MessagePump.h"
#include "platform/ui/Application.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

CENWU_IMPLEMENT_CLASS(WinForm, u"Platform.WinForm")

namespace {

// Waits for a widget's window to be made (its first show) and then exposed,
// and posts the action behind the paint of that exposure. Owned by the
// widget, so it goes with it; the posted call is bound to the window.
class OnScreenWatch : public QObject {
public:
    OnScreenWatch(QWidget* widget, std::function<void()> action)
        : QObject(widget), widget_(widget), action_(std::move(action)) {
        if (!Watch()) widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Show) {
            if (Watch()) widget_->removeEventFilter(this);
        } else if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed()) {
            window_->removeEventFilter(this);
            QTimer::singleShot(0, window_, std::move(action_));
            deleteLater();
        }
        return false;
    }

private:
    // Watches the window once it exists; false while it does not.
    bool Watch() {
        window_ = widget_->windowHandle();
        if (!window_) return false;
        window_->installEventFilter(this);
        return true;
    }

    QWidget* widget_;
    QWindow* window_ = nullptr;
    std::function<void()> action_;
};

}  // namespace

bool WinForm::CreateForm(WinForm* owner) { return Create(owner); }

bool WinForm::CreateAsMainWindow() {
    mainWindow_ = true;
    if (Create(nullptr)) return true;
    mainWindow_ = false;
    return false;
}

QWidget* WinForm::CreateNativeWidget(QWidget* parent) {
    auto* w = new QWidget(parent, Qt::Window);
    return w;
}

void WinForm::ApplyWindowFlags() {
    QWidget* w = NativeWidget();
    if (!w) return;
    Qt::WindowFlags f = Qt::Window;
    if (borderStyle_ == BorderNone) {
        f |= Qt::FramelessWindowHint;
    } else {
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (borderStyle_ == BorderToolWindow) f |= Qt::Tool;
        if (borderStyle_ == BorderFixed || borderStyle_ == BorderToolWindow) f |= Qt::MSWindowsFixedSizeDialogHint;
        if (systemMenu_) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (minimizeBox_) f |= Qt::WindowMinimizeButtonHint;
        if (maximizeBox_) f |= Qt::WindowMaximizeButtonHint;
    }
    if (topmost_) f |= Qt::WindowStaysOnTopHint;
    if (w->windowFlags() == f) return;
    bool shown = w->isVisible();
    w->setWindowFlags(f);  // hides the window
    if (shown) w->show();
}

void WinForm::OnNativeCreated() {
    ApplyWindowFlags();
    ComponentHost::OnNativeCreated();
    if (!HasWindow()) return;
    if (startCentered_) CenterOnScreen();
    if (windowState_ != WindowNormal) SetWindowState(windowState_);
}

void WinForm::SetBorderStyle(int style) {
    borderStyle_ = style;
    ApplyWindowFlags();
}

void WinForm::SetCaptionButtons(bool systemMenu, bool minimizeBox, bool maximizeBox) {
    systemMenu_ = systemMenu;
    minimizeBox_ = minimizeBox;
    maximizeBox_ = maximizeBox;
    ApplyWindowFlags();
}

int WinForm::SetTopmost(bool topmost) {
    topmost_ = topmost;
    ApplyWindowFlags();
    if (QWidget* w = NativeWidget(); w && w->isVisible() && topmost) w->raise();
    return 1;
}

int WinForm::GetWindowState() const {
    QWidget* w = NativeWidget();
    if (!w) return windowState_;
    Qt::WindowStates s = w->windowState();
    if (s & Qt::WindowMinimized) return WindowMinimized;
    if (s & Qt::WindowMaximized) return WindowMaximized;
    return WindowNormal;
}

void WinForm::SetWindowState(int state) {
    windowState_ = state;
    QWidget* w = NativeWidget();
    if (!w) return;
    Qt::WindowStates s = w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == WindowMinimized) s |= Qt::WindowMinimized;
    else if (state == WindowMaximized) s |= Qt::WindowMaximized;
    w->setWindowState(s);
}

void WinForm::CenterOnScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect area = screen->availableGeometry();
    int w = GetWidth(), h = GetHeight();
    Move(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, GetClientWidth(), GetClientHeight());
}

bool WinForm::Close() {
    if (!NativeWidget()) return true;
    if (closeHandlerRunning_) return false;
    Liveness::Token alive = GetLivenessToken();
    closeHandlerRunning_ = true;
    const bool allow = FormListener()->OnFormClosing(*this);
    if (!*alive) return true;
    closeHandlerRunning_ = false;
    if (allow) CloseDecided();
    if (!*alive) return true;
    const bool closed = !NativeWidget();
    std::vector<std::function<void(bool)>> answered = std::move(closeAnswered_);
    closeAnswered_.clear();
    for (auto& action : answered) action(closed);
    return closed;
}

void WinForm::CloseDecided() {
    QWidget* w = NativeWidget();
    if (!w) return;
    Liveness::Token alive = GetLivenessToken();
    closeDecided_ = true;
    w->close();
    if (*alive) closeDecided_ = false;
}

void WinForm::RequestClose() {
    QWidget* w = NativeWidget();
    if (!w || closeRequested_ || closeHandlerRunning_) return;
    closeRequested_ = true;
    Liveness::Token alive = GetLivenessToken();
    // The close came in a round that takes the user's input, but a held
    // dispatch may follow that round before the next one (a wait's last
    // round, then a page read; a drop's timer in the same round): the handler
    // asks in boxes, so it waits for that dispatch to end. Bound to the
    // window: a request whose window went first is dropped with it.
    RunOutsideHeldDispatch(w, [this, alive] {
        if (!*alive) return;
        closeRequested_ = false;
        Close();
    });
}

bool WinForm::WhenCloseAnswered(std::function<void(bool closed)> action) {
    if (!closeHandlerRunning_ || !action) return false;
    closeAnswered_.push_back(std::move(action));
    return true;
}

void WinForm::Activate() {
    QWidget* w = NativeWidget();
    if (!w) return;
    if (GetWindowState() == WindowMinimized) SetWindowState(WindowNormal);
    w->show();
    w->raise();
    w->activateWindow();
}

bool WinForm::WhenOnScreen(std::function<void()> action) {
    QWidget* w = NativeWidget();
    if (!w || !action) return false;
    QWindow* window = w->windowHandle();
    if (window && window->isExposed()) QTimer::singleShot(0, window, std::move(action));
    else new OnScreenWatch(w, std::move(action));
    return true;
}

bool WinForm::IsActive() const { return NativeWidget() && NativeWidget()->isActiveWindow(); }

void WinForm::AttachFormListener(IWinFormEventListener* listener) {
    formListener_ = (listener == this) ? nullptr : listener;
}

bool WinForm::OnFormClosing(WinForm& form) { return Closing.Fire(&form) == 0; }
void WinForm::OnFormDestroyed(WinForm& form) { Destroyed.Fire(&form); }
void WinForm::OnFormActivated(WinForm& form, bool active) {
    if (active) Activated.Fire(&form);
    else Deactivated.Fire(&form);
}

bool WinForm::OnNativeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Close:
        if (closeDecided_) {
            event->accept();
            // The window is destroyed once the close has been handled.
            ReleaseWindowLater();
            return true;
        }
        // The toolkit takes a close that comes while one is being handled as
        // done and destroys the window whatever the handler decides later:
        // the handler runs after this event, and the form closes itself.
        event->ignore();
        RequestClose();
        return true;
    case QEvent::WindowActivate:
        FormListener()->OnFormActivated(*this, true);
        return false;
    case QEvent::WindowDeactivate:
        FormListener()->OnFormActivated(*this, false);
        return false;
    default:
        return false;
    }
}

bool WinForm::OnPreviewKey(int virtualKey, int flags) {
    EventArgs args;
    args.Arg1 = virtualKey;
    args.Arg2 = flags;
    return PreviewKeyDown.Fire(this, args) != 0;
}

RectInfo WinForm::GetNormalRect() const {
    QWidget* w = NativeWidget();
    if (!w) return GetRect();
    QRect r = w->normalGeometry();
    if (!r.isValid()) r = w->geometry();
    return RectInfo{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void WinForm::OnNativeDestroyed() {
    // A request waiting for its turn went with the window.
    closeRequested_ = false;
    bool main = mainWindow_;
    Liveness::Token alive = GetLivenessToken();
    FormListener()->OnFormDestroyed(*this);
    if (main) Application::Quit(0);
    if (*alive) mainWindow_ = false;
}

void WinForm::CopyFrom(const WinForm& o) {
    ComponentHost::CopyFrom(o);
    CopyFields(Fields(), *this, o);
    ApplyWindowFlags();
}

bool WinForm::SameAs(const WinForm& o) const { return ComponentHost::SameAs(o) && SameFields(Fields(), *this, o); }
