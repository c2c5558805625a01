#pragma once
// A recursive lock; copies share the same lock.

#include <memory>
#include <mutex>

class Mutex {
public:
    Mutex() : lock_(std::make_shared<std::recursive_mutex>()) {}
    void Lock() const { lock_->lock(); }
    void Unlock() const { lock_->unlock(); }
    bool TryLock() const { return lock_->try_lock(); }
    std::recursive_mutex& Native() const { return *lock_; }

private:
    std::shared_ptr<std::recursive_mutex> lock_;
};

// Holds a Mutex for a scope.
class MutexLocker {
public:
    explicit MutexLocker(const Mutex& m) : m_(m) { m_.Lock(); }
    ~MutexLocker() { m_.Unlock(); }
    MutexLocker(const MutexLocker&) = delete;
    MutexLocker& operator=(const MutexLocker&) = delete;

private:
    const Mutex& m_;
};
