#pragma once
// What a search result page, a review summary, a product page and a
// description give a product row: the readers behind the collector's rows,
// with no grid and no window, so that they can be tested on real pages.
//
// A row has a cell per column of the column table (ProductColumns.h).

#include "app/ProductColumns.h"
#include "platform/core/Arrays.h"
#include "platform/core/Text.h"

#include <cstdint>

class CenWuWangYeJieXiLei;
class ProductTextCleaner;
struct MarketplaceEndpoints;

// One product of a search result page, read for its row. What comes from
// attributes (ids, image, shop name and id) is text as a browser reads it:
// character references decoded once.
struct ProductItem {
    Text Sku;       // "data-sku" of the item
    Text Spu;       // "data-spu" (empty for sponsored items)
    Text Price;     // as the page writes it
    Text Title;     // cleaned
    Text Image;     // complete address, or empty
    Text ShopId;
    Text ShopName;
    Text Tags;      // the tag icons' texts joined by "，", without markup
};

// Twice the number in the page count ("div,id=J_topPage" ... "<i>n</i>"); 0 when
// the element or the number is missing.
int32_t ReadPageLimit(const Text& page, CenWuWangYeJieXiLei& parser);

// The product items of a page ("li,class=gl-item" inside "ul,class=gl-warp"),
// whole elements in page order; items is cleared first. Returns their number.
int32_t ReadProductList(const Text& page, CenWuWangYeJieXiLei& parser, TextArray& items);

// Whether the page holds the product list element ("ul,class=gl-warp"), with
// items or without.
bool HasProductList(const Text& page, CenWuWangYeJieXiLei& parser);

// Marketplace ids (product "data-sku" and "data-spu", shop ids) go into
// addresses and into the joined review request, so only ids of ASCII digits
// count: an item whose product id is anything else is no product.
bool IsNumericId(const Text& id);

// The "data-sku" of an item's start tag; empty when it has none or when it is
// no product id.
Text ProductSkuOf(const Text& item);

// Reads one item. False (out untouched) when the item has no "data-sku", or a
// "data-sku" or non-empty "data-spu" that is no product id: such an item makes
// no row. parser is used for the item's inner lists.
bool ReadProductItem(const Text& item, CenWuWangYeJieXiLei& parser, const ProductTextCleaner& cleaner,
                     const MarketplaceEndpoints& endpoints, ProductItem& out);

// The image address of an item's first image: "data-lazy-img" when it is an
// address (a loaded image says "done" there), else "src", else
// "source-data-lazy-img"; "//" addresses completed with "https:".
Text ProductImageOf(const Text& item, CenWuWangYeJieXiLei& parser);

// The review summary address for the comma-joined ids.
Text ReviewAddress(const MarketplaceEndpoints& endpoints, const Text& joinedIds, int32_t callbackNumber,
                   int64_t timeMs);

// One count per sku (already through ParseChineseNumber), empty where the reply
// has none. An entry is matched by its "SkuId"; an entry without one counts for
// the product at its own position. read (when given) is false when the reply is
// no review summary at all (empty, an error page, too deep): no
// "CommentsCount" list, so every count is empty for want of a reply.
TextArray ReadReviewCounts(const Text& reply, const TextArray& skus, bool* read = nullptr);

// "销售额": count times price, rounded half away from zero, up to 15 digits;
// a text that is not a number counts as 0. Locale-free.
Text SalesCellText(const Text& count, const Text& price);

Text ProductAddress(const MarketplaceEndpoints& endpoints, const Text& sku);
// Empty for an empty shop id (an item without a shop link).
Text ShopAddress(const MarketplaceEndpoints& endpoints, const Text& shopId);

// The cells of a row up to "标签" (kProductBaseCells): serial (1-based within the keyword line), the line as
// typed, and the item's values with its review count.
TextArray ProductBaseCells(const ProductItem& item, const Text& count, const Text& line, int32_t serial,
                           const MarketplaceEndpoints& endpoints);

// "产品参数#" from a product page: the items of "div,class=p-parameter", cleaned,
// joined by "; ", full-width colons made ASCII. read (when given) is false when
// the page has no such block (empty, an error or verification page): every
// product page has one, though its list may be empty.
Text ReadParameterList(const Text& page, CenWuWangYeJieXiLei& parser, const ProductTextCleaner& cleaner,
                       bool* read = nullptr);

// The description request of a product; a sponsored item without a group id
// asks with its own id as the main id.
Text DescriptionAddress(const MarketplaceEndpoints& endpoints, const Text& sku, const Text& spu);

// "详情内容#" from the description reply (JSONP "showdesc({...})"). read (when
// given) is false when the reply is no description (empty, an error page, no
// "content"); an empty "content" is a description read.
Text ReadDescription(const Text& reply, bool* read = nullptr);
