// Product rows from search pages, review replies, product pages and
// descriptions: the captured marketplace pages and small pages that show the
// faults of real markup.
#include "app/ProductRows.h"

#include "app/MarketplaceEndpoints.h"
#include "app/ProductTextCleaner.h"
#include "tests/support/common/TestSupport.h"
#include "web/CenWuWangYeJieXiLei.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An empty or missing file records a failure but still returns the empty text, so the test goes on
// and fails at its own checks with the file's name attached.
Text LoadPage(const std::string& name) {
    const std::string bytes = ReadWholeFile(TestDataPath(name));
    EXPECT_FALSE(bytes.empty()) << name;
    return Text::FromUtf8(bytes);
}

std::string U8(const Text& t) { return t.ToUtf8(); }

// What one search page yields: its page limit, the element count that ReadProductList returns, and
// the items that read as products.
struct PageRows {
    int32_t pageLimit = 0;
    int32_t itemCount = 0;
    std::vector<ProductItem> products;
};

// The list parser serves both page-level reads, and a second parser is reused for every item.
// Items that ReadProductItem rejects are left out, so products can be fewer than itemCount.
PageRows ReadPage(const Text& page) {
    CenWuWangYeJieXiLei list, items;
    ProductTextCleaner cleaner;
    PageRows out;
    out.pageLimit = ReadPageLimit(page, list);
    TextArray elements;
    out.itemCount = ReadProductList(page, list, elements);
    for (const Text& e : elements) {
        ProductItem p;
        if (ReadProductItem(e, items, cleaner, MarketplaceEndpoints::Defaults(), p)) out.products.push_back(p);
    }
    return out;
}

// Fails the test when the element is not read as a product, but still returns whatever was read so
// that the caller's checks report too.
ProductItem ReadOne(const std::u16string& li) {
    CenWuWangYeJieXiLei parser;
    ProductTextCleaner cleaner;
    ProductItem p;
    EXPECT_TRUE(ReadProductItem(Text(li), parser, cleaner, MarketplaceEndpoints::Defaults(), p));
    return p;
}

}  // namespace

TEST(ProductRows, CapturedSearchPage2019) {
    const PageRows page = ReadPage(LoadPage("marketplace-real/search-1.html"));
    EXPECT_EQ(page.pageLimit, 2);
    ASSERT_EQ(page.products.size(), 5u);
    // This markup has the price only as the text of the strong's "i", and the
    // image only in source-data-lazy-img.
    const char* prices[] = {"109.00", "109.00", "68.00", "966.00", "109.00"};
    for (size_t i = 0; i < page.products.size(); ++i) EXPECT_EQ(U8(page.products[i].Price), prices[i]) << i;
    const ProductItem& first = page.products[0];
    EXPECT_EQ(U8(first.Sku), "15611327638");
    EXPECT_EQ(U8(first.Image),
              "https://img13.360buyimg.com/n7/jfs/t16153/272/2523564915/266320/28ef6728/5ab0a377Ndb0110f3.jpg");
    EXPECT_EQ(U8(first.Title), "依泊姿会发芽的海藻面膜贴天然小颗粒海藻面膜免调成型贴片式50片dddd");
    EXPECT_EQ(U8(first.ShopId), "623560");
    EXPECT_EQ(U8(first.ShopName), "纯禾雅专护肤品营店");
    EXPECT_EQ(U8(page.products[1].Tags), "3免1");

    // The sales count is "20000", the keyword "dddd" and the row 1. The fifth cell is the sales
    // cell: 20000 × 109.00 = 2180000. The product address is built from the sku, the shop address
    // from the shop id, and the last cell stays empty.
    const TextArray cells = ProductBaseCells(first, u"20000", u"dddd", 1, MarketplaceEndpoints::Defaults());
    const std::vector<std::string> expected = {
        "1", "dddd", "109.00", "20000", "2180000", U8(first.Title), "https://item.jd.com/15611327638.html",
        U8(first.Image), "纯禾雅专护肤品营店", "https://mall.jd.com/index-623560.html", ""};
    ASSERT_EQ(cells.Count(), kProductBaseCells);
    for (int i = 0; i < cells.Count(); ++i) EXPECT_EQ(U8(cells[i]), expected[static_cast<size_t>(i)]) << i;
}

TEST(ProductRows, CapturedSearchPage2024) {
    const PageRows page = ReadPage(LoadPage("marketplace-real/search-2024.html"));
    EXPECT_EQ(page.pageLimit, 164);
    ASSERT_EQ(page.products.size(), 30u);
    const ProductItem& first = page.products[0];
    EXPECT_EQ(U8(first.Sku), "10086901967625");
    EXPECT_EQ(U8(first.Spu), "10024835320448");
    EXPECT_EQ(U8(first.Price), "609.00");
    EXPECT_EQ(U8(first.Image),
              "https://img10.360buyimg.com/n7/jfs/t1/196372/36/44643/150094/66306224F3e805467/ffba7d7ff7811c5c.jpg.avif");
    EXPECT_EQ(U8(first.Title), "海尔斯KM3全掌碳板跑鞋学生中高考体育田径训练比赛专用竞速跑鞋 逐梦水青 42");
    EXPECT_EQ(U8(first.ShopId), "25184");
    EXPECT_EQ(U8(first.ShopName), "海尔斯官方旗舰店");
    EXPECT_EQ(U8(first.Tags), "券609-210");
    // The tag icon's own markup does not reach the cell.
    EXPECT_EQ(U8(page.products[2].Tags), "官方立减13%");
    // Sponsored items: no group id and no shop; their description asks with their own id.
    int sponsored = 0;
    // Every item has a price. An item with an empty group id counts as sponsored, and its
    // description address uses the sku for both skuId and mainSkuId.
    for (const ProductItem& p : page.products) {
        EXPECT_FALSE(p.Price.IsEmpty()) << U8(p.Sku);
        if (!p.Spu.IsEmpty()) continue;
        ++sponsored;
        EXPECT_EQ(U8(DescriptionAddress(MarketplaceEndpoints::Defaults(), p.Sku, p.Spu)),
                  "https://cd.jd.com/description/channel?skuId=" + U8(p.Sku) + "&mainSkuId=" + U8(p.Sku) +
                      "&cdn=2&callback=showdesc");
    }
    EXPECT_EQ(sponsored, 4);
    // Four items have an empty shop element that names the shop by data-shopid.
    const std::pair<size_t, const char*> byShopId[] = {{6, "25184"}, {12, "62285"}, {18, "16284907"}, {24, "16068909"}};
    // These shop elements give an id but no name, so the name cell stays empty while the shop
    // address can still be built.
    for (const auto& [index, shop] : byShopId) {
        EXPECT_EQ(U8(page.products[index].ShopId), shop) << index;
        EXPECT_EQ(U8(page.products[index].ShopName), "") << index;
    }
}

TEST(ProductRows, ShopIdFromTheLinkOrDataShopid) {
    struct Case {
        const char* name;
        std::u16string shop;
        std::string id;
    } cases[] = {
        {"link", u"<div class=\"p-shop\"><span class=\"J_im_icon\"><a href=\"//mall.jd.com/index-900.html\" "
                 u"title=\"店\">店</a></span></div>", "900"},
        {"data-shopid", u"<div class=\"p-shop\" data-score=\"0\" data-shopid=\"25184\" >\n</div>", "25184"},
        {"the link before data-shopid", u"<div class=\"p-shop\" data-shopid=\"1\"><span class=\"J_im_icon\"><a "
                                        u"href=\"//mall.jd.com/index-900.html\">店</a></span></div>", "900"},
        {"neither", u"<div class=\"p-shop\" data-dongdong=\"\"></div>", ""},
        {"no shop element", u"", ""},
        {"data-shopid that is no id", u"<div class=\"p-shop\" data-shopid=\"1/../x\"></div>", ""},
    };
    const MarketplaceEndpoints e = MarketplaceEndpoints::Defaults();
    for (const Case& c : cases) {
        // Each case wraps its shop markup in an item whose sku and group are both 7. An empty
        // ShopId must give an empty address rather than one with no id in it.
        const ProductItem p = ReadOne(u"<li class=\"gl-item\" data-sku=\"7\" data-spu=\"7\">" + c.shop + u"</li>");
        EXPECT_EQ(U8(p.ShopId), c.id) << c.name;
        EXPECT_EQ(U8(ShopAddress(e, p.ShopId)), c.id.empty() ? "" : "https://mall.jd.com/index-" + c.id + ".html")
            << c.name;
    }
}

TEST(ProductRows, HandWrittenSearchPage) {
    const PageRows page = ReadPage(LoadPage("web/search-results-page.html"));
    ASSERT_EQ(page.products.size(), 3u);
    EXPECT_EQ(U8(page.products[0].Title), "好物 & 手机第二行");
    EXPECT_EQ(U8(page.products[0].Tags), "自营 ，放心购");
    // "done" is a loaded image's mark, not an address: the address is in src.
    EXPECT_EQ(U8(page.products[1].Image), "https://img11.360buyimg.com/n7/jfs/t1/c.jpg");
}

TEST(ProductRows, ImageAttributeChoice) {
    struct Case {
        const char* name;
        std::u16string img;
        std::string expected;
    } cases[] = {
        {"lazy address", u"<img data-lazy-img=\"//a/1.jpg\" src=\"//a/2.jpg\">", "https://a/1.jpg"},
        {"loaded image", u"<img data-lazy-img=\"done\" src=\"//a/2.jpg\">", "https://a/2.jpg"},
        {"failed image", u"<img data-lazy-img=\"done\" source-data-lazy-img=\"//a/3.jpg\">", "https://a/3.jpg"},
        {"placeholder src", u"<img src=\"data:image/gif;base64,R0l\" source-data-lazy-img=\"//a/3.jpg\">",
         "https://a/3.jpg"},
        {"absolute", u"<img src=\"https://a/4.jpg\">", "https://a/4.jpg"},
        {"none", u"<img data-lazy-img=\"done\">", ""},
    };
    // Lazy address first; a "done" mark falls back to src, then to source-data-lazy-img. A data:
    // src is passed over. Protocol-relative addresses gain "https:", absolute ones stay as they
    // are, and with none usable the image is empty.
    for (const Case& c : cases) {
        CenWuWangYeJieXiLei parser;
        EXPECT_EQ(U8(ProductImageOf(u"<li class=\"gl-item\" data-sku=\"1\">" + Text(c.img) + u"</li>", parser)),
                  c.expected)
            << c.name;
    }
}

TEST(ProductRows, ItemWithoutSkuMakesNoRow) {
    CenWuWangYeJieXiLei parser;
    ProductTextCleaner cleaner;
    ProductItem p;
    p.Sku = u"kept";
    // A rejected element leaves the output untouched, so the Sku set before the call is still
    // "kept" after it.
    EXPECT_FALSE(ReadProductItem(u"<li class=\"gl-item\"><div class=\"p-name\"><em>x</em></div></li>", parser, cleaner,
                                 MarketplaceEndpoints::Defaults(), p));
    EXPECT_EQ(U8(p.Sku), "kept");
    // The sku of the start tag only: an inner image's data-sku is another product's.
    EXPECT_EQ(U8(ProductSkuOf(u"<li class=\"gl-item\"><img data-sku=\"9\"></li>")), "");
}

TEST(ProductRows, OnlyDigitIdsAreProducts) {
    // Ids reach the product, description and review addresses: page text that
    // is not a plain number must never shape a request. skuOf is what the
    // joined review request takes.
    struct Case {
        const char* name;
        std::u16string sku, spu;
        bool product;
        std::string skuOf;
    } cases[] = {
        {"digits", u"100012043978", u"100012043978", true, "100012043978"},
        {"sponsored, empty group", u"10086901967625", u"", true, "10086901967625"},
        {"empty sku", u"", u"1", false, ""},
        {"a second id", u"1,2", u"", false, ""},
        {"another parameter", u"1&callback=x", u"", false, ""},
        {"a path", u"../1", u"", false, ""},
        {"blank inside", u"1 2", u"", false, ""},
        // The attribute reader trims a value: the id is "12".
        {"blank around", u" 12 ", u"", true, "12"},
        {"sign", u"-12", u"", false, ""},
        {"full-width digits", u"１２", u"", false, ""},
        {"letters", u"12a", u"", false, ""},
        {"group with a parameter", u"12", u"3&x=1", false, "12"},
        {"group with letters", u"12", u"abc", false, "12"},
    };
    // Each case builds an item with both ids and a name, so only the ids decide whether it is a
    // product.
    for (const Case& c : cases) {
        const Text item = u"<li class=\"gl-item\" data-sku=\"" + Text(c.sku) + u"\" data-spu=\"" + Text(c.spu) +
                          u"\"><div class=\"p-name\"><em>x</em></div></li>";
        CenWuWangYeJieXiLei parser;
        ProductTextCleaner cleaner;
        ProductItem p;
        EXPECT_EQ(ReadProductItem(item, parser, cleaner, MarketplaceEndpoints::Defaults(), p), c.product) << c.name;
        // ProductSkuOf looks at the sku alone, so a bad group id rejects the item but still yields
        // the sku; for " 12 " the trimmed "12" is taken.
        EXPECT_EQ(U8(ProductSkuOf(item)), c.skuOf) << c.name;
    }
}

TEST(ProductRows, PriceForms) {
    // The price is read from the strong's i, whether or not the i carries data-price and whatever
    // class the strong has.
    EXPECT_EQ(U8(ReadOne(u"<li data-sku=\"1\"><div class=\"p-price\"><strong><em>￥</em><i data-price=\"1\">59.90</i>"
                         u"</strong></div></li>")
                     .Price),
              "59.90");
    EXPECT_EQ(U8(ReadOne(u"<li data-sku=\"1\"><div class=\"p-price\"><strong class=\"J_1\"><em>￥</em><i>12.50</i>"
                         u"</strong></div></li>")
                     .Price),
              "12.50");
    // The old price beside the strong is not the price.
    EXPECT_EQ(U8(ReadOne(u"<li data-sku=\"1\"><div class=\"p-price\"><span><i>99</i></span><strong><i>88</i>"
                         u"</strong></div></li>")
                     .Price),
              "88");
}

TEST(ProductRows, TitleCleaning) {
    // The title loses the full-width space, the blanks around it and the line break with its
    // indent; &amp; is decoded once and the font tag is dropped but its text kept. Tags are
    // trimmed, have their inner markup dropped, and are joined with a full-width comma, while the
    // tag's "&amp;" stays as written.
    const ProductItem p = ReadOne(
        u"<li data-sku=\"1\"><div class=\"p-name p-name-type-2\"><a><em>\u3000 好物 &amp; <font>手机</font>\r\n"
        u"  第二行 \t</em></a></div><div class=\"p-icons\"><i> 自营</i><i>立减<font style=\"x\">13%</font></i>"
        u"<i>满&amp;减</i></div></li>");
    EXPECT_EQ(U8(p.Title), "好物 & 手机第二行");
    EXPECT_EQ(U8(p.Tags), "自营，立减13%，满&amp;减");
}

// Attribute values are text as a browser reads it: their character references
// are decoded once where they become cells or addresses ("&amp;amp;" is
// "&amp;"), as the title's text is by its cleaning.
TEST(ProductRows, AttributeValuesAreDecodedOnce) {
    const MarketplaceEndpoints e = MarketplaceEndpoints::Defaults();
    // Worked values: "&#49;23" decodes to "123" and "4&#x35;6" to "456", so both ids are plain
    // digits after decoding. "9&#48;0" in the shop link gives 900, and the title "A &amp;amp; B"
    // gives "A &amp; B".
    const ProductItem p = ReadOne(
        u"<li class=\"gl-item\" data-sku=\"&#49;23\" data-spu=\"4&#x35;6\"><div class=\"p-img\"><img "
        u"data-lazy-img=\"//img.test/x.jpg?a=1&amp;b=2&amp;amp;c=3\"></div><div class=\"p-name\"><em>A &amp;amp; "
        u"B</em></div><div class=\"p-shop\"><span class=\"J_im_icon\"><a href=\"//mall.jd.com/index-9&#48;0.html\" "
        u"title=\"H&amp;M &lt;旗舰店&gt; &amp;amp;\">H&amp;M</a></span></div></li>");
    EXPECT_EQ(U8(p.Sku), "123");
    EXPECT_EQ(U8(p.Spu), "456");
    EXPECT_EQ(U8(p.Title), "A &amp; B");
    EXPECT_EQ(U8(p.ShopId), "900");
    const TextArray cells = ProductBaseCells(p, u"5", u"kw", 1, e);
    // The name cell carries the title attribute's text, the only place "<旗舰店>" appears. It is
    // decoded once: "&amp;amp;" becomes "&amp;". The image address likewise keeps "&amp;c=3" from
    // "&amp;amp;c=3".
    EXPECT_EQ(U8(cells[ProductColumn::ShopName]), "H&M <旗舰店> &amp;");
    EXPECT_EQ(U8(cells[ProductColumn::Image]), "https://img.test/x.jpg?a=1&b=2&amp;c=3");
    EXPECT_EQ(U8(cells[ProductColumn::Address]), "https://item.jd.com/123.html");
    EXPECT_EQ(U8(cells[ProductColumn::ShopAddress]), "https://mall.jd.com/index-900.html");
    EXPECT_EQ(U8(ProductSkuOf(u"<li data-sku=\"&#49;23\">")), "123");
    // A reference that makes an id something else than digits leaves no product.
    EXPECT_EQ(U8(ProductSkuOf(u"<li data-sku=\"1&amp;callback=x\">")), "");
    // The image attribute is chosen by what it says once decoded.
    CenWuWangYeJieXiLei parser;
    // "&#100;one" decodes to "done", the loaded-image mark, so src is used, and "&#47;/a/2.jpg"
    // decodes to the protocol-relative "//a/2.jpg".
    EXPECT_EQ(U8(ProductImageOf(u"<li data-sku=\"1\"><img data-lazy-img=\"&#100;one\" src=\"&#47;/a/2.jpg\"></li>",
                                parser)),
              "https://a/2.jpg");
}

TEST(ProductRows, ShopAddressOnlyForAShopId) {
    const MarketplaceEndpoints e = MarketplaceEndpoints::Defaults();
    EXPECT_EQ(U8(ShopAddress(e, u"623560")), "https://mall.jd.com/index-623560.html");
    // An item without a shop link gets no dead "index-.html" address.
    EXPECT_EQ(U8(ShopAddress(e, Text())), "");
}

TEST(ProductRows, SalesCell) {
    struct Case {
        const char16_t* count;
        const char16_t* price;
        const char* expected;
    } cases[] = {
        {u"20000", u"59.90", "1198000"}, {u"3", u"0.5", "2"},        {u"", u"59.90", "0"},
        {u"100", u"面议", "0"},           {u"1", u"0.0000001", "0"},   {u"1", u"-2.5", "-3"},
        {u"400000000", u"99999999", "3.99999996E+16"},
    };
    // Sales are count × price, rounded to a whole number: 3 × 0.5 = 1.5 gives "2" and 1 × -2.5
    // gives "-3", so halves go away from zero. An empty count or a price that is not a number
    // gives "0". 400000000 × 99999999 = 39999999600000000, which is written in exponent form as
    // 3.99999996E+16.
    for (const Case& c : cases) EXPECT_EQ(U8(SalesCellText(c.count, c.price)), c.expected) << U8(Text(c.count));
}

TEST(ProductRows, ReviewCountsMatchBySkuId) {
    // The requested skus, in the order the counts must come back.
    const TextArray skus = [] {
        TextArray a;
        a.Add(u"11");
        a.Add(u"22");
        a.Add(u"33");
        return a;
    }();
    // read: the reply was a review summary at all (the end message counts the
    // rows of a page whose summary was not).
    struct Case {
        const char* name;
        std::u16string reply;
        std::vector<std::string> expected;
        bool read;
    } cases[] = {
        {"reordered", u"jQuery1({\"CommentsCount\":[{\"SkuId\":33,\"CommentCountStr\":\"3万+\"},{\"SkuId\":11,"
                      u"\"CommentCountStr\":\"856+\"},{\"SkuId\":22,\"CommentCountStr\":\"1.5万+\"}]});",
         {"856", "15000", "30000"}, true},
        {"by position without ids", u"jQuery1({\"CommentsCount\":[{\"CommentCountStr\":\"1万+\"},"
                                    u"{\"CommentCountStr\":\"2\"}]});",
         {"10000", "2", ""}, true},
        {"one missing", u"jQuery1({\"CommentsCount\":[{\"SkuId\":22,\"CommentCountStr\":\"5\"},{\"SkuId\":11,"
                        u"\"CommentCountStr\":\"7\"}]});",
         {"7", "5", ""}, true},
        {"an empty list", u"jQuery1({\"CommentsCount\":[]});", {"", "", ""}, true},
        {"failed request", u"", {"", "", ""}, false},
        {"an error page", u"<html><body><h1>502 Bad Gateway</h1></body></html>", {"", "", ""}, false},
        {"another object", u"jQuery1({\"error\":\"busy\"});", {"", "", ""}, false},
        {"too deep", u"jQuery1({\"CommentsCount\":" + std::u16string(600, u'[') + u"]});", {"", "", ""}, false},
    };
    for (const Case& c : cases) {
        // The flag starts as the opposite of the expected value, so the check proves that the
        // reader wrote it.
        bool read = !c.read;
        // Entries with a SkuId are matched to the requested skus whatever their order, and entries
        // without one go by position. "3万+" gives 30000, "1.5万+" gives 15000 and "856+" gives 856.
        // A sku with no entry gets an empty count, as do all of them when the reply is not a
        // summary or is nested 600 levels deep.
        const TextArray counts = ReadReviewCounts(Text(c.reply), skus, &read);
        EXPECT_EQ(read, c.read) << c.name;
        // One count per requested sku comes back even from a reply that was not read.
        ASSERT_EQ(counts.Count(), 3) << c.name;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(U8(counts[i]), c.expected[static_cast<size_t>(i)]) << c.name << i;
    }
}

TEST(ProductRows, CapturedReviewReply) {
    TextArray skus;
    skus.Add(u"100000499657");
    const TextArray counts = ReadReviewCounts(LoadPage("marketplace-real/reviews-2.js"), skus);
    // Only this sku is requested, and it gets its count from the captured reply.
    EXPECT_EQ(U8(counts[0]), "4000000");
}

TEST(ProductRows, ParameterLists) {
    CenWuWangYeJieXiLei parser;
    ProductTextCleaner cleaner;
    // Each li becomes name:value, with the full-width colon turned into ":" and the hearts element
    // dropped, and the pairs are joined with "; ". A page without a parameter block gives the
    // empty text.
    EXPECT_EQ(U8(ReadParameterList(u"<div class=\"p-parameter\"><ul><li title='A'>品牌：A<b>&hearts;</b></li>"
                                   u"<li>产地：B</li></ul></div>",
                                   parser, cleaner)),
              "品牌:A; 产地:B");
    const std::string real = U8(ReadParameterList(LoadPage("marketplace-real/item-1.html"), parser, cleaner));
    EXPECT_NE(real.find("分辨率:1280×720（HD）"), std::string::npos) << real;
    EXPECT_NE(real.find("; 商品名称:华为畅享6; "), std::string::npos) << real;
    EXPECT_EQ(real.find("关注"), std::string::npos) << real;
    EXPECT_EQ(real.find("<"), std::string::npos) << real;
    const std::string newer = U8(ReadParameterList(LoadPage("marketplace-real/item-2024.html"), parser, cleaner));
    EXPECT_NE(newer.find("商品名称:"), std::string::npos) << newer;
    EXPECT_EQ(U8(ReadParameterList(u"<p>no list</p>", parser, cleaner)), "");
}

TEST(ProductRows, Descriptions) {
    EXPECT_EQ(U8(DescriptionAddress(MarketplaceEndpoints::Defaults(), u"1", u"2")),
              "https://cd.jd.com/description/channel?skuId=1&mainSkuId=2&cdn=2&callback=showdesc");
    // The description's escaped quotes become single quotes, its "\n" escapes are removed, and the
    // protocol-relative background address gains "https:".
    EXPECT_EQ(U8(ReadDescription(u"showdesc({\"date\":1,\"content\":\"<div class=\\\"a\\\">x\\n<p "
                                 u"style=\\\"background:url(//h/b.jpg)\\\"></p></div>\"})")),
              "<div class='a'>x<p style='background:url(https://h/b.jpg)'></p></div>");
    const std::string real = U8(ReadDescription(LoadPage("marketplace-real/desc-1.js")));
    // The captured reply starts with the description's first div and is left with no double quote
    // and no "\n" escape. Its lazy-load address stays protocol-relative.
    EXPECT_EQ(real.rfind("<div style='text-align: center;'>", 0), 0u) << real.substr(0, 80);
    EXPECT_EQ(real.find('"'), std::string::npos);
    EXPECT_EQ(real.find("\\n"), std::string::npos);
    EXPECT_NE(real.find("data-lazyload='//img11.360buyimg.com"), std::string::npos);
}

// Whether a product page or a description reply was read at all: an empty
// list or description was, a reply that is neither was not.
TEST(ProductRows, ParameterAndDescriptionRepliesReadOrNot) {
    CenWuWangYeJieXiLei parser;
    ProductTextCleaner cleaner;
    const struct {
        const char* name;
        std::u16string reply;
        bool parameters;
        bool description;
    } cases[] = {
        {"nothing came", u"", false, false},
        {"an error page", u"<html><body><h1>502 Bad Gateway</h1></body></html>", false, false},
        {"a redirect to the verification", u"{\"url\":\"/verify\"}", false, false},
        {"an empty parameter block", u"<div class=\"p-parameter\"></div>", true, false},
        {"an empty description", u"showdesc({\"date\":1,\"content\":\"\"})", false, true},
    };
    for (const auto& c : cases) {
        // Both flags start opposite to their expected values, so each check proves that the reader
        // set the flag. An empty parameter block or an empty description counts as read, though
        // both give the empty text.
        bool parameters = !c.parameters, description = !c.description;
        EXPECT_EQ(U8(ReadParameterList(Text(c.reply), parser, cleaner, &parameters)), "") << c.name;
        EXPECT_EQ(U8(ReadDescription(Text(c.reply), &description)), "") << c.name;
        EXPECT_EQ(parameters, c.parameters) << c.name;
        EXPECT_EQ(description, c.description) << c.name;
    }
    // The flag is reset to false before each captured reply, so true can only come from the
    // reader.
    bool read = false;
    ReadParameterList(LoadPage("marketplace-real/item-2024.html"), parser, cleaner, &read);
    EXPECT_TRUE(read);
    read = false;
    ReadDescription(LoadPage("marketplace-real/desc-1.js"), &read);
    EXPECT_TRUE(read);
}

TEST(ProductRows, ReviewAddress) {
    // The ids go in as given, the callback is "jQuery" followed by the first number, and "_"
    // carries the second number unchanged.
    EXPECT_EQ(U8(ReviewAddress(MarketplaceEndpoints::Defaults(), u"1,2", 7000000, 1700000000123)),
              "https://club.jd.com/comment/productCommentSummaries.action?referenceIds=1,2&callback=jQuery7000000&_="
              "1700000000123");
}
