// Sorting and automatic column widths of the grid.

#include "grid/CenWuChaoLieKuang.h"

#include "grid/GridDataGuard.h"

#include "platform/os/DpiScale.h"
#include "controls/TextMetrics.h"
#include "foundation/time/DateTimes.h"
#include "foundation/files/FilePaths.h"
#include "foundation/text/TextFunctions.h"

#include <algorithm>

namespace {

template <class K>
struct KeyedIndex {
    K Key;
    int32_t Index;
};

// Shell sort with the gaps n/2, n/4, ..., 1 and a strict comparison: rows with
// equal keys end in exactly the order these passes leave them, which the user
// sees as the sort's order, so no other algorithm is used. The key travels
// with its index so the passes touch one array.
template <class K>
void ShellSortByKey(std::vector<KeyedIndex<K>>& items) {
    int n = static_cast<int>(items.size());
    for (int g = n / 2; g > 0; g /= 2) {
        for (int i = 0; i < n - g; ++i) {
            KeyedIndex<K> v = items[i + g];
            int j = i;
            while (j >= 0 && v.Key < items[j].Key) {
                items[j + g] = items[j];
                j -= g;
            }
            items[j + g] = v;
        }
    }
}

template <class K>
std::vector<int32_t> SortedOrder(const std::vector<K>& keys) {
    std::vector<KeyedIndex<K>> items(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) items[i] = {keys[i], static_cast<int32_t>(i)};
    ShellSortByKey(items);
    std::vector<int32_t> order(items.size());
    for (size_t i = 0; i < items.size(); ++i) order[i] = items[i].Index;
    return order;
}

int32_t Utf8Length(std::u16string_view text) {
    int32_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c < 0x80) n += 1;
        else if (c < 0x800) n += 2;
        else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                 text[i + 1] <= 0xDFFF) {
            n += 4;
            ++i;
        } else n += 3;  // a lone surrogate becomes U+FFFD
    }
    return n;
}

enum class KeyKind { None, Int32, Double, Int64 };

KeyKind KindOfMode(int32_t mode) {
    switch (mode) {
    case 0: case 1: case 2: case 10: case 13: return KeyKind::Double;
    case 4: return KeyKind::Int64;
    case 3: case 5: case 6: case 7: case 8: case 9: case 11: case 12: return KeyKind::Int32;
    default: return KeyKind::None;
    }
}

double DoubleKey(const GridRow& row, int32_t column, int32_t mode) {
    // The text sort weight reads only its first 127 units, straight from the row.
    if (mode == 0) return TextSortWeight(row.CellView(column));
    Text text = row.CellText(column);
    switch (mode) {
    // Our own leading-number reader: "nan", "inf" and hexadecimal are not numbers,
    // so no key can break the order.
    case 1: return LeadingDecimalNumber(text);
    case 2: return ParseDateTime(text);
    case 10: return FirstNumberInText(text);
    default: return TextSortWeight(GetFileExtension(text));
    }
}

int32_t Int32Key(const GridRow& row, int32_t column, int32_t mode) {
    switch (mode) {
    case 3: return TextToBool(row.CellText(column)) ? 1 : 0;
    case 5: return row.RowValue;
    case 6: return row.CheckState;
    case 7: return row.Flag;
    case 8: return row.CellValueA(column);
    case 9: return row.CellValueB(column);
    case 11: return Utf8Length(row.CellView(column));
    default: return static_cast<int32_t>(row.CellView(column).size());
    }
}

}  // namespace

bool CenWuChaoLieKuang::SortRows(int32_t mode, int32_t column) {
    bool ascending = GridSortAscending != 0;
    if (mode >= 4 && mode <= 7) column = 0;
    else if (column < 0) return false;
    if (column >= ColumnCount() || rows_.empty()) return false;
    RowsAboutToChange();
    AutoRefresh = 0;
    // A ".." row on top (a parent entry) stays on top in both directions.
    bool keepFirst = false;
    GridRow first;
    if (rows_[0].CellView(0) == u"..") {
        GridDataGuard guard(*this);
        first = std::move(rows_[0]);
        rows_.erase(rows_.begin());
        keepFirst = true;
    }
    ShellSortRows(column, ascending, mode);
    if (keepFirst) {
        GridDataGuard guard(*this);
        rows_.insert(rows_.begin(), std::move(first));
    }
    sortedColumn_ = column;
    sortedAscending_ = ascending;
    AutoRefresh = 1;
    // The header shows the sort mark; its paint repaints the body too.
    PaintHeader(0, 0);
    return true;
}

void CenWuChaoLieKuang::ShellSortRows(int32_t column, bool ascending, int32_t mode) {
    size_t n = rows_.size();
    std::vector<int32_t> order;
    switch (KindOfMode(mode)) {
    case KeyKind::None:
        return;
    case KeyKind::Double: {
        std::vector<double> keys(n);
        for (size_t i = 0; i < n; ++i) keys[i] = DoubleKey(rows_[i], column, mode);
        order = SortedOrder(keys);
        break;
    }
    case KeyKind::Int32: {
        std::vector<int32_t> keys(n);
        for (size_t i = 0; i < n; ++i) keys[i] = Int32Key(rows_[i], column, mode);
        order = SortedOrder(keys);
        break;
    }
    case KeyKind::Int64: {
        std::vector<int64_t> keys(n);
        for (size_t i = 0; i < n; ++i) keys[i] = rows_[i].UserValue;
        order = SortedOrder(keys);
        break;
    }
    }
    // Descending is the exact reverse of ascending, equal keys included.
    if (!ascending) std::reverse(order.begin(), order.end());
    // The rows move to their places; their cells stay where they are.
    std::vector<GridRow> sorted;
    sorted.reserve(n);
    GridDataGuard guard(*this);
    for (int32_t i : order) sorted.push_back(std::move(rows_[static_cast<size_t>(i)]));
    rows_.swap(sorted);
}

void CenWuChaoLieKuang::AutoSizeColumns(double titleFactor, double cellFactor) {
    CellFont.Bold = 0;
    BodyBuffer.SetFontText(CellFont.ToText());
    auto floorAtOne = [](int32_t v) { return v < 1 ? 0 : v; };
    // The shown columns start from their titles; 64 bits, as a long text's
    // estimate can reach the top of the int range.
    std::vector<int32_t> shown;
    std::vector<int64_t> widest;
    for (int32_t c = 0; c < ColumnCount(); ++c) {
        const auto* column = ColumnAt(c);
        if (column->Width <= 0) continue;  // hidden columns stay hidden
        int64_t t = 0;
        if (c == 0 && HeaderCheckBox == 1 && CheckBoxes == 1)
            t = int64_t{CheckBoxSize} + TruncateToIntRange(1.3 * CellMargin);
        if (HeaderImageSize != 0 && column->HeaderImage >= 0 && column->HeaderImage < HeaderImages.Count())
            t += int64_t{HeaderImageSize} + CellMargin;
        t += EstimateTextWidth(column->Title, HeaderFontSize, titleFactor) + 2 * int64_t{CellMargin};
        shown.push_back(c);
        widest.push_back(std::max<int64_t>(t, floorAtOne(CheckBoxSize)));
    }
    // One pass over the rows, every shown cell of a row read in place.
    const int64_t margins = 2 * int64_t{CellMargin};
    for (const GridRow& row : rows_) {
        for (size_t i = 0; i < shown.size(); ++i) {
            const int32_t c = shown[i];
            int64_t w = EstimateTextWidth(row.CellView(c), CellFontSize, cellFactor) + margins;
            if (c == 0) {
                if (CheckBoxes == 1 && row.CheckState != 3) w += int64_t{CellMargin} + CheckBoxSize;
                if (RowImageSize != 0 && row.RowValue >= 0 && row.RowValue < RowImages.Count())
                    w += int64_t{RowImageSize} + CellMargin;
            }
            widest[i] = std::max(widest[i], w);
        }
    }
    for (size_t i = 0; i < shown.size(); ++i)
        SetColumnWidth(shown[i],
                       static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(widest[i], CheckBoxSize), INT32_MAX)),
                       true, true);
    PaintHeader(0, 0);
}
