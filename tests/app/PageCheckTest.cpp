// What a fetched page is: clean, login, verification, empty, error or redirect;
// and whether a search page says that nothing was found.
#include "app/PageCheck.h"

#include "app/MarketplaceEndpoints.h"
#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

TEST(PageCheck, Classification) {
    const Text list = u"https://search.jd.com/s_new.php?keyword=a";
    const Text item = u"https://item.jd.com/1.html";
    // Each case pairs a page address and body with a browser mode, the expected state and the
    // expected target, the address the caller is pointed to.
    struct Case {
        const char* name;
        Text url;
        std::u16string page;
        // A JSON reply with a relative url is a verification redirect when this is 0 but counts as
        // clean when it is 1.
        int32_t browserMode;
        int32_t state;
        std::string target;
    } cases[] = {
        {"empty", item, u"", 0, kPageEmpty, ""},
        {"clean", item, u"<html>ok</html>", 0, kPageClean, ""},
        {"login script", list, u"<script>window.location.href='https://passport.jd.com/uc/login'</script>", 1,
         kPageLogin, "https://passport.jd.com/new/login.aspx"},
        {"login title", item, u"<TITLE>京东-欢迎登录</TITLE>", 0, kPageLogin, "https://passport.jd.com/new/login.aspx"},
        {"verification", list, u"<title>京东安全</title>", 1, kPageVerification,
         "https://search.jd.com/Search?keyword=a"},
        {"quick verification", item, u"<a>快速验证</a>", 0, kPageVerification, "https://item.jd.com/1.html"},
        {"json path", item, u" {\"url\":\"/risk/check?x=1\"}", 0, kPageVerification,
         "https://item.jd.com/risk/check?x=1"},
        {"json login", item, u"{\"url\":\"//passport.jd.com/new/login.aspx?r=1\"}", 0, kPageLogin,
         "//passport.jd.com/new/login.aspx?r=1"},
        {"json in browser", item, u"{\"url\":\"/risk\"}", 1, kPageClean, ""},
        {"json without url", item, u"{\"a\":1}", 0, kPageClean, ""},
        // A product page whose script passes a url is no redirect.
        {"script mentions url", item, u"<html><script>$.ajax({url:\"/x\"})</script></html>", 0, kPageClean, ""},
    };
    // Login targets are the fixed login page unless a JSON url already names the passport host,
    // which is kept verbatim; a relative JSON path such as "/risk/check?x=1" is joined to the item
    // host; verification on the s_new.php list becomes the Search page with the same query.
    for (const Case& c : cases) {
        const PageCheckResult r = ClassifyPage(c.url, Text(c.page), c.browserMode, MarketplaceEndpoints::Defaults());
        EXPECT_EQ(r.State, c.state) << c.name;
        EXPECT_EQ(r.Target.ToUtf8(), c.target) << c.name;
        // No case here is an error reply; those are checked in the next test.
        EXPECT_FALSE(r.ErrorReply) << c.name;
    }
}

// An errorCode reply leaves the state clean but sets ErrorReply and the code "605", and still maps
// the s_new.php address to the Search page with "k=1" kept.
TEST(PageCheck, ErrorReply) {
    const PageCheckResult r = ClassifyPage(u"https://search.jd.com/s_new.php?k=1", u"{\"errorCode\":\"605\",\"m\":1}",
                                           0, MarketplaceEndpoints::Defaults());
    EXPECT_EQ(r.State, kPageClean);
    EXPECT_TRUE(r.ErrorReply);
    EXPECT_EQ(r.ErrorCode.ToUtf8(), "605");
    EXPECT_EQ(r.Target.ToUtf8(), "https://search.jd.com/Search?k=1");
}

// The sample pages are read from test data, and the ASSERT checks stop the test early if either
// file is missing or empty.
TEST(PageCheck, NoResultPagesOfEveryYear) {
    const std::string notice2021 = ReadWholeFile(TestDataPath("marketplace-forms/noresult-2021.html"));
    const std::string real2024 = ReadWholeFile(TestDataPath("marketplace-real/search-2024.html"));
    ASSERT_FALSE(notice2021.empty());
    ASSERT_FALSE(real2024.empty());
    // A page with products keeps them even where a notice of the filter bar stands hidden.
    std::string hiddenNotice = real2024;
    // A hidden notice is placed just before the body tag of the 2024 capture, and the expected
    // false result shows that a hidden notice beside real products does not make the page count as
    // empty.
    hiddenNotice.insert(hiddenNotice.find("<body"),
                        "<div class=\"notice-filter-noresult\" style=\"display:none\">抱歉</div>");
    struct Case {
        const char* name;
        std::string page;
        bool noResult;
    } cases[] = {
        {"2021 notice with an empty pager", notice2021, true},
        {"item-not-found", "<div class=\"check-error\"><div class=\"item-not-found\">没有找到</div></div>", true},
        {"no query", "<div class=\"nav combobar-noquery\"></div>", true},
        {"2019 capture", ReadWholeFile(TestDataPath("marketplace-real/search-1.html")), false},
        {"2024 capture", real2024, false},
        {"hidden notice beside products", hiddenNotice, false},
        {"empty", "", false},
    };
    // Pages are converted from UTF-8 first, and an empty page is not treated as a no-result page.
    for (const Case& c : cases) EXPECT_EQ(IsNoResultPage(Text::FromUtf8(c.page)), c.noResult) << c.name;
}
