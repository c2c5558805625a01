#pragma once
// TimerControl: a timer component with a Tick event. Interval 0 stops it; a
// positive interval (re)starts it. Ticks are delivered by the message loop,
// also inside ProcessPendingMessages.

#include "platform/ui/WinControl.h"

#include <memory>

class TimerControl : public WinControl {
    CENWU_DECLARE_CLASS(TimerControl, WinControl)
public:
    TimerControl();
    ~TimerControl() override;

    // Milliseconds between ticks; 0 stops the timer.
    void SetInterval(int ms);
    int GetInterval() const { return interval_; }
    bool IsRunning() const;

    // Raised on every tick (no arguments).
    EventConnection Tick;

protected:
    QWidget* CreateNativeWidget(QWidget* parent) override;
    void CopyFrom(const TimerControl& o);
    bool SameAs(const TimerControl& o) const;

private:
    struct State;
    std::unique_ptr<State> state_;
    int interval_ = 0;

    // The running timer is this object's own; a copy starts its own from the
    // interval.
    static constexpr auto Fields() {
        return FieldList(Field<kFieldUnused>(&ThisClass::state_), Field<kFieldCopiedCompared>(&ThisClass::interval_),
                         Field<kFieldUnused>(&ThisClass::Tick));
    }
};
