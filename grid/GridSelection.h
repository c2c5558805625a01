#pragma once
// The grid's selected rows: the order in which they were selected, plus a
// membership table so that "is row r selected" costs the same at any size.

#include "platform/core/Arrays.h"

#include <cstdint>
#include <vector>

class GridSelection {
public:
    int Count() const { return order_.Count(); }
    bool IsEmpty() const { return order_.IsEmpty(); }
    // The entry at i (in order of selection), -1 outside.
    int32_t Get(int i) const { return (i >= 0 && i < Count()) ? order_[i] : -1; }
    int32_t First() const { return Get(0); }
    bool Contains(int32_t row) const {
        return row >= 0 && static_cast<size_t>(row) < member_.size() && member_[row] != 0;
    }
    const IntArray& Rows() const { return order_; }

    GridSelection() = default;
    GridSelection(const GridSelection&) = default;
    GridSelection(GridSelection&&) = default;
    GridSelection& operator=(GridSelection&&) = default;
    // Takes the other's table at its size: a copy of a smaller selection
    // gives back the memory a larger one held.
    GridSelection& operator=(const GridSelection& o);

    // Empties the selection; the table keeps its size for the same rows.
    void Clear();
    // Empties the selection and gives back the table's memory.
    void Release();
    // Appends row when it is one of rowCount rows and not selected yet; the
    // table never grows past rowCount.
    void Add(int32_t row, int32_t rowCount);
    // Removes a selected row; false when it was not selected.
    bool Remove(int32_t row);
    // Rows first .. last ascending (first <= last), replacing the selection.
    void SetRange(int32_t first, int32_t last);

    // Bytes the membership table holds.
    size_t TableBytes() const { return member_.capacity(); }

    friend bool operator==(const GridSelection& a, const GridSelection& b) { return a.order_ == b.order_; }

private:
    IntArray order_;
    std::vector<uint8_t> member_;
};
