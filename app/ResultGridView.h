#pragma once
// The product grid CenWuChaoLieKuang as the collector's CollectorGrid.

#include "app/CollectorGrid.h"

class CenWuChaoLieKuang;

class ResultGridView : public CollectorGrid {
public:
    // The grid is not owned and must outlive this view.
    explicit ResultGridView(CenWuChaoLieKuang& grid);

    int32_t RowCount() override;
    void DeleteAllRows() override;
    int32_t AppendRow(const Text& firstCell, int32_t rowValue, int32_t userValue) override;
    void SetCell(int32_t row, int32_t column, const Text& text) override;
    int32_t FindRow(int32_t row, int32_t column, const Text& text) override;
    void SetRowValue(int32_t row, int32_t value, bool repaint) override;
    void SetRedraw(int32_t mode) override;
    int32_t AutoRefresh() override;
    void SetAutoRefresh(int32_t value) override;
    void EnsureVisible(int32_t row, int32_t column) override;
    void PaintRows() override;
    // Only the keyword column is retitled by a run.
    void SetColumnTitle(int32_t column, const Text& title) override;

private:
    CenWuChaoLieKuang& grid_;
};
