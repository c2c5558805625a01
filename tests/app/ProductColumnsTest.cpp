// The product grid's columns as the keyword panel shows them: the column table
// walked against the grid, and the table against the columns as they have
// always been (titles, widths, header images, sort kinds), so a slip in the
// table shows here and not in a user's export.

#include "PanelFixture.h"

#include "app/ProductColumns.h"
#include "grid/CenWuChaoLieKuangBiaoTouLie.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string U8(const Text& t) { return t.ToUtf8(); }

struct ShownColumn {
    const char* title;  // as the header shows it
    int32_t width;
    int32_t headerImage;
    bool numeric;
};

// The grid's columns from the first release on; exports and saved settings depend on them.
constexpr ShownColumn kShown[] = {
    {"1.序号", 100, 0, true},       {"2.关键词", 150, 1, false},   {"3.价格", 100, 3, true},
    {"4.评论数", 100, -1, true},    {"5.销售额", 100, -1, true},   {"6.商品标题", 300, 1, false},
    {"7.商品地址", 200, 2, false},  {"8.商品图片", 200, -1, false}, {"9.店铺名称", 200, -1, false},
    {"10.店铺地址", 200, 2, false}, {"11.标签", 200, -1, false},    {"12.产品参数#", 0, -1, false},
    {"13.详情内容#", 0, -1, false},
};

using ProductColumnsTest = PanelFixture;

TEST_F(ProductColumnsTest, GridShowsTheTableInOrderWithItsTitlesWidthsAndImages) {
    CenWuChaoLieKuang& grid = panel.resultGrid;
    ASSERT_EQ(kProductRowCells, static_cast<int32_t>(std::size(kShown)));
    ASSERT_EQ(grid.ColumnCount(), kProductRowCells);
    for (int32_t c = 0; c < kProductRowCells; ++c) {
        SCOPED_TRACE(kShown[c].title);
        const ProductColumnSpec& spec = kProductColumns[c];
        EXPECT_EQ(U8(grid.GetColumnTitle(c)), kShown[c].title);
        EXPECT_EQ(grid.GetColumnTitle(c), NumberedColumnTitle(spec.id));
        EXPECT_EQ(grid.GetColumnWidth(c), kShown[c].width);
        EXPECT_EQ(spec.width, kShown[c].width);
        const auto* column = grid.Columns.GetAs<CenWuChaoLieKuangBiaoTouLie>(c);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->HeaderImage, kShown[c].headerImage);
        EXPECT_EQ(static_cast<int32_t>(spec.icon), kShown[c].headerImage);
        EXPECT_EQ(ProductColumnAt(c), &spec);
    }
    EXPECT_EQ(ProductColumnAt(-1), nullptr);
    EXPECT_EQ(ProductColumnAt(kProductRowCells), nullptr);
}

TEST_F(ProductColumnsTest, HeaderClickSortsEachColumnByItsKind) {
    GuanJianCiShangPinXinXiJieMian& p = panel;
    for (int32_t c = 0; c < kProductRowCells; ++c) {
        SCOPED_TRACE(kShown[c].title);
        p.resultGrid.ClearRows();
        for (const char16_t* value : {u"9", u"10"})
            p.resultGrid.SetCellText(p.resultGrid.InsertRow(-1, u"", -1, 0), c, value);
        GridSortAscending = 0;  // the click turns it to ascending
        p.OnHeaderClick(&p.resultGrid, 0, c);
        // Ascending: numbers put 9 first, texts put "10" first.
        EXPECT_EQ(U8(p.resultGrid.GetCellText(0, c)), kShown[c].numeric ? "9" : "10");
        EXPECT_EQ(kProductColumns[c].sort == ColumnSort::Number, kShown[c].numeric);
    }
}

TEST_F(ProductColumnsTest, PlaceholdersNumberTheColumnsFromOne) {
    EXPECT_EQ(U8(ColumnPlaceholder(0)), "#1");
    EXPECT_EQ(U8(ColumnPlaceholder(ProductColumn::Detail)), "#13");
    EXPECT_EQ(PlaceholderColumn(1), ProductColumn::Serial);
    EXPECT_EQ(PlaceholderColumn(13), ProductColumn::Detail);
    EXPECT_EQ(U8(NumberedColumnTitle(ProductColumn::Keyword)), "2.关键词");
    EXPECT_EQ(U8(DefaultExportTemplate()), "\"#1\",\"#2\",\"#3\",\"#4\",\"#5\",\"#6\",\"#7\",\"#8\"");
}

}  // namespace
