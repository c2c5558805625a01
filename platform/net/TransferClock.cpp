/*
 * Supplies the clock transfers time out on: the steady system clock unless another is installed,
 * plus each clock's list of libcurl multi handles that WakeTransfers wakes. installLock guards the
 * installed pointer, and each clock's lock_ guards its own list.
 */
#include "platform/net/TransferClock.h"

#include "platform/net/NetLibraries.h"

#include <algorithm>
#include <chrono>

namespace {

class SteadyTransferClock final : public TransferClock {
public:
    int64_t NowMs() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

std::mutex installLock;

std::shared_ptr<TransferClock>& Installed() {
    static std::shared_ptr<TransferClock> clock;
    return clock;
}

}  // namespace

std::shared_ptr<TransferClock> TransferClock::Current() {
    // Made once for the process; returned whenever nothing is installed, which is how
    // Install(nullptr) gives the system clock back.
    static const std::shared_ptr<TransferClock> system = std::make_shared<SteadyTransferClock>();
    std::lock_guard guard(installLock);
    // A copy of the shared pointer, so a transfer keeps its clock alive after a later Install
    // replaces it.
    return Installed() ? Installed() : system;
}

void TransferClock::Install(std::shared_ptr<TransferClock> clock) {
    std::lock_guard guard(installLock);
    Installed() = std::move(clock);
}

void TransferClock::WakeTransfers() {
    // Under the lock no wait can be detached (and its transfer end) between
    // the look at the list and the wake-up.
    std::lock_guard guard(lock_);
    for (void* multi : waiting_) Curl().multi_wakeup(static_cast<CURLM*>(multi));
}

void TransferClock::Attach(void* multi) {
    std::lock_guard guard(lock_);
    waiting_.push_back(multi);
}

void TransferClock::Detach(void* multi) {
    std::lock_guard guard(lock_);
    // Removes only the first match, and a handle not in the list is ignored.
    const auto at = std::find(waiting_.begin(), waiting_.end(), multi);
    if (at != waiting_.end()) waiting_.erase(at);
}
