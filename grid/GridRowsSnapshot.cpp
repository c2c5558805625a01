/*
 * The snapshot registers with the grid so the grid can call TakeCopy before it changes rows. Until
 * then Row reads the grid in place, and afterwards it reads the copy.
 */
#include "grid/GridRowsSnapshot.h"

#include "grid/CenWuChaoLieKuang.h"

#include <algorithm>

GridRowsSnapshot::GridRowsSnapshot(const CenWuChaoLieKuang& grid) : grid_(&grid), rowCount_(grid.RowCount()) {
    grid.snapshots_.push_back(this);
}

// A snapshot that has copied has no grid to leave.
GridRowsSnapshot::~GridRowsSnapshot() {
    if (!grid_) return;
    auto& list = grid_->snapshots_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const GridRow& GridRowsSnapshot::Row(int32_t r) const {
    return grid_ ? grid_->rows_[static_cast<size_t>(r)] : copy_[static_cast<size_t>(r)];
}

void GridRowsSnapshot::TakeCopy() {
    copy_ = grid_->rows_;
    grid_ = nullptr;
}
