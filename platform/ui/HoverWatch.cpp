#include "platform/ui/HoverWatch.h"

#include "platform/core/ObjectBase.h"
#include "platform/ui/InputState.h"
#include "platform/ui/WinControl.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <vector>

struct HoverWatch::Entry {
    HoverWatch* owner = nullptr;  // null once stopped
    WinControl* control = nullptr;
    Liveness::Token alive;
    bool waiting = false;  // the look ended; the pointer may come back to rest on it
    std::function<void()> lost;
    std::function<void(int, int)> back;
};

namespace {

std::vector<std::shared_ptr<HoverWatch::Entry>>& Followed() {
    static std::vector<std::shared_ptr<HoverWatch::Entry>> entries;
    return entries;
}

bool Live(const HoverWatch::Entry& e) { return e.owner && e.alive && *e.alive && e.control->NativeWidget(); }

QPoint CursorNow() {
    const PointInfo cursor = GetCursorPos();
    return QPoint(cursor.X, cursor.Y);
}

// The window an event tells of: the window it is sent to, or for activation,
// which comes to a window's widgets, the window of the top one.
QWindow* WindowOf(QObject* watched, QEvent* event) {
    if (auto* window = qobject_cast<QWindow*>(watched)) return window;
    auto* w = qobject_cast<QWidget*>(watched);
    return event->type() == QEvent::WindowActivate && w && w->isWindow() ? w->windowHandle() : nullptr;
}

// Another top-level window of the program, not a tool-tip.
bool OtherWindow(QWindow* window, QWindow* own) {
    return window && window != own && window->isTopLevel() && window->type() != Qt::ToolTip;
}

// True while a modal window of the program blocks own: one up that is neither
// own nor a window own was opened from.
bool Blocked(QWindow* own) {
    QWindow* modal = QGuiApplication::modalWindow();
    for (QWindow* w = own; modal && w; w = w->transientParent())
        if (w == modal) return false;
    return modal != nullptr;
}

// What an event tells of the pointer and a followed control.
enum class Sign {
    None,
    Off,        // seen in the control's window off the control
    Gone,       // taken from the control: a window over it, its window left or blocked, the program inactive
    MaybeBack,  // what took it may have gone: the control's window entered (a window over it gone) or
                // unblocked (a modal window away from it gone), the program active again
};

Sign Read(const HoverWatch::Entry& e, QObject* watched, QEvent* event) {
    QWidget* widget = e.control->NativeWidget();
    QWindow* own = widget->window()->windowHandle();
    QWindow* window = WindowOf(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        // Moves as the window system delivers them, to a window; a held button
        // sends them to the window it was pressed in, wherever the pointer is.
        auto* move = static_cast<QMouseEvent*>(event);
        if (!window || window != own || move->buttons() != Qt::NoButton) return Sign::None;
        const QPoint at = widget->mapFromGlobal(move->globalPosition().toPoint());
        return widget->rect().contains(at) ? Sign::None : Sign::Off;
    }
    case QEvent::Leave:
        return window && window == own ? Sign::Gone : Sign::None;
    case QEvent::Show:
    case QEvent::WindowActivate:
        // Another window of the program comes up under the pointer.
        return OtherWindow(window, own) && window->frameGeometry().contains(CursorNow()) ? Sign::Gone : Sign::None;
    case QEvent::Enter:
    case QEvent::WindowUnblocked:
        return window && window == own ? Sign::MaybeBack : Sign::None;
    case QEvent::ApplicationDeactivate:
        return Sign::Gone;
    case QEvent::ApplicationStateChange:
        return static_cast<QApplicationStateChangeEvent*>(event)->applicationState() == Qt::ApplicationActive
                   ? Sign::MaybeBack
                   : Sign::Gone;
    default:
        return Sign::None;
    }
}

// True when the pointer rests on the control, its window on top there and
// taking input; at gets the control's point under it.
bool PointerRests(const HoverWatch::Entry& e, QPoint& at) {
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) return false;
    QWidget* widget = e.control->NativeWidget();
    QWindow* own = widget->window()->windowHandle();
    if (!own || !widget->isVisible() || Blocked(own)) return false;
    const QPoint cursor = CursorNow();
    at = widget->mapFromGlobal(cursor);
    return widget->rect().contains(at) && QGuiApplication::topLevelAt(cursor) == own;
}

class ProgramWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::Leave:
        case QEvent::Enter:
        case QEvent::Show:
        case QEvent::WindowActivate:
        case QEvent::WindowUnblocked:
        case QEvent::ApplicationDeactivate:
        case QEvent::ApplicationStateChange:
            Look(watched, event);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void Look(QObject* watched, QEvent* event) {
        // A copy: a handler may follow or stop watches.
        const std::vector<std::shared_ptr<HoverWatch::Entry>> entries = Followed();
        for (const auto& e : entries) {
            if (!e->owner) continue;
            if (!Live(*e)) {
                e->owner->Stop();
                continue;
            }
            const Sign sign = Read(*e, watched, event);
            if (sign == Sign::Off) {
                // From here only a move brings the pointer back, and the control hears it.
                const bool wasFollowing = !e->waiting;
                std::function<void()> lost = e->lost;  // a copy: the handler may destroy the watch
                e->owner->Stop();
                if (wasFollowing && lost) lost();
            } else if (sign == Sign::Gone && !e->waiting) {
                e->waiting = true;
                std::function<void()> lost = e->lost;
                if (lost) lost();
            } else if (sign == Sign::MaybeBack && e->waiting) {
                QPoint at;
                if (!PointerRests(*e, at)) continue;
                std::function<void(int, int)> back = e->back;
                if (back) back(at.x(), at.y());
            }
        }
    }
};

QPointer<ProgramWatch> g_filter;
bool g_listening = false;

// The filter is on the application only while some control is followed or waited for.
void ListenWhileFollowed() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    const bool wanted = !Followed().empty();
    if (!g_filter) {
        // Owned by the application, so that it goes with it.
        g_filter = new ProgramWatch();
        g_filter->setParent(app);
        g_listening = false;
    }
    if (wanted == g_listening) return;
    if (wanted) app->installEventFilter(g_filter);
    else app->removeEventFilter(g_filter);
    g_listening = wanted;
}

}  // namespace

HoverWatch::HoverWatch(std::function<void()> lost, std::function<void(int x, int y)> back)
    : lost_(std::move(lost)), back_(std::move(back)) {}

HoverWatch::~HoverWatch() { Stop(); }

void HoverWatch::Follow(WinControl& control) {
    Stop();
    if (!control.NativeWidget()) return;
    entry_ = std::make_shared<Entry>();
    entry_->owner = this;
    entry_->control = &control;
    entry_->alive = control.GetLivenessToken();
    entry_->lost = lost_;
    entry_->back = back_;
    Followed().push_back(entry_);
    ListenWhileFollowed();
}

void HoverWatch::Stop() {
    if (!entry_) return;
    entry_->owner = nullptr;
    auto& all = Followed();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it->get() == entry_.get()) {
            all.erase(it);
            break;
        }
    }
    entry_.reset();
    ListenWhileFollowed();
}

bool HoverWatch::Following() const { return entry_ && !entry_->waiting; }
