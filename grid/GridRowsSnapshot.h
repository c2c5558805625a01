#pragma once
// The grid's rows as they were when the snapshot was made, for a reader that
// processes messages between its reads (the export): a handler that runs
// there may sort, clear or add rows, or destroy the grid. The rows are read
// in place while the grid keeps them unchanged; just before the grid first
// changes its rows (or goes away) it copies them into the snapshot. The usual
// reader therefore copies nothing, and one that meets a change pays for one
// copy of the rows then.
//
// Made, read and destroyed on the thread that changes the grid.

#include "grid/GridRow.h"

#include <cstdint>
#include <vector>

class CenWuChaoLieKuang;

class GridRowsSnapshot {
public:
    explicit GridRowsSnapshot(const CenWuChaoLieKuang& grid);
    ~GridRowsSnapshot();
    GridRowsSnapshot(const GridRowsSnapshot&) = delete;
    GridRowsSnapshot& operator=(const GridRowsSnapshot&) = delete;

    int32_t RowCount() const { return rowCount_; }
    // Row r as it was when the snapshot was made; r must be below RowCount().
    // Valid until the reader next processes messages.
    const GridRow& Row(int32_t r) const;
    // True once the grid has changed and the rows are the snapshot's own.
    bool IsCopied() const { return grid_ == nullptr; }

private:
    friend class CenWuChaoLieKuang;
    // Called by the grid before its rows change: takes the copy and lets go of the grid.
    void TakeCopy();

    const CenWuChaoLieKuang* grid_;
    int32_t rowCount_;
    std::vector<GridRow> copy_;
};
