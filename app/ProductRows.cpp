/*
 * Reads search result pages, review summary replies, product pages and description replies into
 * the texts of product rows. A result page goes through ReadPageLimit and ReadProductList. Each
 * item text then goes through ReadProductItem, whose ProductItem ProductBaseCells turns into cells
 * together with a count from ReadReviewCounts. The address builders join MarketplaceEndpoints
 * hosts with fixed paths. The parser carries match state: every loop reads MatchCount and GetFound
 * right after its own Find with -1, before any other Find on that parser.
 */
#include "app/ProductRows.h"

#include "app/MarketplaceEndpoints.h"
#include "app/ProductTextCleaner.h"
#include "foundation/json/CenWuJSONLei.h"
#include "foundation/text/TextFunctions.h"
#include "platform/core/Maps.h"
#include "platform/core/WebAddress.h"
#include "web/CenWuWangYeJieXiLei.h"
#include "web/TagAttributes.h"
#include "web/UrlEncoding.h"

#include <cmath>

namespace {

// Cuts an element down to its start tag, up to and including the first '>'; text with no '>' is
// returned whole. For example, "<li data-sku=\"1\"><a>" gives "<li data-sku=\"1\">". Attribute
// reads then cannot pick up a nested element's attribute of the same name.
Text StartTagOf(const Text& element) {
    const int end = element.FindChar(u'>');
    return end < 0 ? element : element.Left(end + 1);
}

// Placeholder values such as "done" in an image attribute fail this test, so they are skipped.
bool IsAddress(const Text& value) {
    return value.StartsWith(u"//") || HasWebScheme(value);
}

// Joins with the separator in front of a piece only when the text so far is not empty.
void AppendPiece(Text& joined, const Text& piece, const Text& separator) {
    if (!joined.IsEmpty()) joined += separator;
    joined += piece;
}

}  // namespace

int32_t ReadPageLimit(const Text& page, CenWuWangYeJieXiLei& parser) {
    const Text pager = parser.Find(page, u"div,id=J_topPage", 0, 0, false, false);
    int position = 0;
    const Text count = TextBetween(pager, u"<i>", u"</i>", position, false);
    if (count.IsEmpty()) return 0;
    const int64_t pages = LeadingInteger(count);
    // Doubles the page count, so "<i>50</i>" gives 100. The bound keeps the doubled value inside
    // int32_t, and zero, negative or larger counts give 0.
    return pages > 0 && pages < (1 << 29) ? static_cast<int32_t>(pages * 2) : 0;
}

int32_t ReadProductList(const Text& page, CenWuWangYeJieXiLei& parser, TextArray& items) {
    items.Clear();
    const Text list = parser.Find(page, u"ul,class=gl-warp", 3, 0, false, false);
    if (list.IsEmpty()) return 0;
    // Fills the parser's match list with every item element of the list block.
    parser.Find(list, u"li,class=gl-item", 0, -1, false, false);
    for (int i = 0; i < parser.MatchCount(); ++i) items.Add(parser.GetFound(i));
    return items.Count();
}

bool HasProductList(const Text& page, CenWuWangYeJieXiLei& parser) {
    return !parser.Find(page, u"ul,class=gl-warp", 3, 0, false, false).IsEmpty();
}

bool IsNumericId(const Text& id) {
    if (id.IsEmpty()) return false;
    // Any character outside ASCII '0' to '9' rejects the id, including signs, blanks and
    // full-width digits.
    for (char16_t c : id.Str())
        if (c < u'0' || c > u'9') return false;
    return true;
}

Text ProductSkuOf(const Text& item) {
    const Text sku = GetTagAttributeText(StartTagOf(item), u"data-sku");
    return IsNumericId(sku) ? sku : Text();
}

Text ProductImageOf(const Text& item, CenWuWangYeJieXiLei& parser) {
    const Text image = StartTagOf(parser.Find(item, u"img", 0, 0, false, false));
    // The first value that is an address wins, in this order; a scheme-relative one is completed
    // before it is returned.
    for (const char16_t* name : {u"data-lazy-img", u"src", u"source-data-lazy-img"}) {
        const Text value = GetTagAttributeText(image, name);
        if (IsAddress(value)) return FixSchemeRelativeUrl(value);
    }
    return Text();
}

bool ReadProductItem(const Text& item, CenWuWangYeJieXiLei& parser, const ProductTextCleaner& cleaner,
                     const MarketplaceEndpoints& endpoints, ProductItem& out) {
    ProductItem p;
    p.Sku = ProductSkuOf(item);
    // Returning here and below leaves out untouched, because out is assigned only at the end.
    if (p.Sku.IsEmpty()) return false;
    // Sponsored items have an empty group id.
    p.Spu = GetTagAttributeText(StartTagOf(item), u"data-spu");
    if (!p.Spu.IsEmpty() && !IsNumericId(p.Spu)) return false;

    // Newer pages mark the price with data-price; those of 2019 to 2021 only
    // have the number in the first "i" of the price's "strong".
    const Text priceBlock = parser.Find(item, u"div,class=p-price", 0, 0, false, false);
    p.Price = parser.Find(priceBlock, u"i,data-price", 0, 0, true, false);
    // The second Find asks only whether the data-price element exists. The strong/i fallback is
    // therefore taken only when the page has no such element. An element that yields an empty
    // price leaves Price empty.
    if (p.Price.IsEmpty() && parser.Find(priceBlock, u"i,data-price", 0, 0, false, false).IsEmpty())
        p.Price = parser.Find(parser.Find(priceBlock, u"strong", 0, 0, false, false), u"i", 0, 0, true, false);

    p.Title = cleaner.Clean(parser.Find(parser.Find(item, u"div,class=p-name", 3, 0, false, false), u"em", 0, 0,
                                        false, false));
    p.Image = ProductImageOf(item, parser);

    const Text shop = parser.Find(item, u"span,class=J_im_icon", 0, 0, false, false);
    int position = 0;
    // The id is cut from the link's address, an attribute value as well.
    p.ShopId = DecodeHtmlEntities(TextBetween(shop, endpoints.ShopLinkMarker(), u".", position, false));
    p.ShopName = GetTagAttributeText(shop, u"title");
    if (p.ShopId.IsEmpty()) {
        // Some items' shop element is empty but still names the shop by its id.
        const Text shopElement = parser.Find(item, u"div,class=p-shop", 0, 0, false, false);
        const Text id = GetTagAttributeText(StartTagOf(shopElement), u"data-shopid");
        // The fallback accepts digits only, so a non-numeric data-shopid leaves ShopId empty, and
        // ShopAddress then gives no address.
        if (IsNumericId(id)) p.ShopId = id;
    }

    // Tag icons carry markup of their own today ("官方立减<font ...>13%</font>").
    const Text icons = parser.Find(item, u"div,class=p-icons", 0, 0, false, false);
    if (!icons.IsEmpty()) {
        parser.Find(icons, u"i", 0, -1, true, false);
        // Each icon's text loses its markup and is joined with a full-width comma.
        for (int i = 0; i < parser.MatchCount(); ++i) AppendPiece(p.Tags, cleaner.StripTags(parser.GetFound(i)), u"，");
        TrimBlanks(p.Tags);
    }
    out = std::move(p);
    return true;
}

Text ReviewAddress(const MarketplaceEndpoints& endpoints, const Text& joinedIds, int32_t callbackNumber,
                   int64_t timeMs) {
    // The callback number and time go in as decimal text after fixed parameter names.
    return endpoints.Review + u"/comment/productCommentSummaries.action?referenceIds=" + joinedIds +
           u"&callback=jQuery" + Text::FromInt(callbackNumber) + u"&_=" + Text::FromInt(timeMs);
}

TextArray ReadReviewCounts(const Text& reply, const TextArray& skus, bool* read) {
    CenWuJSONLei json;
    const bool loaded = json.Load(reply) != 0;
    // read is true only when the reply loads and has a CommentsCount node.
    if (read) *read = loaded && json.FindNode(u"CommentsCount") != nullptr;
    const int k = json.GetChildCount(u"CommentsCount");
    TextToTextMap bySku;
    TextArray byPosition;
    for (int i = 0; i < k; ++i) {
        const Text entry = u"CommentsCount[" + Text::FromInt(i) + u"].";
        Text count = json.GetText(entry + u"CommentCountStr");
        ParseChineseNumber(count);
        const Text sku = json.GetText(entry + u"SkuId").Trimmed();
        if (!sku.IsEmpty()) bySku.Set(sku, count);
        // A positional entry only stands for a product when it names none.
        byPosition.Add(sku.IsEmpty() ? count : Text());
    }
    TextArray counts;
    for (int i = 0; i < skus.Count(); ++i) {
        const Text* matched = bySku.Find(skus[i]);
        // A sku match comes first, then the slot at the same position. For skus [A, B] and entries
        // [{SkuId B, "5"}, {no SkuId, "7"}], A finds no match and slot 0 is empty, so it gets "";
        // B gets "5".
        counts.Add(matched ? *matched : (i < byPosition.Count() ? byPosition[i] : Text()));
    }
    return counts;
}

Text SalesCellText(const Text& count, const Text& price) {
    const double value = LeadingDecimalNumber(count) * LeadingDecimalNumber(price);
    // NaN, infinities and magnitudes up to 1e-6 all give "0".
    if (!std::isfinite(value) || std::fabs(value) <= 0.000001) return u"0";
    // Rounds the magnitude and then restores the sign, so -2.5 gives -3 and 2.5 gives 3. The 1e-6
    // absorbs binary error just below a half. For example, count "200" and price "9.99" give 1998.
    const double rounded = std::copysign(std::floor(std::fabs(value) + 0.000001 + 0.5), value);
    return FormatGeneral15(rounded);
}

Text ProductAddress(const MarketplaceEndpoints& endpoints, const Text& sku) {
    return endpoints.Item + u"/" + sku + u".html";
}

Text ShopAddress(const MarketplaceEndpoints& endpoints, const Text& shopId) {
    // Without a shop id the address would be a dead "index-.html" link.
    if (shopId.IsEmpty()) return Text();
    return endpoints.Shop + u"/index-" + shopId + u".html";
}

TextArray ProductBaseCells(const ProductItem& item, const Text& count, const Text& line, int32_t serial,
                           const MarketplaceEndpoints& endpoints) {
    TextArray cells;
    // Sized to kProductBaseCells first, so the ProductColumn indexes below are in range.
    cells.Resize(kProductBaseCells);
    cells[ProductColumn::Serial] = Text::FromInt(serial);
    cells[ProductColumn::Keyword] = line;
    cells[ProductColumn::Price] = item.Price;
    cells[ProductColumn::ReviewCount] = count;
    cells[ProductColumn::Sales] = SalesCellText(count, item.Price);
    cells[ProductColumn::Title] = item.Title;
    cells[ProductColumn::Address] = ProductAddress(endpoints, item.Sku);
    cells[ProductColumn::Image] = item.Image;
    cells[ProductColumn::ShopName] = item.ShopName;
    cells[ProductColumn::ShopAddress] = ShopAddress(endpoints, item.ShopId);
    cells[ProductColumn::Tags] = item.Tags;
    return cells;
}

Text ReadParameterList(const Text& page, CenWuWangYeJieXiLei& parser, const ProductTextCleaner& cleaner, bool* read) {
    const Text block = parser.Find(page, u"div,class=p-parameter", 0, 0, false, false);
    if (read) *read = !block.IsEmpty();
    // An empty block returns an empty text, just as a block with no items does; read is what tells
    // the two apart.
    if (block.IsEmpty()) return Text();
    parser.Find(block, u"li", 0, -1, false, false);
    Text joined;
    for (int i = 0; i < parser.MatchCount(); ++i) {
        Text piece = parser.GetFound(i);
        // Removes the heart mark and both spellings of the "关注-->" remnant before cleaning.
        piece = piece.Replace(u"<b>&hearts;</b>", Text()).Replace(u"关注-->", Text()).Replace(u"关注 -->", Text());
        AppendPiece(joined, cleaner.Clean(piece), u"; ");
    }
    // Full-width colons are made ASCII after joining; the "; " separators contain none.
    return joined.Replace(u"：", u":");
}

Text DescriptionAddress(const MarketplaceEndpoints& endpoints, const Text& sku, const Text& spu) {
    return endpoints.Description + u"/description/channel?skuId=" + sku + u"&mainSkuId=" +
           (spu.IsEmpty() ? sku : spu) + u"&cdn=2&callback=showdesc";
}

Text ReadDescription(const Text& reply, bool* read) {
    CenWuJSONLei json;
    const bool loaded = json.Load(reply) != 0;
    if (read) *read = loaded && json.FindNode(u"content") != nullptr;
    Text content = json.GetText(u"content");
    // Escaped quotes are replaced before bare ones; the other order would leave a backslash in
    // front of each single quote. Literal "\n" sequences are dropped before the real CR and LF.
    content = content.Replace(u"\\\"", u"'").Replace(u"\"", u"'").Replace(u"\\n", Text());
    // Completes scheme-relative addresses written inside parentheses, such as url(//...).
    content = content.Replace(u"\r", Text()).Replace(u"\n", Text()).Replace(u"(//", u"(https://");
    return content;
}
