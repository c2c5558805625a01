#pragma once
// Where a run stands (its phase) together with the run state its waits read:
// every start, pause, continue, stop and hand-over changes both here, so the
// two never disagree. The collector owns one for its runs and draws the start
// button's caption from it; the page fetcher tells it where a hand-over starts
// and ends, and a cancelled hand-over stops the run through it.

#include "app/HandOverReply.h"
#include "foundation/time/CenWuYunHangZhuangTaiLei.h"

#include <cstdint>

// The caption of each phase is the collector's; nothing reads the caption back.
enum class RunPhase {
    Idle,         // no run: "开始采集"
    Running,      // the run's progress line
    Paused,       // the progress line and "(已暂停)"
    Stopping,     // the run state is stopped and the run unwinds: after a stop
                  // click "正在停止采集.."; after a cancelled hand-over or the
                  // last keyword the line it showed
    HandingOver,  // the user logs in or verifies in the browser page: the
                  // caption of the running or paused run it interrupts
};

class RunControl {
public:
    // The run state is not owned and must outlive the control.
    explicit RunControl(CenWuYunHangZhuangTaiLei& state) : state_(state) {}

    RunPhase Phase() const { return phase_; }
    // The phase whose caption shows: during a hand-over the interrupted one.
    RunPhase ShownPhase() const { return phase_ == RunPhase::HandingOver ? interrupted_ : phase_; }
    bool Idle() const { return phase_ == RunPhase::Idle; }
    // The run state reads stopped: the run's fetches and waits give up.
    bool Stopped() const { return state_.Stopped(); }
    // The run state the run's waits read (pause holds them, stop ends them).
    CenWuYunHangZhuangTaiLei& State() const { return state_; }

    // Running, run state kRunning.
    void Start();
    // Pauses a running run or continues a paused one (during a hand-over, the
    // run it interrupted); false, and nothing changes, with no run or while a
    // stopped run unwinds.
    bool TogglePause();
    // Stopping, run state kStopped; no run stays idle (the state still stops).
    void Stop();
    // Stop, asked for by the user (the start button's stop, a close of the
    // window): the run's end is no failure (StoppedByUser).
    void StopByUser();
    // The run was stopped by the user since it started.
    bool StoppedByUser() const { return stoppedByUser_; }
    // Idle once the run has unwound; the run state stays kStopped.
    void End() { phase_ = RunPhase::Idle; }

    // A hand-over interrupts a running or paused run only.
    void HandOverStarted();
    // Continue goes back to the interrupted phase; Cancel, and a run stopped
    // meanwhile, stop the run.
    void HandOverEnded(HandOverReply answer);

private:
    CenWuYunHangZhuangTaiLei& state_;
    RunPhase phase_ = RunPhase::Idle;
    // The phase a hand-over interrupted (running or paused), and returns to.
    RunPhase interrupted_ = RunPhase::Running;
    bool stoppedByUser_ = false;
};
