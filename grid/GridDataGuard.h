#pragma once
// Holds the grid's DataLock for a scope, only when the grid is thread-safe.

#include "grid/CenWuChaoLieKuang.h"

class GridDataGuard {
public:
    explicit GridDataGuard(const CenWuChaoLieKuang& grid)
        : lock_(grid.ThreadSafe == 1 ? &grid.DataLock : nullptr) {
        if (lock_) lock_->Lock();
    }
    ~GridDataGuard() {
        if (lock_) lock_->Unlock();
    }
    GridDataGuard(const GridDataGuard&) = delete;
    GridDataGuard& operator=(const GridDataGuard&) = delete;

private:
    const Mutex* lock_;
};
