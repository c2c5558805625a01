/*
 * Filters the events of a control's widget, and of any inner widgets it watches, and replays them
 * as the control's events: mouse buttons and moves, wheel steps, keys and characters, focus, show
 * and hide, geometry and file drops. The control may take any event of its main widget first
 * through OnNativeEvent. Each handler's return value decides whether Qt still delivers the event
 * to the widget: controls with native input let Qt see most input, others swallow it. A depth
 * counter records whether any filter call is under way, which Dispatching reports.
 */
#include "platform/ui/ControlBridge.h"

#include "platform/core/Arrays.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/WinControl.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>

#include <memory>

// The control holding the mouse capture, if any; OnMouse routes moves and releases to it.
WinControl* CaptureControl();

namespace {

// The control a widget belongs to: the nearest registered widget up the chain.
WinControl* ControlAt(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (WinControl* c = WinControl::FromNative(w)) return c;
    return nullptr;
}

// The widget itself counts, so a widget is its own descendant.
bool IsDescendantOf(const QWidget* w, const QWidget* ancestor) {
    for (; w; w = w->parentWidget())
        if (w == ancestor) return true;
    return false;
}

// A depth rather than a flag, because a handler may cause further events to be filtered before it
// returns; Dispatching stays true until the outermost call ends.
int g_dispatchDepth = 0;

// Restores the depth on every return path of eventFilter.
struct DispatchScope {
    DispatchScope() { ++g_dispatchDepth; }
    ~DispatchScope() { --g_dispatchDepth; }
};

}  // namespace

bool ControlBridge::Dispatching() { return g_dispatchDepth > 0; }

ControlBridge::ControlBridge(WinControl* control, QWidget* widget)
    : QObject(widget), control_(control), widget_(widget) {
    widget->installEventFilter(this);
}

ControlBridge::~ControlBridge() {
    // The widget is being deleted (by its owner or with its parent).
    if (control_) control_->NativeGone();
}

void ControlBridge::Watch(QWidget* inner) { inner->installEventFilter(this); }

bool ControlBridge::eventFilter(QObject* watched, QEvent* event) {
    // After Detach, or once the widget is gone and the QPointer reads null, events pass through
    // untouched.
    if (!control_ || !widget_) return false;
    auto* source = qobject_cast<QWidget*>(watched);
    if (!source) return false;
    // Focus, show, hide, move, resize and leave count only from the main widget; inner widgets
    // added through Watch contribute input and drops only.
    bool main = source == widget_;
    DispatchScope scope;
    // The control sees its main widget's raw events first; true stops both the translation below
    // and Qt's own delivery.
    if (main && control_->OnNativeEvent(event)) return true;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return OnMouse(source, static_cast<QMouseEvent*>(event));
    case QEvent::Leave:
        if (main) control_->MouseLeave.Fire(control_);
        return false;
    case QEvent::Wheel:
        return OnWheel(static_cast<QWheelEvent*>(event));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return OnKey(static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        if (main) control_->FocusGained.Fire(control_);
        return false;
    case QEvent::FocusOut:
        if (main) control_->FocusLost.Fire(control_);
        return false;
    case QEvent::Show:
        if (main) control_->OnShownChanged(true);
        return false;
    case QEvent::Hide:
        if (main) control_->OnShownChanged(false);
        return false;
    case QEvent::Move:
        // KeepGeometry runs on both move and resize, and before OnResized, so it has happened by
        // the time resize handlers run.
        if (main) control_->KeepGeometry();
        return false;
    case QEvent::Resize:
        if (main) {
            control_->KeepGeometry();
            auto* re = static_cast<QResizeEvent*>(event);
            control_->OnResized(re->size().width(), re->size().height());
        }
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return OnDrop(event);
    default:
        return false;
    }
}

// Mouse coordinates are given in the main widget's frame; the result is true (swallowed) unless
// the control takes native input.
bool ControlBridge::OnMouse(QWidget* source, QMouseEvent* e) {
    WinControl* self = control_;
    int flags = ModifierFlagsFromQt(e->modifiers());
    QPoint global = e->globalPosition().toPoint();
    // Positions on inner widgets are mapped into the main widget's frame; for the main widget the
    // event position is already local.
    QPoint local = source->mapTo(widget_, e->position().toPoint());
    if (source == widget_) local = e->position().toPoint();
    bool native = self->NativeInput();

    if (e->type() == QEvent::MouseMove || e->type() == QEvent::MouseButtonRelease) {
        // Without capture, moves and releases go to the control under the pointer.
        WinControl* target = self;
        if (WinControl* cap = CaptureControl()) {
            target = cap;
        } else if (!native && (e->type() == QEvent::MouseButtonRelease || e->buttons() != Qt::NoButton)) {
            target = ControlAt(QApplication::widgetAt(global));
        }
        // Whenever the event goes to another control, the coordinates are remapped to that
        // control's widget.
        if (target && target != self && target->NativeWidget()) {
            QPoint p = target->NativeWidget()->mapFromGlobal(global);
            local = p;
        }
        if (target) {
            const EventConnection* ev = &target->MouseMove;
            if (e->type() == QEvent::MouseButtonRelease) {
                switch (e->button()) {
                case Qt::LeftButton: ev = &target->LeftButtonUp; break;
                case Qt::RightButton: ev = &target->RightButtonUp; break;
                case Qt::MiddleButton: ev = &target->MiddleButtonUp; break;
                // Releases of other buttons fire nothing, yet are still swallowed for non-native
                // controls.
                default: ev = nullptr; break;
                }
            }
            if (ev) target->FireMouse(*ev, local.x(), local.y(), flags);
        }
        return !native;
    }

    const EventConnection* ev = nullptr;
    bool dbl = e->type() == QEvent::MouseButtonDblClick;
    // Presses and double-clicks always go to this control; only the left button has a double-click
    // event, so a right double-click raises RightButtonDown again.
    switch (e->button()) {
    case Qt::LeftButton: ev = dbl ? &self->LeftDoubleClick : &self->LeftButtonDown; break;
    case Qt::RightButton: ev = &self->RightButtonDown; break;
    case Qt::MiddleButton: ev = &self->MiddleButtonDown; break;
    default: break;
    }
    if (ev) self->FireMouse(*ev, local.x(), local.y(), flags);
    return !native;
}

// Qt's angle delta is added up per control into whole WHEEL_DELTA steps and the remainder is kept
// for the next event: with a WHEEL_DELTA of 120, three events of 40 give 0, 0 and then 1 step.
bool ControlBridge::OnWheel(QWheelEvent* e) {
    WinControl* self = control_;
    Liveness::Token alive = self->GetLivenessToken();
    int delta = e->angleDelta().y();
    // Horizontal-only wheel events carry no y delta and are left to Qt.
    if (delta == 0) return false;
    self->wheelRemainder_ += delta;
    int steps = self->wheelRemainder_ / WHEEL_DELTA;
    self->wheelRemainder_ -= steps * WHEEL_DELTA;
    bool bound = self->MouseWheel.IsBound() || self->WindowMessage.IsBound();
    // A control with no wheel or message handler and no native input drops its partial steps and
    // hands the same event to its parent's bridge, which accumulates it itself, so the wheel
    // climbs until a control listens.
    if (!bound && !self->NativeInput()) {
        // Unhandled wheels go on to the parent, as DefWindowProc passes them up.
        self->wheelRemainder_ = 0;
        WinControl* parent = self->GetParent();
        if (parent && parent->bridge_) parent->bridge_->OnWheel(e);
        return true;
    }
    // Partial steps are swallowed only when a handler is bound; a native-input control with none
    // lets Qt act on the event.
    if (steps == 0) return bound;

    int flags = ModifierFlagsFromQt(e->modifiers());
    QPoint global = e->globalPosition().toPoint();
    QPoint local = widget_->mapFromGlobal(global);
    EventArgs raw;
    raw.Arg1 = WM_MOUSEWHEEL;
    uint32_t mk = 0;
    if (e->buttons() & Qt::LeftButton) mk |= MK_LBUTTON;
    if (e->buttons() & Qt::RightButton) mk |= MK_RBUTTON;
    if (e->buttons() & Qt::MiddleButton) mk |= MK_MBUTTON;
    if (flags & KeyFlagShift) mk |= MK_SHIFT;
    if (flags & KeyFlagCtrl) mk |= MK_CONTROL;
    // The wParam of a WM_MOUSEWHEEL holds the signed delta in its high word and the MK_ button and
    // key flags in its low word: two steps back with Ctrl held give -240, that is 0xFF10, and so
    // 0xFF100008.
    raw.Arg2 = static_cast<int64_t>((static_cast<uint32_t>(steps * WHEEL_DELTA) & 0xFFFFu) << 16 | mk);
    // The lParam holds screen coordinates, y in the high word and x in the low word, each cut to
    // 16 bits.
    raw.Arg3 = static_cast<int64_t>(((global.y() & 0xFFFF) << 16) | (global.x() & 0xFFFF));
    // A nonzero result from a WindowMessage handler consumes the wheel before MouseWheel is
    // raised.
    if (self->WindowMessage.Fire(self, raw) != 0) return true;
    // The message handler may have destroyed the control, and self must not be touched then.
    if (!*alive) return true;
    EventArgs args;
    args.Arg1 = steps;
    args.Arg2 = flags;
    args.Arg3 = local.x();
    args.Arg4 = local.y();
    self->MouseWheel.Fire(self, args);
    return bound;
}

// Offers a key press to the control's form first; true when the form took it.
bool ControlBridge::PreviewKey(WinControl* self, int vk, int flags) {
    // The registered control of the top-level widget acts as the form; a control in an
    // unregistered window gets no preview.
    QWidget* top = widget_->window();
    WinControl* form = top ? WinControl::FromNative(top) : nullptr;
    if (!form) return false;
    return form->OnPreviewKey(vk, flags);
}

bool ControlBridge::OnKey(QKeyEvent* e) {
    WinControl* self = control_;
    // A key that Qt passes up from a focused child belongs to that child.
    QWidget* focus = QApplication::focusWidget();
    // Focus outside this widget's subtree, or on a descendant registered to another control, means
    // the key is not this control's. Focus on an unregistered inner widget still counts as this
    // control's.
    if (focus && !IsDescendantOf(focus, widget_)) return false;
    if (focus && focus != widget_ && ControlAt(focus) != self) return false;
    Liveness::Token alive = self->GetLivenessToken();
    int vk = VirtualKeyFromQt(*e);
    int flags = ModifierFlagsFromQt(e->modifiers());
    // Tab moves the focus between controls, as the dialog manager does, unless
    // an edit box takes it.
    if (vk == VK_TAB && !self->NativeInput()) return false;
    if (e->type() == QEvent::KeyPress) {
        // Auto-repeated presses skip the form preview, so a held key reaches the form once but
        // raises KeyDown repeatedly.
        if (vk != 0 && !e->isAutoRepeat() && PreviewKey(self, vk, flags)) return true;
        if (!*alive) return true;
        if (vk != 0) {
            EventArgs args;
            args.Arg1 = vk;
            args.Arg2 = flags;
            self->KeyDown.Fire(self, args);
            if (!*alive) return true;
        }
        // One CharInput is raised per UTF-16 unit, so a character outside the BMP arrives as two
        // surrogate halves; keys with no virtual key code (vk 0) still produce CharInput.
        QString text = e->text();
        for (QChar ch : text) {
            EventArgs args;
            args.Arg1 = ch.unicode();
            args.Arg2 = flags;
            self->CharInput.Fire(self, args);
            if (!*alive) return true;
        }
    } else if (!e->isAutoRepeat() && vk != 0) {
        EventArgs args;
        args.Arg1 = vk;
        args.Arg2 = flags;
        self->KeyUp.Fire(self, args);
        if (!*alive) return true;
    }
    // Non-native controls swallow the key, while native-input ones pass it on so that the widget
    // still edits.
    return !self->NativeInput();
}

namespace {

// Raised outside any held dispatch: its handler may read for seconds and ask
// about folders in a box, which must not run inside another handler's work
// (an export's rows, a page parse); it waits for that to end.
void RaiseDroppedFiles(QObject* context, WinControl* self, Liveness::Token alive, std::shared_ptr<TextArray> paths,
                       QWidget* droppedOn) {
    // Both the liveness check and the widget comparison run when the deferred call executes; the
    // shared_ptr keeps the paths until the handler has finished.
    RunOutsideHeldDispatch(context, [self, alive, paths, droppedOn] {
        if (!*alive || self->NativeWidget() != droppedOn) return;
        EventArgs args;
        // Handlers get a borrowed pointer to the TextArray, valid only during Fire.
        args.Pointer = paths.get();
        self->DroppedFiles.Fire(self, args);
    });
}

}  // namespace

bool ControlBridge::OnDrop(QEvent* event) {
    WinControl* self = control_;
    // Controls that do not accept files leave drags to Qt.
    if (!self->GetAcceptFiles()) return false;
    auto* de = static_cast<QDropEvent*>(event);
    if (!de->mimeData() || !de->mimeData()->hasUrls()) return false;
    // DragEnter and DragMove are accepted as soon as URLs are offered, even non-local ones;
    // filtering happens on Drop.
    if (event->type() != QEvent::Drop) {
        de->acceptProposedAction();
        return true;
    }
    auto paths = std::make_shared<TextArray>();
    // Only local files are kept, so a drop made only of web links is accepted but raises nothing.
    for (const QUrl& url : de->mimeData()->urls())
        if (url.isLocalFile()) paths->Add(FromQString(url.toLocalFile()));
    de->acceptProposedAction();
    if (paths->IsEmpty()) return true;
    // Handled once the drop has ended, so the source is not kept waiting; only
    // by the window it was dropped on: a control whose window went meanwhile
    // (a box confirmed and opened again for something else) does not get it.
    RaiseDroppedFiles(this, self, self->GetLivenessToken(), std::move(paths), widget_);
    return true;
}
