// Sorting and automatic column widths of the grid.

#include "grid/CenWuChaoLieKuang.h"

#include "grid/GridDataGuard.h"

#include "platform/core/Utf16Units.h"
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

// Rows that a sort has moved lie far apart in memory, and a key read that
// waits for its row's memory inside the key's own work waits alone (asking
// the processor to prefetch did not help: the rows' pages are as far apart).
// So the rows are taken a block at a time: a quick pass reads two units of
// each row's cell, many reads in flight at once, and a second works out the
// keys from what the first brought near.
constexpr size_t kKeyBlock = 128;
// Keeps the probing reads from being left out.
volatile char16_t g_probeSink;

// The key of every row with its index, in row order; column is -1 for keys
// held in the row itself (nothing to probe).
template <class K, class KeyOf>
std::vector<KeyedIndex<K>> KeyedRows(const std::vector<GridRow>& rows, int32_t column, KeyOf keyOf) {
    const size_t n = rows.size();
    std::vector<KeyedIndex<K>> items(n);
    for (size_t start = 0; start < n; start += kKeyBlock) {
        const size_t end = std::min(n, start + kKeyBlock);
        if (column >= 0) {
            char16_t probed = 0;
            for (size_t i = start; i < end; ++i) probed ^= rows[i].ProbeCell(column);
            g_probeSink = probed;
        }
        for (size_t i = start; i < end; ++i) items[i] = {keyOf(rows[i]), static_cast<int32_t>(i)};
    }
    return items;
}

// Moves the rows into the order of the sorted items, in place, under the
// grid's data lock. Descending is the exact reverse of ascending, equal keys
// included. The items are used up: their keys hold the moves to make.
//
// A second array of rows would cost fresh memory on every sort, which the
// system hands out a page at a time (and slowly), so the rows move along the
// cycles of the order within their own array. The cycles are walked first
// over the items alone (small, near), writing the places to move in the order
// the moves go; the moves then read rows far apart, but independently of one
// another, so the processor fetches many at once.
template <class K>
void PlaceRows(std::vector<GridRow>& rows, std::vector<KeyedIndex<K>>& items, bool ascending,
               const CenWuChaoLieKuang& grid) {
    const size_t n = items.size();
    // Where the row that belongs at k is now; -1 once its move is written.
    auto source = [&](size_t k) -> int32_t& { return items[ascending ? k : n - 1 - k].Index; };
    // Each cycle: its first place as -(place + 1), then the places its rows
    // come from, in turn.
    size_t moves = 0;
    auto write = [&](int64_t place) { items[moves++].Key = static_cast<K>(place); };
    for (size_t s = 0; s < n; ++s) {
        int32_t& first = source(s);
        if (first < 0) continue;
        if (static_cast<size_t>(first) == s) {
            first = -1;
            continue;
        }
        write(-static_cast<int64_t>(s) - 1);
        for (size_t k = s;;) {
            int32_t& slot = source(k);
            const size_t from = static_cast<size_t>(slot);
            slot = -1;
            if (from == s) break;
            write(static_cast<int64_t>(from));
            k = from;
        }
    }
    GridDataGuard guard(grid);
    for (size_t t = 0; t < moves;) {
        const size_t s = static_cast<size_t>(-static_cast<int64_t>(items[t++].Key) - 1);
        GridRow held = std::move(rows[s]);
        size_t k = s;
        while (t < moves && items[t].Key >= 0) {
            const size_t from = static_cast<size_t>(items[t++].Key);
            rows[k] = std::move(rows[from]);
            k = from;
        }
        rows[k] = std::move(held);
    }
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
    // Text weights and numbers are read straight from the row.
    if (mode == 0) return TextSortWeight(row.CellView(column));
    // Our own leading-number reader: "nan", "inf" and hexadecimal are not numbers,
    // so no key can break the order.
    if (mode == 1) return LeadingDecimalNumber(row.CellView(column));
    Text text = row.CellText(column);
    switch (mode) {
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
    case 11: return static_cast<int32_t>(Utf8Length(row.CellView(column)));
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
    switch (KindOfMode(mode)) {
    case KeyKind::None:
        return;
    case KeyKind::Double: {
        auto items = KeyedRows<double>(rows_, column, [&](const GridRow& r) { return DoubleKey(r, column, mode); });
        ShellSortByKey(items);
        PlaceRows(rows_, items, ascending, *this);
        return;
    }
    case KeyKind::Int32: {
        const int32_t probed = mode >= 5 && mode <= 7 ? -1 : column;
        auto items = KeyedRows<int32_t>(rows_, probed, [&](const GridRow& r) { return Int32Key(r, column, mode); });
        ShellSortByKey(items);
        PlaceRows(rows_, items, ascending, *this);
        return;
    }
    case KeyKind::Int64: {
        auto items = KeyedRows<int64_t>(rows_, -1, [](const GridRow& r) { return r.UserValue; });
        ShellSortByKey(items);
        PlaceRows(rows_, items, ascending, *this);
        return;
    }
    }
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
