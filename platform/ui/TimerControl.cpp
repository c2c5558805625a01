/*
 * A timer control whose QTimer is created on the first positive interval and restarted on each
 * later one; every timeout fires Tick while the control lives. The invisible widget only keeps the
 * control in the window tree.
 */
#include "platform/ui/TimerControl.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

CENWU_IMPLEMENT_CLASS(TimerControl, u"Platform.TimerControl")

struct TimerControl::State {
    std::unique_ptr<QTimer> timer;
};

TimerControl::TimerControl() : state_(std::make_unique<State>()) {}

TimerControl::~TimerControl() {
    // Stopped before the unique_ptr deletes it.
    if (state_->timer) state_->timer->stop();
}

QWidget* TimerControl::CreateNativeWidget(QWidget* parent) {
    // The timer needs no window of its own; an invisible one keeps the tree whole.
    auto* w = new QWidget(parent);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetVisible(false);
    return w;
}

void TimerControl::SetInterval(int ms) {
    // Negative intervals become 0: SetInterval(-5) stops the timer and GetInterval then gives 0.
    interval_ = ms < 0 ? 0 : ms;
    if (interval_ == 0) {
        if (state_->timer) state_->timer->stop();
        return;
    }
    // Without an application object the interval is kept but no timer starts.
    if (!QCoreApplication::instance()) return;
    if (!state_->timer) {
        state_->timer = std::make_unique<QTimer>();
        Liveness::Token alive = GetLivenessToken();
        // The token stops ticks once the control is gone.
        QObject::connect(state_->timer.get(), &QTimer::timeout, [this, alive]() {
            if (*alive) Tick.Fire(this);
        });
    }
    // start on a running timer restarts it with the new interval.
    state_->timer->start(interval_);
}

bool TimerControl::IsRunning() const { return state_->timer && state_->timer->isActive(); }

void TimerControl::CopyFrom(const TimerControl& o) {
    WinControl::CopyFrom(o);
    CopyFields(Fields(), *this, o);
    // Applies the copied interval to this object's own timer, starting or stopping it.
    SetInterval(interval_);
}

bool TimerControl::SameAs(const TimerControl& o) const { return WinControl::SameAs(o) && SameFields(Fields(), *this, o); }
