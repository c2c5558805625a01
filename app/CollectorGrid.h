#pragma once
// The product grid as the keyword collector uses it. The keyword panel
// implements it over its CenWuChaoLieKuang; tests put a double in its place.

#include "platform/core/Text.h"

#include <cstdint>

class CollectorGrid {
public:
    virtual ~CollectorGrid() = default;
    virtual int32_t RowCount() = 0;
    virtual void DeleteAllRows() = 0;
    // Appends a row with its first cell, row value (row image: -1 none, 0 while
    // its extra queries run, 1 complete) and user value (keyword line index);
    // returns its index.
    virtual int32_t AppendRow(const Text& firstCell, int32_t rowValue, int32_t userValue) = 0;
    virtual void SetCell(int32_t row, int32_t column, const Text& text) = 0;
    // Where a row is now: row when its cell in column still holds text, else
    // the last row whose cell does (a sort moves rows while a run waits); -1
    // when none does (the rows were cleared).
    virtual int32_t FindRow(int32_t row, int32_t column, const Text& text) = 0;
    virtual void SetRowValue(int32_t row, int32_t value, bool repaint) = 0;
    // 1 suspends drawing, 2 resumes it and repaints.
    virtual void SetRedraw(int32_t mode) = 0;
    // 1: every change is painted at once.
    virtual int32_t AutoRefresh() = 0;
    virtual void SetAutoRefresh(int32_t value) = 0;
    // Scrolls the cell into view (column -1: the row only).
    virtual void EnsureVisible(int32_t row, int32_t column) = 0;
    virtual void PaintRows() = 0;
    virtual void SetColumnTitle(int32_t column, const Text& title) = 0;
};
