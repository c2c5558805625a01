// Sorting (text, number, date and header modes, equal keys, the ".." row) and
// automatic column widths.
#include "grid/CenWuChaoLieKuang.h"

#include "platform/os/DpiScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

struct SortFixture : ::testing::Test {
    CenWuChaoLieKuang grid;
    void SetUp() override {
        SetDpiScale(1.0);
        ResetControlDpiFactor();
        grid.AddColumn(u"name", 100, -1);
        grid.AddColumn(u"key", 100, -1);
    }
    void Fill(std::initializer_list<const char16_t*> keys) {
        grid.ClearRows();
        char16_t tag = u'a';
        for (const char16_t* k : keys) {
            grid.InsertRow(-1, u"", -1, tag - u'a', TextArray{Text(1, tag), k});
            ++tag;
        }
    }
    Text Tags() {
        Text all;
        for (int r = 0; r < grid.RowCount(); ++r) all += grid.GetCellText(r, 0);
        return all;
    }
    Text Sort(int mode, int column, bool ascending) {
        GridSortAscending = ascending ? 1 : 0;
        EXPECT_TRUE(grid.SortRows(mode, column));
        return Tags();
    }
};

TEST_F(SortFixture, OrdersByModeInBothDirections) {
    struct Case {
        const char* name;
        std::initializer_list<const char16_t*> keys;
        int mode;
        const char16_t* ascending;
    } cases[] = {
        // abc and the empty text are both 0, so they come first in their Shell order.
        {"numbers", {u"10", u"9.5", u"abc", u""}, 1, u"cdba"},
        {"text by code units", {u"10", u"9.5", u"abc", u""}, 0, u"dabc"},
        {"prices with units", {u"59.90", u"1.2万", u"", u"abc", u"-3"}, 1, u"edcba"},
        {"no nan, inf or hex", {u"nan", u"inf", u"0x1F", u"2", u"-1"}, 1, u"ebacd"},
        {"dates", {u"2024-05-01 12:00", u"2023-12-31", u"", u"2024-05-01 08:30:15", u"bad"}, 2, u"cebda"},
        {"UTF-16 length", {u"中", u"ab", u"abc"}, 12, u"abc"},
        {"UTF-8 length", {u"中", u"ab", u"abc"}, 11, u"bac"},
        {"booleans", {u"真", u"0", u"TRUE", u"x"}, 3, u"bdac"},
        {"first number", {u"共12件", u"约3.5", u"无"}, 10, u"cba"},
        {"extension", {u"b.txt", u"a.png", u"c.jpg"}, 13, u"cba"},
    };
    for (const Case& c : cases) {
        Fill(c.keys);
        Text asc = Sort(c.mode, 1, true);
        EXPECT_EQ(asc, Text(c.ascending)) << c.name;
        Fill(c.keys);
        Text desc = Sort(c.mode, 1, false);
        Text reversed(std::u16string(asc.Str().rbegin(), asc.Str().rend()));
        EXPECT_EQ(desc, reversed) << c.name;
    }
}

TEST_F(SortFixture, EqualKeysKeepTheShellSortOrder) {
    // A stable sort would give f b d g c h a e; the passes with gaps 4, 2, 1 leave g before d and b.
    Fill({u"5", u"1", u"3", u"1", u"5", u"0", u"1", u"3"});
    EXPECT_EQ(Sort(1, 1, true), Text(u"fgdbchae"));
    Fill({u"5", u"1", u"3", u"1", u"5", u"0", u"1", u"3"});
    EXPECT_EQ(Sort(1, 1, false), Text(u"eahcbdgf"));
}

// The passes written out plainly over (key, index) pairs, as the grid's order is defined.
template <class Key>
std::vector<int64_t> PlainShellOrder(const std::vector<Key>& keys) {
    std::vector<std::pair<double, int64_t>> items;
    for (size_t i = 0; i < keys.size(); ++i) items.emplace_back(keys[i], static_cast<int64_t>(i));
    const int n = static_cast<int>(items.size());
    for (int g = n / 2; g > 0; g /= 2) {
        for (int i = 0; i < n - g; ++i) {
            auto v = items[i + g];
            int j = i;
            while (j >= 0 && v.first < items[j].first) {
                items[j + g] = items[j];
                j -= g;
            }
            items[j + g] = v;
        }
    }
    std::vector<int64_t> order;
    for (const auto& item : items) order.push_back(item.second);
    return order;
}

TEST_F(SortFixture, TiesFollowThePlainPassesAtEverySize) {
    // Many ties, a few, and none; odd, even and power-of-two sizes.
    uint32_t seed = 7;
    auto next = [&seed] { seed = seed * 1103515245u + 12345u; return static_cast<int>((seed >> 16) & 0x7FFF); };
    for (int n : {1, 2, 3, 8, 9, 31, 64, 100, 257, 1000, 4099}) {
        for (int range : {2, 17, n * 3 + 1, 1 << 30}) {
            std::vector<int> keys;
            grid.ClearRows();
            for (int i = 0; i < n; ++i) {
                keys.push_back(range == 1 << 30 ? i * 7919 % (n + 13) : next() % range);
                grid.InsertRow(-1, u"", -1, i, TextArray{u"", Text::FromInt(keys.back())});
            }
            std::vector<int64_t> expected = PlainShellOrder(keys);
            for (bool ascending : {true, false}) {
                GridSortAscending = ascending ? 1 : 0;
                ASSERT_TRUE(grid.SortRows(1, 1));
                std::vector<int64_t> got;
                for (int r = 0; r < n; ++r) got.push_back(grid.GetUserValue(r));
                if (!ascending) std::reverse(got.begin(), got.end());
                EXPECT_EQ(got, expected) << "n " << n << ", range " << range << (ascending ? " up" : " down");
                // Back to the order of insertion for the next direction.
                GridSortAscending = 1;
                grid.SortRows(4, 0);
            }
        }
    }
}

// Text and number cells as collected rows hold them, with many equal keys:
// titles that agree on their first words (their weights are equal past the
// first units), numbers with units, blanks and signs after them, cells without
// a number and empty cells. Each order is the plain passes over keys worked
// out here from the cells' definitions.
TEST_F(SortFixture, CollectedCellsFollowThePlainPasses) {
    const char16_t* words[] = {u"手机", u"Pro", u"5G", u"全网通", u"大屏", u"旗舰", u"256GB", u""};
    const char16_t* units[] = {u"", u"元", u" 件", u"+", u"万", u".", u"e"};
    uint32_t seed = 3;
    auto next = [&seed] { seed = seed * 1103515245u + 12345u; return static_cast<int>((seed >> 16) & 0x7FFF); };
    auto weight = [](const Text& t) {
        double sum = 0.0;
        for (int i = 0; i < t.Length(); ++i) sum += t[i] / std::pow(t[i] < 256 ? 256.0 : 65536.0, i + 1);
        return sum;
    };
    struct Kind {
        const char* name;
        int mode;
    } kinds[] = {{"titles", 0}, {"numbers", 1}};
    for (const Kind& kind : kinds) {
        for (int n : {7, 100, 1000, 3001}) {
            std::vector<double> keys;
            grid.ClearRows();
            for (int i = 0; i < n; ++i) {
                Text cell;
                if (kind.mode == 0) {
                    for (int w = 0, count = next() % 9; w < count; ++w)
                        cell += Text(w ? u" " : u"") + words[next() % 8];
                    keys.push_back(weight(cell));
                } else if (next() % 5 == 0) {
                    cell = next() % 2 ? u"" : u"价格面议";
                    keys.push_back(0.0);
                } else {
                    const int cents = next() % 3000 - 300, size = std::abs(cents);
                    const Text digits = Text::FromInt(size / 100) + u"." + Text::FromInt(size / 10 % 10) +
                                        Text::FromInt(size % 10);
                    cell = Text(next() % 3 ? u"" : u"  ") + (cents < 0 ? u"-" : u"") + digits + units[next() % 7];
                    keys.push_back(cents / 100.0);
                }
                grid.InsertRow(-1, u"", -1, i, TextArray{u"", cell});
            }
            const std::vector<int64_t> expected = PlainShellOrder(keys);
            for (bool ascending : {true, false}) {
                GridSortAscending = ascending ? 1 : 0;
                ASSERT_TRUE(grid.SortRows(kind.mode, 1));
                std::vector<int64_t> got;
                for (int r = 0; r < n; ++r) got.push_back(grid.GetUserValue(r));
                if (!ascending) std::reverse(got.begin(), got.end());
                EXPECT_EQ(got, expected) << kind.name << ", n " << n << (ascending ? " up" : " down");
                GridSortAscending = 1;
                grid.SortRows(4, 0);
            }
        }
    }
}

TEST_F(SortFixture, HeaderModesUseColumnZeroAndBadColumnsRefuse) {
    Fill({u"x", u"y", u"z"});
    grid.SetRowValue(0, 9, true);
    grid.SetRowValue(1, -1, true);
    grid.SetRowValue(2, 4, true);
    EXPECT_EQ(Sort(5, 99, true), Text(u"bca"));
    EXPECT_EQ(Sort(4, -5, true), Text(u"abc"));  // user values 0, 1, 2
    grid.SetCheckState(0, 2, true);
    EXPECT_EQ(Sort(6, 99, false), Text(u"acb"));

    GridSortAscending = 1;
    EXPECT_FALSE(grid.SortRows(0, 2));
    EXPECT_FALSE(grid.SortRows(0, -1));
    EXPECT_TRUE(grid.SortRows(99, 0));  // no key: the rows stay
    EXPECT_EQ(Tags(), Text(u"acb"));
    grid.ClearRows();
    EXPECT_FALSE(grid.SortRows(0, 0));
}

TEST_F(SortFixture, DotDotRowStaysOnTopAndAutoRefreshEndsOn) {
    Fill({u"2", u"3", u"1"});
    grid.SetCellText(0, 0, u"..");
    grid.AutoRefresh = 0;
    GridSortAscending = 0;
    ASSERT_TRUE(grid.SortRows(1, 1));
    EXPECT_EQ(grid.AutoRefresh, 1);
    EXPECT_EQ(grid.GetCellText(0, 0), Text(u".."));
    EXPECT_EQ(grid.GetUserValue(0), 0);
    EXPECT_EQ(grid.GetCellText(1, 1), Text(u"3"));
    EXPECT_EQ(grid.GetCellText(2, 1), Text(u"1"));
    GridSortAscending = 1;
    ASSERT_TRUE(grid.SortRows(1, 1));
    EXPECT_EQ(grid.GetCellText(0, 0), Text(u".."));
    EXPECT_EQ(grid.GetCellText(1, 1), Text(u"1"));
}

TEST_F(SortFixture, AutomaticWidthsFromEstimatedText) {
    CenWuChaoLieKuang g;
    g.AddColumn(u"abcdefgh", 100, -1);  // column 0
    g.AddColumn(u"abcdefgh", 100, -1);  // 8 bytes of title
    g.AddColumn(u"hidden", 0, -1);
    g.AddColumn(u"t", 100, -1);
    g.InsertRow(-1, u"", -1, 0, TextArray{u"x", u"abcde", u"long text here", u""});
    g.AutoSizeColumns(0.6, 0.6);
    // trunc(8 x 0.6 x 15.5) + 10 = 84 beats trunc(5 x 0.6 x 14.5) + 10 = 53.
    EXPECT_EQ(g.GetColumnWidth(1), 84);
    EXPECT_EQ(g.GetColumnWidth(2), 0);
    // Never below the check box size: "t" gives 9 + 10 = 19, the empty cell 10.
    EXPECT_EQ(g.GetColumnWidth(3), 19);
    g.SetCellText(0, 3, u"");
    g.SetCheckState(0, 0, true);
    g.CheckBoxes = 1;
    g.SetCellText(0, 0, u"");
    g.AutoSizeColumns(0.6, 0.6);
    EXPECT_EQ(g.GetColumnWidth(0), 84);

    // A narrow body sets no limit instead of hiding the columns.
    g.BodyBuffer.SetWidth(8);
    g.AutoSizeColumns(0.6, 0.6);
    EXPECT_EQ(g.GetColumnWidth(1), 84);
    EXPECT_GE(g.GetColumnWidth(3), g.CheckBoxSize);
    // A wide cell is held to the body less the bar.
    g.BodyBuffer.SetWidth(60);
    g.AutoSizeColumns(0.6, 0.6);
    EXPECT_EQ(g.GetColumnWidth(1), 44);
}

}  // namespace
