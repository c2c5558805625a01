#include "platform/ui/HoverWatch.h"

#include "platform/core/ObjectBase.h"
#include "platform/ui/InputState.h"
#include "platform/ui/WinControl.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <vector>

struct HoverWatch::Entry {
    HoverWatch* owner = nullptr;  // null once stopped
    WinControl* control = nullptr;
    Liveness::Token alive;
    std::function<void()> lost;
};

namespace {

std::vector<std::shared_ptr<HoverWatch::Entry>>& Followed() {
    static std::vector<std::shared_ptr<HoverWatch::Entry>> entries;
    return entries;
}

bool Live(const HoverWatch::Entry& e) { return e.owner && e.alive && *e.alive && e.control->NativeWidget(); }

// True when event, sent to watched, shows the pointer off the entry's control.
bool PointerGone(const HoverWatch::Entry& e, QObject* watched, QEvent* event) {
    QWidget* widget = e.control->NativeWidget();
    QWindow* own = widget->window()->windowHandle();
    auto* window = qobject_cast<QWindow*>(watched);
    // Activation comes to a window's widgets, not to the window.
    const bool activation = event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate;
    if (auto* w = qobject_cast<QWidget*>(watched); activation && w && w->isWindow()) window = w->windowHandle();
    switch (event->type()) {
    case QEvent::MouseMove: {
        // Moves as the window system delivers them, to a window; a held button
        // sends them to the window it was pressed in, wherever the pointer is.
        auto* move = static_cast<QMouseEvent*>(event);
        if (!window || move->buttons() != Qt::NoButton || window->type() == Qt::ToolTip) return false;
        if (window != own) return true;
        const QPoint at = widget->mapFromGlobal(move->globalPosition().toPoint());
        return !widget->rect().contains(at);
    }
    case QEvent::Leave:
        return window && window == own;
    case QEvent::Show:
    case QEvent::WindowActivate: {
        // Another window of the program comes up under the pointer.
        if (!window || window == own || !window->isTopLevel() || window->type() == Qt::ToolTip) return false;
        const PointInfo cursor = GetCursorPos();
        return window->frameGeometry().contains(QPoint(cursor.X, cursor.Y));
    }
    case QEvent::WindowDeactivate:
        return window && window == own;
    case QEvent::ApplicationDeactivate:
        return true;
    case QEvent::ApplicationStateChange:
        return static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive;
    default:
        return false;
    }
}

class ProgramWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::Leave:
        case QEvent::Show:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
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
        // A copy: a lost handler may follow or stop watches.
        const std::vector<std::shared_ptr<HoverWatch::Entry>> entries = Followed();
        for (const auto& e : entries) {
            if (!e->owner) continue;
            if (!Live(*e)) {
                e->owner->Stop();
                continue;
            }
            if (!PointerGone(*e, watched, event)) continue;
            // A copy: the handler may destroy the watch.
            std::function<void()> lost = e->lost;
            e->owner->Stop();
            if (lost) lost();
        }
    }
};

QPointer<ProgramWatch> g_filter;
bool g_listening = false;

// The filter is on the application only while some control is followed.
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

HoverWatch::HoverWatch(std::function<void()> lost) : lost_(std::move(lost)) {}

HoverWatch::~HoverWatch() { Stop(); }

void HoverWatch::Follow(WinControl& control) {
    Stop();
    if (!control.NativeWidget()) return;
    entry_ = std::make_shared<Entry>();
    entry_->owner = this;
    entry_->control = &control;
    entry_->alive = control.GetLivenessToken();
    entry_->lost = lost_;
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

bool HoverWatch::Following() const { return entry_ != nullptr; }
