#pragma once
// The product grid's columns: order, title, width, header image and sort kind.
// The panel's grid set-up, the collector's rows, the export and the copy name a
// column through ProductColumn; nothing else numbers them.

#include "platform/core/Text.h"

#include <cstdint>
#include <iterator>

struct ProductColumn {
    // A column's index in the grid (and a cell's in a row).
    enum Id : int32_t {
        Serial,       // 1-based within the keyword line
        Keyword,      // the keyword line as typed
        Price,
        ReviewCount,
        Sales,        // review count times price
        Title,
        Address,      // the product page
        Image,
        ShopName,
        ShopAddress,  // empty without a shop id
        Tags,
        Params,       // filled by the product page query
        Detail,       // filled by the description query
    };
};

// The grid's header images, in the order the panel adds them.
enum class HeaderIcon : int32_t { None = -1, Number, Text, Link, Money };

// How a header click sorts the column: the grid's sort modes.
enum class ColumnSort : int32_t { Text = 0, Number = 1 };

struct ProductColumnSpec {
    ProductColumn::Id id;
    const char16_t* title;  // unnumbered; the grid puts "n." in front
    int32_t width;          // 0: hidden until its query is chosen
    HeaderIcon icon;
    ColumnSort sort;
};

inline constexpr ProductColumnSpec kProductColumns[] = {
    {ProductColumn::Serial, u"序号", 100, HeaderIcon::Number, ColumnSort::Number},
    {ProductColumn::Keyword, u"关键词", 150, HeaderIcon::Text, ColumnSort::Text},
    {ProductColumn::Price, u"价格", 100, HeaderIcon::Money, ColumnSort::Number},
    {ProductColumn::ReviewCount, u"评论数", 100, HeaderIcon::None, ColumnSort::Number},
    {ProductColumn::Sales, u"销售额", 100, HeaderIcon::None, ColumnSort::Number},
    {ProductColumn::Title, u"商品标题", 300, HeaderIcon::Text, ColumnSort::Text},
    {ProductColumn::Address, u"商品地址", 200, HeaderIcon::Link, ColumnSort::Text},
    {ProductColumn::Image, u"商品图片", 200, HeaderIcon::None, ColumnSort::Text},
    {ProductColumn::ShopName, u"店铺名称", 200, HeaderIcon::None, ColumnSort::Text},
    {ProductColumn::ShopAddress, u"店铺地址", 200, HeaderIcon::Link, ColumnSort::Text},
    {ProductColumn::Tags, u"标签", 200, HeaderIcon::None, ColumnSort::Text},
    {ProductColumn::Params, u"产品参数#", 0, HeaderIcon::None, ColumnSort::Text},
    {ProductColumn::Detail, u"详情内容#", 0, HeaderIcon::None, ColumnSort::Text},
};

// Number of cells of a product row, and of those the search page fills.
inline constexpr int32_t kProductRowCells = static_cast<int32_t>(std::size(kProductColumns));
inline constexpr int32_t kProductBaseCells = ProductColumn::Tags + 1;

// The width of "产品参数#" and "详情内容#" while their queries are chosen.
inline constexpr int32_t kOptionalColumnWidth = 150;

// The spec of a grid index; null outside the table.
constexpr const ProductColumnSpec* ProductColumnAt(int32_t index) {
    return index >= 0 && index < kProductRowCells ? &kProductColumns[index] : nullptr;
}

// The title as the grid shows it: "n." (numbered from 1) and the title.
Text NumberedColumnTitle(ProductColumn::Id column);

// The export template's placeholder of a grid index: "#" and the index plus 1.
Text ColumnPlaceholder(int32_t index);
// The export template of a first start: the quoted placeholders of the
// columns from "序号" to "商品图片", joined by ",".
Text DefaultExportTemplate();
// The grid index a placeholder's number stands for.
constexpr int32_t PlaceholderColumn(int32_t number) { return number - 1; }
