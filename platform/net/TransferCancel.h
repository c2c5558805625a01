#pragma once
// A way for one thread to end another thread's transfer early: the waiting
// thread cancels, and the transfer ends at once (not at its next time-out)
// without a reply, its error code CURLE_ABORTED_BY_CALLBACK
// (WebResponse::Cancelled). A transfer that starts cancelled sends nothing.
// Shared by both threads (NetRequest::cancel); thread-safe.

#include <atomic>
#include <mutex>

class TransferCancel {
public:
    TransferCancel() = default;
    TransferCancel(const TransferCancel&) = delete;
    TransferCancel& operator=(const TransferCancel&) = delete;

    // Ends the transfer that carries this token, or refuses it at its start.
    // Lasts: the token is for one request.
    void Cancel();
    bool Cancelled() const { return cancelled_.load(std::memory_order_acquire); }

private:
    friend class NetAccess;
    // The wait of a transfer under way (a libcurl multi handle), woken by
    // Cancel; null while none waits.
    void Attach(void* multi);
    void Detach();

    std::mutex lock_;
    std::atomic<bool> cancelled_{false};
    void* waiting_ = nullptr;
};
