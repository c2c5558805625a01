/*
 * Keeps the peer's rows in a QAbstractTableModel subclass defined here and reached only through
 * model_, so the header needs no Qt. Rows go in through beginInsertRows and endInsertRows, each
 * stamped with its insertion index in Number. The sort methods build a comparator over one column
 * and hand it to SortBy, which reorders the row vector between the layout-change signals.
 * RestoreOrder sorts on Number to undo any earlier sort, and ReadEveryCell walks the model through
 * index() and data() as a view would.
 */
#include "bench/qt/QtModelPeer.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringView>

#include <algorithm>

struct QtModelPeer::Model : QAbstractTableModel {
    struct Row {
        int64_t Number = 0;
        std::vector<QString> Cells;
    };
    // Rows in display order; a row's position in this vector is its model row.
    std::vector<Row> rows;
    int columns = 0;

    // A flat table: any valid parent has no children.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : columns; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return QVariant();
        // Only the column is bounded below, so a row shorter than the column count shows empty
        // cells past its end.
        const Row& row = rows[static_cast<size_t>(index.row())];
        const size_t c = static_cast<size_t>(index.column());
        return c < row.Cells.size() ? QVariant(row.Cells[c]) : QVariant();
    }
    void Append(Row row) {
        const int at = static_cast<int>(rows.size());
        beginInsertRows(QModelIndex(), at, at);
        rows.push_back(std::move(row));
        endInsertRows();
    }
    template <class Less>
    void SortBy(Less less, bool ascending) {
        Q_EMIT layoutAboutToBeChanged();
        if (ascending) std::stable_sort(rows.begin(), rows.end(), less);
        else std::stable_sort(rows.begin(), rows.end(), [&less](const Row& a, const Row& b) { return less(b, a); });
        Q_EMIT layoutChanged();
    }
};

QtModelPeer::QtModelPeer() : model_(std::make_unique<Model>()) {}
QtModelPeer::~QtModelPeer() = default;

void QtModelPeer::SetColumnCount(int columns) { model_->columns = columns; }

void QtModelPeer::AppendRow(const std::vector<std::u16string_view>& cells) {
    Model::Row row;
    // The count of rows before this one, so it stays the insertion index after any sort moves the
    // vector around.
    row.Number = static_cast<int64_t>(model_->rows.size());
    row.Cells.reserve(cells.size());
    for (std::u16string_view cell : cells)
        row.Cells.emplace_back(reinterpret_cast<const QChar*>(cell.data()), static_cast<qsizetype>(cell.size()));
    model_->Append(std::move(row));
}

int QtModelPeer::RowCount() const { return model_->rowCount(); }

void QtModelPeer::SortByNumber(int column, bool ascending) {
    const size_t c = static_cast<size_t>(column);
    model_->SortBy(
        [c](const Model::Row& a, const Model::Row& b) {
            // Text that does not parse reads as 0, so such cells sort together with zeros.
            return QStringView(a.Cells[c]).toDouble() < QStringView(b.Cells[c]).toDouble();
        },
        ascending);
}

void QtModelPeer::SortByText(int column, bool ascending) {
    const size_t c = static_cast<size_t>(column);
    model_->SortBy([c](const Model::Row& a, const Model::Row& b) { return a.Cells[c] < b.Cells[c]; }, ascending);
}

void QtModelPeer::RestoreOrder() {
    model_->SortBy([](const Model::Row& a, const Model::Row& b) { return a.Number < b.Number; }, true);
}

int64_t QtModelPeer::ReadEveryCell() const {
    int64_t units = 0;
    const int rows = model_->rowCount();
    const int columns = model_->columnCount();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) units += model_->data(model_->index(r, c), Qt::DisplayRole).toString().size();
    return units;
}
