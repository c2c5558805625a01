/*
 * Keeps a map of task ids to stop callbacks, and each task is held by a move-only Hold. Enter adds
 * an entry and returns its Hold. The Hold removes the entry when it is left, reassigned or
 * destroyed, and the removal that empties the map calls OnIdle. Each Hold carries a liveness token
 * from its BusyWork, so a Hold that outlives the BusyWork only drops its own state.
 */
#include "app/BusyWork.h"

#include <utility>
#include <vector>

// The token lets Work() detect that this BusyWork has been destroyed.
BusyWork::Hold::Hold(BusyWork& work, int id) : work_(&work), alive_(work.liveness_.GetToken()), id_(id) {}

BusyWork::Hold::Hold(Hold&& other) noexcept
    : work_(std::exchange(other.work_, nullptr)), alive_(std::move(other.alive_)), id_(std::exchange(other.id_, 0)) {}

BusyWork::Hold& BusyWork::Hold::operator=(Hold&& other) noexcept {
    if (this != &other) {
        // The task this hold was in is left before the other one's task is taken over, so it never
        // stays busy without an owner.
        Leave();
        work_ = std::exchange(other.work_, nullptr);
        alive_ = std::move(other.alive_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

// This is null for a default or moved-from hold, and after the BusyWork has died.
BusyWork* BusyWork::Hold::Work() const { return work_ && alive_ && *alive_ ? work_ : nullptr; }

void BusyWork::Hold::SetStop(Stop stop) {
    if (BusyWork* work = Work()) work->tasks_[id_] = std::move(stop);
}

void BusyWork::Hold::Leave() {
    BusyWork* work = Work();
    work_ = nullptr;
    // Nulling work_ first makes a second Leave, or the destructor after Leave, do nothing.
    alive_.reset();
    if (work) work->Leave(id_);
}

BusyWork::Hold BusyWork::Enter(Stop stop) {
    // Ids start at 1 and only grow, so an id is never reused while its task is in the map.
    const int id = nextId_++;
    tasks_.emplace(id, std::move(stop));
    return Hold(*this, id);
}

void BusyWork::StopAll() {
    // A stop may end its task, or start another, before the next is asked.
    std::vector<Stop> stops;
    for (const auto& [id, stop] : tasks_)
        if (stop) stops.push_back(stop);
    for (const Stop& stop : stops) stop();
}

void BusyWork::Leave(int id) {
    // An unknown id, such as a repeated leave, does nothing. OnIdle fires only when this removal
    // empties the map.
    if (tasks_.erase(id) == 0 || !tasks_.empty()) return;
    // The callback may close the window that owns this.
    const std::function<void()> idle = OnIdle;
    if (idle) idle();
}
