// The parser on whole pages, with the calls the keyword collector makes: the
// page count, the product list, every product's fields, and the parameter list
// of a product page.
#include "web/CenWuWangYeJieXiLei.h"

#include "foundation/text/TextFunctions.h"
#include "tests/support/common/TestSupport.h"
#include "web/TagAttributes.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the fixture's bytes, records a non-fatal failure naming the path when nothing was read,
// and decodes them from UTF-8 so the parser gets the same Text type it gets in use.
Text LoadPage(const std::string& path) {
    std::string bytes = ReadWholeFile(path);
    EXPECT_FALSE(bytes.empty()) << path;
    return Text::FromUtf8(bytes);
}

// Every field is kept as UTF-8 std::string so a failed EXPECT_EQ prints readable text, and a field
// the page lacks stays the empty string.
struct Product {
    std::string sku, spu, price, title, image, shopId, shopName, icons;
};

// pageLimit stays 0 when the pager or its count is missing, and products keeps page order.
struct SearchPage {
    int pageLimit = 0;
    std::vector<Product> products;
};

std::string U8(const Text& t) { return t.ToUtf8(); }

// Cuts an element down to its own start tag, through the first '>', so an attribute lookup cannot
// pick up the same attribute from a nested child element.
Text StartTagOf(const Text& element) { return element.Left(element.FindChar(u'>') + 1); }

// Uses two parser objects: `list` keeps the item matches that the loop reads back by index, while
// `items` runs every per-item search, so those searches never run on the object whose matches are
// being walked.
SearchPage ReadSearchPage(const Text& page) {
    SearchPage out;
    CenWuWangYeJieXiLei list;
    CenWuWangYeJieXiLei items;

    int position = 0;
    Text pager = list.Find(page, u"div,id=J_topPage", 0, 0, false, false);
    Text count = TextBetween(pager, u"<i>", u"</i>", position, true);
    // The count between <i> and </i> is doubled: the hand-written page expects 6, so its pager
    // holds 3, and the real page expects 2 from 1. Text that is not a number makes std::stoi
    // throw, which fails the test.
    out.pageLimit = count.IsEmpty() ? 0 : 2 * std::stoi(count.ToUtf8());

    Text ul = list.Find(page, u"ul,class=gl-warp", 3, 0, false, false);
    // An empty first match means there are no items, so n is 0 and MatchCount is not trusted;
    // otherwise each item is read back through GetFound.
    int n = list.Find(ul, u"li,class=gl-item", 0, -1, false, false).IsEmpty() ? 0 : list.MatchCount();
    for (int i = 0; i < n; ++i) {
        const Text e = list.GetFound(i);
        Product p;
        p.sku = U8(GetTagAttribute(StartTagOf(e), u"data-sku"));
        p.spu = U8(GetTagAttribute(StartTagOf(e), u"data-spu"));
        // The price is searched only inside the p-price div, and the inner Find's result becomes
        // the outer Find's input.
        p.price = U8(items.Find(items.Find(e, u"div,class=p-price", 0, 0, false, false), u"i,data-price", 0, 0, true,
                                false));
        // The title is kept as raw markup: the expected values still hold the em tags, nested font
        // tags and undecoded entities.
        p.title = U8(items.Find(items.Find(e, u"div,class=p-name", 3, 0, false, false), u"em", 0, 0, false, false));
        p.image = U8(GetTagAttribute(items.Find(e, u"img", 0, 0, false, false), u"data-lazy-img"));
        Text shop = items.Find(e, u"span,class=J_im_icon", 0, 0, false, false);
        // `at` is reset for each item, so every shop search starts at the beginning of that item's
        // shop span.
        int at = 0;
        p.shopId = U8(TextBetween(shop, u"jd.com/index-", u".", at, true));
        p.shopName = U8(GetTagAttribute(shop, u"title"));
        // The icon texts are joined with a full-width comma, and no separator goes before the
        // first one.
        Text icons = items.Find(e, u"div,class=p-icons", 0, 0, false, false);
        items.Find(icons, u"i", 0, -1, true, false);
        Text joined;
        for (int k = 0; k < items.MatchCount(); ++k) {
            if (!joined.IsEmpty()) joined += u"，";
            joined += items.GetFound(k);
        }
        // Only the ends are trimmed: the first expected row, "自营 ，放心购", keeps the space between an
        // icon and the separator.
        TrimBlanks(joined);
        p.icons = U8(joined);
        out.products.push_back(p);
    }
    return out;
}

// Returns each li of the p-parameter block as raw markup, tags included, in page order. Without a
// block the list is empty.
std::vector<std::string> ParameterItems(const Text& page) {
    CenWuWangYeJieXiLei parser;
    Text block = parser.Find(page, u"div,class=p-parameter", 0, 0, false, false);
    parser.Find(block, u"li", 0, -1, false, false);
    std::vector<std::string> out;
    for (int i = 0; i < parser.MatchCount(); ++i) out.push_back(U8(parser.GetFound(i)));
    return out;
}

// Each check streams the index, so a failure names the product that differs.
void ExpectProduct(const Product& actual, const Product& expected, size_t i) {
    EXPECT_EQ(actual.sku, expected.sku) << i;
    EXPECT_EQ(actual.spu, expected.spu) << i;
    EXPECT_EQ(actual.price, expected.price) << i;
    EXPECT_EQ(actual.title, expected.title) << i;
    EXPECT_EQ(actual.image, expected.image) << i;
    EXPECT_EQ(actual.shopId, expected.shopId) << i;
    EXPECT_EQ(actual.shopName, expected.shopName) << i;
    EXPECT_EQ(actual.icons, expected.icons) << i;
}

}  // namespace

TEST(PageParserFixtures, HandWrittenSearchResultsPage) {
    const SearchPage page = ReadSearchPage(LoadPage(TestDataPath("web/search-results-page.html")));
    EXPECT_EQ(page.pageLimit, 6);
    const Product expected[] = {
        // The price is not the "p-price-old" block before it.
        {"100001", "200001", "59.90", "<em>好物 &amp; <font class=\"skcolor_ljg\">手机</font>\n第二行</em>",
         "//img10.360buyimg.com/n7/jfs/t1/a.jpg", "1000001", "好物自营旗舰店", "自营 ，放心购"},
        // An advertisement: no group id, no shop, no icons, the image already loaded.
        {"100002", "", "1299.00", "<em>广告商品</em>", "done", "", "", ""},
        // Tag and attribute names in capitals.
        {"100003", "200003", "129.00", "<EM>大写标签</EM>", "//img12.360buyimg.com/n7/jfs/t1/D.jpg", "1000003", "大写店",
         "满减"},
    };
    // "gl-item-ad" is not an item; the nested ps-item lists are not either.
    ASSERT_EQ(page.products.size(), std::size(expected));
    // The ASSERT above stops the test before this loop could index past the parsed products.
    for (size_t i = 0; i < std::size(expected); ++i) ExpectProduct(page.products[i], expected[i], i);
}

TEST(PageParserFixtures, RealSearchResultsPage) {
    const SearchPage page = ReadSearchPage(LoadPage(TestDataPath("marketplace-real/search-1.html")));
    EXPECT_EQ(page.pageLimit, 2);
    struct Expected {
        const char* sku;
        const char* spu;
        const char* shopId;
        const char* shopName;
        const char* icons;
    };
    const Expected expected[] = {
        {"15611327638", "10656450314", "623560", "纯禾雅专护肤品营店", ""},
        {"1546189650", "1247726356", "35012", "禾一化妆品专营店", "3免1"},
        {"11043773273", "10180341543", "623560", "纯禾雅专护肤品营店", ""},
        {"31825846429", "11912922781", "839361", "桦怡居家具专营店", "满48-5"},
        {"42380884072", "12718727088", "917957", "彭大叔服饰专营店", ""},
    };
    ASSERT_EQ(page.products.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Product& p = page.products[i];
        EXPECT_EQ(p.sku, expected[i].sku) << i;
        EXPECT_EQ(p.spu, expected[i].spu) << i;
        EXPECT_EQ(p.shopId, expected[i].shopId) << i;
        EXPECT_EQ(p.shopName, expected[i].shopName) << i;
        EXPECT_EQ(p.icons, expected[i].icons) << i;
        // This older markup has no data-price and no data-lazy-img on the first image.
        EXPECT_EQ(p.price, "") << i;
        EXPECT_EQ(p.image, "") << i;
        // rfind with position 0 only matches at the start, so this checks that the title begins
        // with the em tag.
        EXPECT_EQ(p.title.rfind("<em>", 0), 0u) << i;
    }
    // 13 bytes are the 4 of "<em>" plus 3 Chinese characters of 3 UTF-8 bytes each.
    EXPECT_EQ(page.products[0].title.substr(0, 13), "<em>依泊姿");
}

TEST(PageParserFixtures, RealProductPageParameters) {
    const std::vector<std::string> items = ParameterItems(LoadPage(TestDataPath("marketplace-real/item-1.html")));
    ASSERT_EQ(items.size(), 16u);
    EXPECT_EQ(items[0].rfind("<li class='fore0'>", 0), 0u);
    EXPECT_NE(items[0].find("分辨率：1280×720（HD）"), std::string::npos);
    EXPECT_NE(items[1].find("前置摄像头：500万像素"), std::string::npos);
    EXPECT_EQ(items[3].rfind("<li title='华为（HUAWEI）'>品牌：", 0), 0u);
    // Commented-out markup inside an li stays in the item: nothing strips it.
    EXPECT_NE(items[3].find("<b>&hearts;</b>关注 -->"), std::string::npos);
    EXPECT_EQ(items[4], "<li title='华为畅享6'>商品名称：华为畅享6</li>");
    EXPECT_EQ(items[15], "<li title='金色系'>机身颜色：金色系</li>");
    // Every item ends with its own closing tag, so no li runs on into the next one.
    for (const std::string& item : items) EXPECT_EQ(item.substr(item.size() - 5), "</li>");
}
