#pragma once
// The time transfers measure their time-outs on: the system's steady clock,
// or a clock a test installs whose time moves only when the test moves it, so
// that a transfer runs out of time when the test means it to and not when a
// busy machine happens to be slow. Moving the time wakes every transfer that
// waits, which then looks at the time it has left.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class TransferClock {
public:
    virtual ~TransferClock() = default;
    // Milliseconds from a fixed point; never goes backwards. Any thread.
    virtual int64_t NowMs() const = 0;

    // The clock of the transfers that start from now on; a transfer keeps the
    // one it started with. Install(nullptr) gives the system's back.
    static std::shared_ptr<TransferClock> Current();
    static void Install(std::shared_ptr<TransferClock> clock);

protected:
    // Wakes every transfer that waits on this clock; call it after the time moved.
    void WakeTransfers();

private:
    friend class NetAccess;
    // The waits of the transfers under way (libcurl multi handles).
    void Attach(void* multi);
    void Detach(void* multi);

    std::mutex lock_;
    std::vector<void*> waiting_;
};
