// Seeded random pages and replies for the product row readers: pieces of the
// markup they look for, cut and shuffled, and the captured pages with random
// damage. The readers give rows of bounded text and never read outside it.
#include "app/MarketplaceEndpoints.h"
#include "app/ProductRows.h"
#include "app/ProductTextCleaner.h"
#include "tests/support/common/TestSupport.h"
#include "web/CenWuWangYeJieXiLei.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Random = std::mt19937;

// Returns a value in [0, n) as the 32-bit generator output modulo n, so n must be at least 1;
// every caller here passes a count plus one, a piece count or a fixed constant. For example, n = 3
// and an output of 10 give 1.
int Pick(Random& random, int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); }

// Draws the piece count from Pick(maxLength + 1), so a text holds from zero to maxLength pieces,
// and the empty text is one of the outcomes. Pieces are drawn with repetition, so the same tag can
// open many times without closing.
Text RandomText(Random& random, const std::vector<const char16_t*>& pieces, int maxLength) {
    Text t;
    for (int n = Pick(random, maxLength + 1); n > 0; --n)
        t += pieces[static_cast<size_t>(Pick(random, static_cast<int>(pieces.size())))];
    return t;
}

// A page cut, with random pieces of it repeated or dropped.
Text Damaged(Random& random, const Text& page) {
    Text t = page;
    // One to four edits are applied in turn, each to the text the previous edit left. The position
    // runs from 0 to the current length, so an edit can land at the very end.
    for (int n = 1 + Pick(random, 4); n > 0; --n) {
        const int at = Pick(random, t.Length() + 1);
        const int length = Pick(random, 200);
        // Case 0 drops up to 199 characters at the position, case 1 repeats them right after
        // themselves, and any other value cuts the text off at the position.
        switch (Pick(random, 3)) {
        case 0: t = t.Left(at) + t.Mid(at + length); break;
        case 1: t = t.Left(at) + t.Mid(at, length) + t.Mid(at); break;
        default: t = t.Left(at); break;
        }
    }
    return t;
}

// Runs each reader on one page with fresh parsers. It checks only bounds that hold for any input:
// a page limit of at least zero, a title no longer than its element, exactly kProductBaseCells
// cells per row, and one review count per sku. The image, parameter, description and sales readers
// are only required to return.
void ReadEverything(const Text& page, const TextArray& skus) {
    CenWuWangYeJieXiLei list, items;
    ProductTextCleaner cleaner;
    const MarketplaceEndpoints& endpoints = MarketplaceEndpoints::Defaults();
    EXPECT_GE(ReadPageLimit(page, list), 0);
    TextArray elements;
    ReadProductList(page, list, elements);
    for (const Text& e : elements) {
        ProductItem p;
        if (!ReadProductItem(e, items, cleaner, endpoints, p)) continue;
        EXPECT_LE(p.Title.Length(), e.Length());
        // The sales count, keyword and row number are fixed, so the cells vary only with the item.
        const TextArray cells = ProductBaseCells(p, u"12万+", u"关键词", 1, endpoints);
        EXPECT_EQ(cells.Count(), kProductBaseCells);
        ProductImageOf(e, items);
    }
    ReadParameterList(page, list, cleaner);
    ReadDescription(page);
    const TextArray counts = ReadReviewCounts(page, skus);
    EXPECT_EQ(counts.Count(), skus.Count());
    // The sales reader gets two slices of the page, its first 30 characters and the next 30, as
    // the count and the price.
    SalesCellText(page.Left(30), page.Mid(30, 30));
}

}  // namespace

TEST(ProductRowsRandomInput, MarkupPiecesGiveBoundedRows) {
    // Fragments of the list, item, price, name, icon, image, shop, parameter, review and
    // description markup, mixed with bare delimiters, escapes and number text. Random joins of
    // these give nested, unclosed and half-formed versions of each structure.
    const std::vector<const char16_t*> pieces = {
        u"<ul class=\"gl-warp\">", u"</ul>", u"<li class=\"gl-item\" data-sku=\"1\" data-spu=\"2\">", u"</li>",
        u"<div class=\"p-price\">", u"<div class=\"p-name\">", u"<div class=\"p-icons\">", u"</div>",
        u"<strong>", u"</strong>", u"<i data-price=\"1\">", u"<i>", u"</i>", u"<em>", u"</em>", u"<img src=\"//a\">",
        u"<img data-lazy-img=\"done\">", u"<span class=\"J_im_icon\" title=\"店\">", u"</span>",
        u"<div id=\"J_topPage\">", u"<div class=\"p-parameter\">", u"<b>&hearts;</b>", u"关注-->", u"：",
        u"<", u">", u"\"", u"=", u" ", u"9.9", u"99999999999999999999", u"万", u"亿", u"-", u".", u"e308",
        u"{\"CommentsCount\":[", u"{\"SkuId\":1,\"CommentCountStr\":\"2万+\"}", u"]}", u",", u"showdesc(",
        u"{\"content\":\"", u"\\\"", u"\\n", u"(//", u"\"})", u"\\u12", u"\\", u"\xD800"};
    // The empty sku is included so that the one-count-per-sku rule is also checked for an id that
    // is empty.
    const TextArray skus{u"1", u"2", u""};
    // A fixed seed makes every run replay the same 1500 pages, so a failing round can be repeated.
    Random random(7);
    for (int round = 0; round < 1500; ++round) ReadEverything(RandomText(random, pieces, 40), skus);
}

TEST(ProductRowsRandomInput, DamagedCapturedPagesGiveBoundedRows) {
    const TextArray skus{u"100012043978", u"1"};
    Random random(8);
    for (const char* name : {"marketplace-real/search-1.html", "marketplace-real/search-2024.html",
                             "marketplace-real/item-1.html", "marketplace-real/reviews-2.js",
                             "marketplace-real/desc-1.js"}) {
        SCOPED_TRACE(name);
        const Text page = Text::FromUtf8(ReadWholeFile(TestDataPath(name)));
        ASSERT_FALSE(page.IsEmpty());
        // The generator is shared by all five files and keeps advancing, so each file gets its own
        // twelve edit sequences.
        for (int round = 0; round < 12; ++round) ReadEverything(Damaged(random, page), skus);
    }
}

TEST(ProductRowsRandomInput, SalesOfExtremeNumbersAreFiniteTexts) {
    // Signs, exponents, a 20-digit run beyond any 64-bit integer, hexadecimal-float and
    // "inf"/"nan" forms, so the count and price can parse as huge, infinite or not-a-number
    // values.
    const std::vector<const char16_t*> pieces = {u"9", u"0", u".", u"-", u"+", u"e", u"E", u"308", u"万", u" ",
                                                 u"99999999999999999999", u"inf", u"nan", u"0x1p"};
    Random random(9);
    for (int round = 0; round < 3000; ++round) {
        const Text sales = SalesCellText(RandomText(random, pieces, 8), RandomText(random, pieces, 8));
        // Even two empty inputs must give some text, and a finite one of at most 22 characters.
        ASSERT_FALSE(sales.IsEmpty());
        EXPECT_EQ(sales.Contains(u"inf"), false);
        EXPECT_EQ(sales.Contains(u"nan"), false);
        EXPECT_LE(sales.Length(), 22);
    }
}
