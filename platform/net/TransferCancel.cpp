#include "platform/net/TransferCancel.h"

#include "platform/net/NetLibraries.h"

void TransferCancel::Cancel() {
    // Under the lock the multi handle cannot be detached (and the transfer
    // end) between the flag and the wake-up.
    std::lock_guard guard(lock_);
    cancelled_.store(true, std::memory_order_release);
    if (waiting_) Curl().multi_wakeup(static_cast<CURLM*>(waiting_));
}

void TransferCancel::Attach(void* multi) {
    std::lock_guard guard(lock_);
    waiting_ = multi;
}

void TransferCancel::Detach() {
    std::lock_guard guard(lock_);
    waiting_ = nullptr;
}
