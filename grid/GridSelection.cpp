/*
 * Keeps a selection as the rows in the order they were added, plus a byte per row index marking
 * membership. The byte vector makes Contains direct and grows only as far as the highest row
 * added.
 */
#include "grid/GridSelection.h"

#include <algorithm>

void GridSelection::Clear() {
    // Only the entries that were set are cleared, so clearing a small
    // selection of a large grid stays cheap.
    if (order_.Count() * 8 < static_cast<int>(member_.size())) {
        for (int32_t r : order_) member_[r] = 0;
    } else {
        std::fill(member_.begin(), member_.end(), 0);
    }
    order_.Clear();
}

// The copy is made before anything is moved in, so a failing copy leaves this selection unchanged.
GridSelection& GridSelection::operator=(const GridSelection& o) {
    if (this != &o) {
        GridSelection copy(o);
        order_ = std::move(copy.order_);
        member_ = std::move(copy.member_);
    }
    return *this;
}

// Assigning new empty containers gives up their storage, which Clear keeps.
void GridSelection::Release() {
    order_ = IntArray();
    member_ = std::vector<uint8_t>();
}

// Rows outside 0..rowCount-1 and rows already present are ignored.
void GridSelection::Add(int32_t row, int32_t rowCount) {
    if (row < 0 || row >= rowCount || Contains(row)) return;
    if (static_cast<size_t>(row) >= member_.size()) member_.resize(static_cast<size_t>(row) + 1, 0);
    member_[row] = 1;
    order_.Add(row);
}

// Finding the row in the order list takes time proportional to the selection's size.
bool GridSelection::Remove(int32_t row) {
    if (!Contains(row)) return false;
    member_[row] = 0;
    order_.RemoveAt(order_.IndexOf(row));
    return true;
}

// Replaces the selection with first..last in ascending order. Example: 2,4 gives order 2,3,4. An
// invalid range leaves the selection empty.
void GridSelection::SetRange(int32_t first, int32_t last) {
    Clear();
    if (first < 0 || last < first) return;
    if (static_cast<size_t>(last) >= member_.size()) member_.resize(static_cast<size_t>(last) + 1, 0);
    std::fill(member_.begin() + first, member_.begin() + last + 1, 1);
    auto& items = order_.Items();
    items.resize(static_cast<size_t>(last - first + 1));
    for (int32_t r = first; r <= last; ++r) items[static_cast<size_t>(r - first)] = r;
}
