// Search and list addresses from keyword lines and the panel's options.
#include "app/SearchAddress.h"

#include "app/MarketplaceEndpoints.h"

#include <gtest/gtest.h>

namespace {

// Builds with the default endpoints and hands back UTF-8, so each expectation below is a plain
// string compare; options default to none set and list to the search page.
std::string Build(const std::u16string& line, int page, const SearchOptions& options = {}, bool list = false) {
    return BuildSearchAddress(MarketplaceEndpoints::Defaults(), options, Text(line), page, list).ToUtf8();
}

// Every expected address starts with this prefix; the cases add only the query that follows the
// keyword.
const std::string kPage = "https://search.jd.com/Search?keyword=";

}  // namespace

// A line splits on commas into the keyword, cid2, cid3 and max price, each trimmed of blanks.
// Empty fields add nothing, and a fifth field is dropped. The keyword goes, escaped, into both
// keyword and wq. Page n above 1 adds page=n&s=30(n-1)+1; page 3 gives 30·2+1 = 61. Pages 0 and 1
// add nothing.
TEST(SearchAddress, KeywordLines) {
    struct Case {
        const char* name;
        std::u16string line;
        int page;
        std::string expected;
    } cases[] = {
        {"cid3 only", u"连衣裙,,9719", 1,
         kPage + "%E8%BF%9E%E8%A1%A3%E8%A3%99&enc=utf-8&wq=%E8%BF%9E%E8%A1%A3%E8%A3%99&cid3=9719"},
        {"cid2 only", u"连衣裙,1343", 1,
         kPage + "%E8%BF%9E%E8%A1%A3%E8%A3%99&enc=utf-8&wq=%E8%BF%9E%E8%A1%A3%E8%A3%99&cid2=1343"},
        {"blanks around fields", u" 连衣裙 ,\t1343 ", 1,
         kPage + "%E8%BF%9E%E8%A1%A3%E8%A3%99&enc=utf-8&wq=%E8%BF%9E%E8%A1%A3%E8%A3%99&cid2=1343"},
        {"fifth field ignored", u"a,1,2,98,77", 1, kPage + "a&enc=utf-8&wq=a&cid2=1&cid3=2&ev=exprice_-98%5E"},
        {"empty line", u"", 1, kPage + "&enc=utf-8&wq="},
        {"escapes", u"a b+c/d", 1, kPage + "a%20b%2Bc/d&enc=utf-8&wq=a%20b%2Bc/d"},
        // "#" would end the address's query, so it is escaped too.
        {"hash escaped", u"c#", 1, kPage + "c%23&enc=utf-8&wq=c%23"},
        {"chinese", u"女装", 1, kPage + "%E5%A5%B3%E8%A3%85&enc=utf-8&wq=%E5%A5%B3%E8%A3%85"},
        {"full-width blank kept", u"\u3000", 1, kPage + "%E3%80%80&enc=utf-8&wq=%E3%80%80"},
        {"page 2", u"a", 2, kPage + "a&enc=utf-8&wq=a&page=2&s=31"},
        {"page 3", u"a", 3, kPage + "a&enc=utf-8&wq=a&page=3&s=61"},
        {"page 0", u"a", 0, kPage + "a&enc=utf-8&wq=a"},
        {"max price of the line", u"a,,,98", 1, kPage + "a&enc=utf-8&wq=a&ev=exprice_-98%5E"},
    };
    for (const Case& c : cases) EXPECT_EQ(Build(c.line, c.page), c.expected) << c.name;
}

// The options' prices make exprice_start-end%5E. The line's fourth field takes the end's place, so
// 50 becomes 98. An empty start leaves the dash with nothing before it.
TEST(SearchAddress, PriceRange) {
    SearchOptions o;
    o.StartPrice = u"10";
    o.EndPrice = u"50";
    EXPECT_EQ(Build(u"a", 1, o), kPage + "a&enc=utf-8&wq=a&ev=exprice_10-50%5E");
    EXPECT_EQ(Build(u"a,,,98", 1, o), kPage + "a&enc=utf-8&wq=a&ev=exprice_10-98%5E");
    o.StartPrice = Text();
    EXPECT_EQ(Build(u"a", 1, o), kPage + "a&enc=utf-8&wq=a&ev=exprice_-50%5E");
}

TEST(SearchAddress, SortAndFilters) {
    const char* sorts[] = {"", "&psort=3", "&psort=4", "&psort=5", "&psort=2", "&psort=1"};
    // Indexes 0 to 5 map through the table, and index 0 adds nothing; -1 and 6 fall outside it and
    // add nothing either.
    for (int i = -1; i <= 6; ++i) {
        SearchOptions o;
        o.SortIndex = i;
        const std::string piece = i >= 0 && i < 6 ? sorts[i] : "";
        EXPECT_EQ(Build(u"a", 1, o), kPage + "a&enc=utf-8&wq=a" + piece) << i;
    }
    SearchOptions all;
    all.PlusOnly = all.GlobalDelivery = all.JdInternational = all.InStock = all.NewProducts = all.CashOnDelivery =
        all.JdLogistics = true;
    all.SortIndex = 3;
    // With every flag set, the pieces follow psort in this one fixed order.
    EXPECT_EQ(Build(u"a", 1, all),
              kPage + "a&enc=utf-8&wq=a&psort=5&shop=1&cod=1&zx=2&stock=1&gp=1&gps=1&plus=1");
}

// The list address keeps the page address's whole query and changes only the path before the
// question mark.
TEST(SearchAddress, ListAddressDiffersOnlyInPath) {
    SearchOptions o;
    o.SortIndex = 2;
    o.InStock = true;
    std::string page = Build(u"连衣裙,1,2,3", 4, o, false);
    std::string list = Build(u"连衣裙,1,2,3", 4, o, true);
    // rfind from position 0 tests that the list address starts with the list path.
    ASSERT_EQ(list.rfind("https://search.jd.com/s_new.php?", 0), 0u);
    EXPECT_EQ(list.substr(std::string("https://search.jd.com/s_new.php").size()),
              page.substr(std::string("https://search.jd.com/Search").size()));
}
