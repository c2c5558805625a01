#include "app/RunControl.h"

void RunControl::Start() {
    phase_ = RunPhase::Running;
    stoppedByUser_ = false;
    state_.State.Value = CenWuYunHangZhuangTaiLei::kRunning;
}

bool RunControl::TogglePause() {
    // A stopped run that is still unwinding must not be turned back into a paused one.
    if (phase_ == RunPhase::Idle || phase_ == RunPhase::Stopping) return false;
    // During a hand-over the pause is the interrupted run's: it holds at the
    // run's next wait once the hand-over has ended.
    RunPhase& run = phase_ == RunPhase::HandingOver ? interrupted_ : phase_;
    const bool pause = run != RunPhase::Paused;
    state_.State.Value = pause ? CenWuYunHangZhuangTaiLei::kPaused : CenWuYunHangZhuangTaiLei::kRunning;
    run = pause ? RunPhase::Paused : RunPhase::Running;
    return true;
}

void RunControl::Stop() {
    state_.State.Value = CenWuYunHangZhuangTaiLei::kStopped;
    if (phase_ != RunPhase::Idle) phase_ = RunPhase::Stopping;
}

void RunControl::StopByUser() {
    if (phase_ != RunPhase::Idle) stoppedByUser_ = true;
    Stop();
}

void RunControl::HandOverStarted() {
    // A stopped run never hands over (its fetches return at once).
    if (phase_ != RunPhase::Running && phase_ != RunPhase::Paused) return;
    interrupted_ = phase_;
    phase_ = RunPhase::HandingOver;
}

void RunControl::HandOverEnded(HandOverReply answer) {
    if (answer != HandOverReply::Continue) {
        Stop();
        return;
    }
    if (phase_ == RunPhase::HandingOver) phase_ = interrupted_;
}
