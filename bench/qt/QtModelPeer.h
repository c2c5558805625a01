#pragma once
// The grid's peer in the benchmarks: a table model as a careful Qt program
// writes one, a QAbstractTableModel over a vector of rows of QString cells,
// sorted with std::stable_sort. Its header carries no Qt, so the benchmarks
// that measure the grid beside it stay within the project's layering.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class QtModelPeer {
public:
    QtModelPeer();
    ~QtModelPeer();
    QtModelPeer(const QtModelPeer&) = delete;
    QtModelPeer& operator=(const QtModelPeer&) = delete;

    void SetColumnCount(int columns);
    // Appends a row through the model's insert notifications.
    void AppendRow(const std::vector<std::u16string_view>& cells);
    int RowCount() const;
    // The model's sort(): numbers read with QStringView::toDouble, text by
    // QString's code-unit order.
    void SortByNumber(int column, bool ascending);
    void SortByText(int column, bool ascending);
    // Back to the order of insertion.
    void RestoreOrder();
    // Every cell's display text through data(); returns the code units read.
    int64_t ReadEveryCell() const;

private:
    struct Model;
    std::unique_ptr<Model> model_;
};
