// Whole runs in the real browser engine against the loopback marketplace:
// search pages whose products a script adds late, the home page's HttpOnly
// cookie on the review request, and a login passed in the page itself.
#include "app/BrowserBoxPageView.h"
#include "app/KeywordCollector.h"
#include "app/PageFetcher.h"
#include "platform/browser/EdgeBrowserBox.h"
#include "platform/browser/WebViewCookieManager.h"
#include "platform/os/MessagePump.h"
#include "tests/app/FetchDoubles.h"
#include "tests/support/common/BrowserTestSupport.h"
#include "tools/testserver/FixtureMarketplace.h"
#include "web/browser/BrowserHelpers.h"

#include <gtest/gtest.h>

namespace {

// Real time, with a hook after every sleep of the program's waits.
class HookedClock final : public Clock {
public:
    HookedClock() { Clock::Install(this); }
    ~HookedClock() override { Clock::Install(nullptr); }
    uint64_t TickCount64() override { return Clock::System().TickCount64(); }
    int64_t UnixTime() override { return Clock::System().UnixTime(); }
    void Sleep(uint32_t ms) override {
        Clock::System().Sleep(ms);
        if (OnSleep && !inHook_) {
            inHook_ = true;
            OnSleep();
            inHook_ = false;
        }
    }
    std::function<void()> OnSleep;

private:
    bool inHook_ = false;
};

class RunInEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A test before may have closed a main window, which asks the loop to quit.
        ClearQuitRequest();
        server.On("/favicon.ico", ClosingPage("", "image/x-icon"));
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(view.CreateWindowIn(nullptr));
        view.GetCookieManager()->DeleteAllCookies();
        const Text base = Text::FromUtf8(server.BaseUrl());
        MarketplaceEndpoints& e = fetcher.Endpoints;
        e.Home = e.Search = e.Review = e.Item = e.Shop = e.Description = e.Login = base;
        collector.Options.PageInterval = u"0";
        // The home page sets the cookies a run starts with, one of them HttpOnly.
        ASSERT_TRUE(view.Navigate(base + u"/"));
        ASSERT_TRUE(PumpUntil(10000, [&] { return GetBrowserCookies(view).Contains(u"hsess=2"); }));
    }

    TestServer server;
    FixtureMarketplace market{server, TestDataPath("marketplace-real")};
    EdgeBrowserBox view;
    BrowserBoxPageView page{view};
    WindowDouble window;
    GridDouble grid;
    PanelDouble panel;
    PageFetcher fetcher{&page, &window};
    KeywordCollector collector{fetcher, grid, panel};
};

}  // namespace

TEST_F(RunInEngineTest, LateProductsReviewsAndParameters) {
    collector.Options.ProductParams = true;
    collector.OnStartClick(u"lazy");
    ASSERT_EQ(grid.Rows.size(), static_cast<size_t>(2 * FixtureMarketplace::kRowsPerPage));
    for (size_t r = 0; r < grid.Rows.size(); ++r) {
        const int page = static_cast<int>(r) / FixtureMarketplace::kRowsPerPage + 1;
        const std::string sku = FixtureMarketplace::SkuOf("lazy", page, static_cast<int>(r) % FixtureMarketplace::kRowsPerPage);
        EXPECT_EQ(grid.Rows[r].cells[6].ToUtf8(), server.Url("/" + sku + ".html"));
        EXPECT_EQ(grid.Rows[r].cells[3].ToUtf8(), std::to_string(FixtureMarketplace::ReviewCountOf(sku)));
        EXPECT_EQ(grid.Rows[r].cells[11].ToUtf8(), "品牌:品牌A; 产地:产地B");
    }
    const auto reviews = server.RequestsTo("/comment/productCommentSummaries.action");
    ASSERT_EQ(reviews.size(), 2u);
    for (const TestRequest& r : reviews) {
        EXPECT_NE(r.Header("Cookie").find("hsess=2"), std::string::npos) << r.Header("Cookie");
        EXPECT_NE(r.Header("Cookie").find("home=1"), std::string::npos) << r.Header("Cookie");
    }
    EXPECT_EQ(panel.Information.ToUtf8(), "采集完成！总共已采集 8 个");
}

TEST_F(RunInEngineTest, LoginPassedInThePage) {
    HookedClock clock;
    bool submitted = false;
    int hooks = 0;
    clock.OnSleep = [&] {
        if (!window.AnswerTabsShown || fetcher.HandOverAnswer != 0) return;
        if (server.RequestsTo("/login-submit").empty()) {
            // The user submits the login form in the browser page (again, when
            // the page was still being replaced by the second navigation).
            if (++hooks % 20 != 0) return;
            if (RunBrowserScript(view, u"document.getElementById('f') ? 'y' : 'n';").Contains(u"y")) {
                RunBrowserScript(view, u"document.getElementById('f').submit(); 'ok';");
                submitted = true;
            }
            return;
        }
        if (GetBrowserCookies(view).Contains(u"login=ok")) fetcher.HandOverAnswer = 1;
    };
    collector.OnStartClick(u"login");
    EXPECT_TRUE(submitted);
    EXPECT_EQ(window.HandOvers, 1);
    EXPECT_EQ(window.Saves, 1);
    EXPECT_NE(window.SavedCookies.ToUtf8().find("login=ok"), std::string::npos) << window.SavedCookies.ToUtf8();
    EXPECT_FALSE(window.AnswerTabsShown);
    EXPECT_EQ(grid.Rows.size(), static_cast<size_t>(2 * FixtureMarketplace::kRowsPerPage));
    const auto submits = server.RequestsTo("/login-submit");
    ASSERT_EQ(submits.size(), 1u);
    EXPECT_EQ(submits[0].Method, "POST");
    // The review requests carry the login taken over from the view.
    const auto reviews = server.RequestsTo("/comment/productCommentSummaries.action");
    ASSERT_FALSE(reviews.empty());
    EXPECT_NE(reviews.back().Header("Cookie").find("login=ok"), std::string::npos);
}
