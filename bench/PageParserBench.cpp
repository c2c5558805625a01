// Parsing of a whole search results page with the calls the keyword collector
// makes: the page count, the product list, and every product's fields.
#include "foundation/text/TextFunctions.h"
#include "web/CenWuWangYeJieXiLei.h"
#include "web/TagAttributes.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds one product's markup from n: sku is 100000 + n and spu is 200000 + n, so n = 5 gives
// 100005 and 200005. Each variant adds one nested colour entry.
std::string Item(int n, int variants) {
    const std::string sku = std::to_string(100000 + n);
    std::string s;
    s += "<li data-sku=\"" + sku + "\" data-spu=\"" + std::to_string(200000 + n) + "\" ware-type=\"10\" class=\"gl-item\">\n";
    s += "<div class=\"gl-i-wrap\">\n<div class=\"p-img\">\n<a target=\"_blank\" title=\"商品推荐\" href=\"//item.jd.com/" + sku +
         ".html\" onclick=\"searchlog(1,'" + sku + "',0,2,'','flagsClk=1')\">\n";
    s += "<img width=\"220\" height=\"220\" data-img=\"1\" data-lazy-img=\"//img10.360buyimg.com/n7/jfs/t1/" + sku + ".jpg\" />\n</a>\n";
    s += "<div data-lease=\"\" data-catid=\"655\" data-venid=\"1000001\" data-presale=\"\"></div>\n</div>\n";
    s += "<div class=\"p-scroll\"><span class=\"ps-prev\">&lt;</span><span class=\"ps-next\">&gt;</span>\n<div class=\"ps-wrap\"><ul class=\"ps-main\">\n";
    // Each variant is its own inner li with class ps-item, and its img has a data-sku of the sku
    // followed by v. The product element therefore holds inner tags with the same attribute names
    // as its start tag.
    for (int v = 0; v < variants; ++v) {
        s += "<li class=\"ps-item\"><a href=\"javascript:;\" title=\"颜色" + std::to_string(v) +
             " 规格组合款式\"><img data-presale=\"\" data-sku=\"" + sku + std::to_string(v) +
             "\" data-img=\"1\" width=\"25\" height=\"25\" data-lazy-img=\"//img13.360buyimg.com/n9/jfs/t1/12171/5/8950/259186/5c77c226E0ca956a8/" +
             std::to_string(v) + ".jpg\" class=\"err-product\" /></a></li>\n";
    }
    s += "</ul></div></div>\n";
    // The price sits in an i tag whose data-price holds the sku. ParsePage finds it inside the
    // p-price div.
    s += "<div class=\"p-price\"><strong class=\"J_" + sku + "\" data-done=\"1\"><em>￥</em><i data-price=\"" + sku + "\">59.90</i></strong></div>\n";
    s += "<div class=\"p-name p-name-type-2\"><a target=\"_blank\" title=\"\" href=\"//item.jd.com/" + sku +
         ".html\"><em>好物推荐 <font class=\"skcolor_ljg\">手机</font> 大屏长续航全网通</em><i class=\"promo-words\">限时优惠</i></a></div>\n";
    s += "<div class=\"p-commit\"><strong><a id=\"J_comment_" + sku + "\" href=\"//item.jd.com/" + sku + ".html#comment\">2万+</a>条评价</strong></div>\n";
    // The shop number cycles through seven values, 1000 + n % 7, so n = 9 gives index-1002.
    // ParsePage reads that number back from between "index-" and the following dot.
    s += "<div class=\"p-shop\" data-selfware=\"1\"><span class=\"J_im_icon\"><a target=\"_blank\" class=\"curr-shop\" href=\"//mall.jd.com/index-" +
         std::to_string(1000 + n % 7) + ".html\" title=\"好物店铺" + std::to_string(n % 7) + "\">好物店铺</a></span></div>\n";
    s += "<div class=\"p-icons\" id=\"J_pro_" + sku + "\"><i class=\"goods-icons J-picon-tips\" data-tips=\"京东自营\">自营</i><i class=\"goods-icons4\">放心购</i></div>\n";
    s += "</div>\n</li>\n";
    return s;
}

// About targetBytes of UTF-8: a header with scripts and navigation, the pager,
// 60 products (their colour variants fill most of the page) and a footer.
Text MakePage(size_t targetBytes) {
    // The product count must stay equal to the 60 that BM_ParseResultsPage checks after its first
    // parse.
    const int kItems = 60;
    std::string head = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>手机 - 商品搜索</title>\n";
    std::string nav;
    // Navigation entries are added whole until the block reaches a tenth of the target, so it can
    // overshoot by up to one entry. The block is placed twice, in the header and again in the
    // footer.
    for (int i = 0; nav.size() < targetBytes / 10; ++i)
        nav += "<div class=\"nav-item\"><a href=\"//list.jd.com/list.html?cat=" + std::to_string(i) +
               "\" class=\"s-link\">分类" + std::to_string(i) + "</a><span class=\"sep\">|</span></div>\n";
    std::string pager =
        "<div id=\"J_topPage\" class=\"f-pager\"><span class=\"fp-text\"><b>1</b><em>/</em><i>100</i></span></div>\n";
    // The base size of an item is measured with no variants. Since variants only add the loop's
    // text, the difference from a one-variant item is the size of one variant.
    const size_t perItem = Item(0, 0).size();
    const size_t perVariant = Item(0, 1).size() - perItem;
    // The std::min keeps the unsigned subtraction from wrapping when the fixed parts (head, both
    // copies of nav, pager) exceed the target. The budget is then 0.
    const size_t listBudget = targetBytes - std::min(targetBytes, head.size() + nav.size() * 2 + pager.size());
    // Each item's share of the budget, less its base size, is divided by the variant size,
    // rounding down. For example, a share of 3000 with a base of 1800 and a variant of 400 gives
    // (3000 - 1800) / 400 = 3. When the share is not above the base, no item gets variants.
    int variants = static_cast<int>(listBudget / kItems > perItem ? (listBudget / kItems - perItem) / perVariant : 0);
    std::string page = head + "<script>var cfg = {a: 1};</script></head><body>\n" + nav + pager;
    page += "<div id=\"J_goodsList\"><ul class=\"gl-warp clearfix\" data-tpl=\"1\">\n";
    for (int i = 0; i < kItems; ++i) page += Item(i, variants);
    page += "</ul></div>\n" + nav + "</body></html>\n";
    // The size target counts UTF-8 bytes, while the benchmark later reports the page's length in
    // Text units.
    return Text::FromUtf8(page);
}

// Two parser objects are used so that the product matches held in list stay readable through
// MatchCount and GetFound. Meanwhile every per-product Find goes through items and replaces only
// items' matches.
void ParsePage(const Text& page, CenWuWangYeJieXiLei& list, CenWuWangYeJieXiLei& items) {
    int position = 0;
    Text pager = list.Find(page, u"div,id=J_topPage", 0, 0, false, false);
    benchmark::DoNotOptimize(TextBetween(pager, u"<i>", u"</i>", position, true));
    // The product list is narrowed to the gl-warp ul first, so the li search runs only over the
    // list's text. Its matches are then read through MatchCount and GetFound.
    Text ul = list.Find(page, u"ul,class=gl-warp", 3, 0, false, false);
    list.Find(ul, u"li,class=gl-item", 0, -1, false, false);
    for (int i = 0; i < list.MatchCount(); ++i) {
        const Text e = list.GetFound(i);
        // Only the element's start tag, up to and including the first '>', is kept. Attribute
        // lookups then see the product li's own data-sku and not those of the nested variant
        // images.
        const Text startTag = e.Left(e.FindChar(u'>') + 1);
        benchmark::DoNotOptimize(GetTagAttribute(startTag, u"data-sku"));
        benchmark::DoNotOptimize(GetTagAttribute(startTag, u"data-spu"));
        // The inner Find runs on the p-price div that the outer Find returned, narrowing the
        // search in two steps.
        benchmark::DoNotOptimize(
            items.Find(items.Find(e, u"div,class=p-price", 0, 0, false, false), u"i,data-price", 0, 0, true, false));
        benchmark::DoNotOptimize(
            items.Find(items.Find(e, u"div,class=p-name", 3, 0, false, false), u"em", 0, 0, false, false));
        // This takes the first img of the product, which comes before the variant images in the
        // markup.
        benchmark::DoNotOptimize(GetTagAttribute(items.Find(e, u"img", 0, 0, false, false), u"data-lazy-img"));
        Text shop = items.Find(e, u"span,class=J_im_icon", 0, 0, false, false);
        int at = 0;
        // A fresh at of 0 makes each product's search begin at the start of its shop span.
        benchmark::DoNotOptimize(TextBetween(shop, u"jd.com/index-", u".", at, true));
        benchmark::DoNotOptimize(GetTagAttribute(shop, u"title"));
        // All icon i tags inside the p-icons div are found. Each one is then fetched through
        // GetFound.
        items.Find(items.Find(e, u"div,class=p-icons", 0, 0, false, false), u"i", 0, -1, true, false);
        for (int k = 0; k < items.MatchCount(); ++k) benchmark::DoNotOptimize(items.GetFound(k));
    }
}

void BM_ParseResultsPage(benchmark::State& state) {
    // The benchmark argument is the page size in KB of UTF-8.
    const Text page = MakePage(static_cast<size_t>(state.range(0)) * 1024);
    CenWuWangYeJieXiLei list;
    CenWuWangYeJieXiLei items;
    // One untimed parse checks that the generator produced exactly 60 product elements before any
    // timing.
    ParsePage(page, list, items);
    if (list.MatchCount() != 60) state.SkipWithError("the generated page does not hold 60 products");
    for (auto _ : state) ParsePage(page, list, items);
    // Text lengths are counted in UTF-16 units, two bytes each, so the byte rate is iterations ×
    // length × 2.
    state.SetBytesProcessed(int64_t(state.iterations()) * page.Length() * 2);
    state.counters["page_chars"] = page.Length();
}

}  // namespace

// The page sizes are 100 KB, 500 KB and 2 MB of UTF-8.
BENCHMARK(BM_ParseResultsPage)->Arg(100)->Arg(500)->Arg(2048)->Unit(benchmark::kMillisecond);
