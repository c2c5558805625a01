/*
 * Makes the grid's numbered titles and the export template's placeholders from the column table,
 * and checks at compile time that the table is in grid order, so a column's Id indexes its own
 * spec.
 */
#include "app/ProductColumns.h"

namespace {

constexpr bool EachColumnAtItsOwnIndex() {
    for (int32_t i = 0; i < kProductRowCells; ++i)
        if (kProductColumns[i].id != i) return false;
    return true;
}
static_assert(EachColumnAtItsOwnIndex(), "the column table lists the columns in grid order");

}  // namespace

Text NumberedColumnTitle(ProductColumn::Id column) {
    // Price, index 2, gives "3.价格".
    return Text::FromInt(column + 1) + u"." + kProductColumns[column].title;
}

Text ColumnPlaceholder(int32_t index) { return u"#" + Text::FromInt(index + 1); }

Text DefaultExportTemplate() {
    Text result;
    // Indices 0 to 7 give "\"#1\",\"#2\",...,\"#8\"".
    for (int32_t c = ProductColumn::Serial; c <= ProductColumn::Image; ++c) {
        if (!result.IsEmpty()) result += u",";
        result += u"\"" + ColumnPlaceholder(c) + u"\"";
    }
    return result;
}
