/*
 * Forwards CollectorGrid calls to a CenWuChaoLieKuang it does not own, mostly one call for one
 * call.
 */
#include "app/ResultGridView.h"

#include "app/ProductColumns.h"
#include "grid/CenWuChaoLieKuang.h"

ResultGridView::ResultGridView(CenWuChaoLieKuang& grid) : grid_(grid) {}

int32_t ResultGridView::RowCount() { return grid_.RowCount(); }

void ResultGridView::DeleteAllRows() { grid_.ClearRows(); }

int32_t ResultGridView::AppendRow(const Text& firstCell, int32_t rowValue, int32_t userValue) {
    // Passes -1 as the insert position, with the caller's row and user values.
    return grid_.InsertRow(-1, firstCell, rowValue, userValue);
}

void ResultGridView::SetCell(int32_t row, int32_t column, const Text& text) { grid_.SetCellText(row, column, text); }

int32_t ResultGridView::FindRow(int32_t row, int32_t column, const Text& text) {
    // Tries the given row first. It then scans from the last row upward, so the match nearest the
    // bottom wins; -1 when no row matches.
    if (grid_.CellView(row, column) == text.View()) return row;
    for (int32_t r = grid_.RowCount() - 1; r >= 0; --r)
        if (grid_.CellView(r, column) == text.View()) return r;
    return -1;
}

// The grid's flag is the inverse of repaint, so it is passed negated.
void ResultGridView::SetRowValue(int32_t row, int32_t value, bool repaint) { grid_.SetRowValue(row, value, !repaint); }

void ResultGridView::SetRedraw(int32_t mode) { grid_.SetRedraw(mode); }

int32_t ResultGridView::AutoRefresh() { return grid_.AutoRefresh; }

void ResultGridView::SetAutoRefresh(int32_t value) { grid_.AutoRefresh = value; }

void ResultGridView::EnsureVisible(int32_t row, int32_t column) { grid_.EnsureVisible(row, column); }

void ResultGridView::PaintRows() { grid_.PaintRows(-1, -1, 0, 0, 0, 0); }

void ResultGridView::SetColumnTitle(int32_t column, const Text& title) {
    // Titles for all other columns are ignored.
    if (column == ProductColumn::Keyword) grid_.SetSecondColumnTitle(title);
}
