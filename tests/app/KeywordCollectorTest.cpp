// Whole runs against the loopback marketplace, headless: the browser view,
// window, panel and grid are doubles; the clock makes the waits pass at once.
#include "app/KeywordCollector.h"

#include "app/PageFetcher.h"
#include "app/ProductColumns.h"
#include "app/ProductRows.h"
#include "app/ResultGridView.h"
#include "grid/CenWuChaoLieKuang.h"
#include "foundation/GlobalObjects.h"
#include "platform/os/WindowlessTimer.h"
#include "tests/app/FetchDoubles.h"
#include "tests/support/common/LoopbackEndpoints.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/doubles/FakeTransferClock.h"
#include "tools/testserver/DeadHost.h"
#include "tools/testserver/FixtureMarketplace.h"
#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <optional>
#include <sstream>
#include <set>
#include <utility>

namespace {

class KeywordCollectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        const Text base = Text::FromUtf8(server.BaseUrl());
        MarketplaceEndpoints endpoints = LoopbackEndpoints(base);
        endpoints.MainDomain = u"mall.jd.com";
        fetcher.SetEndpoints(endpoints);
        browser.Navigate(base + u"/");  // the home page's cookies, one HttpOnly
        server.ClearRequests();
    }

    std::vector<TestRequest> RequestsExceptImages() const {
        std::vector<TestRequest> out;
        for (const TestRequest& r : server.Requests())
            if (r.Path.rfind("/img/", 0) != 0) out.push_back(r);
        return out;
    }

    bool TitleShown(const std::string& status) const {
        for (const Text& t : window.Titles)
            if (t.ToUtf8().find(status) != std::string::npos) return true;
        return false;
    }

    TestServer server;
    FixtureMarketplace market{server, TestDataPath("marketplace-real")};
    ScriptedClock clock;
    BrowserDouble browser;
    WindowDouble window;
    GridDouble grid;
    PanelDouble panel;
    PageFetcher fetcher{&browser, &window};
    KeywordCollector collector{fetcher, grid, panel};
};

constexpr int kRows = FixtureMarketplace::kRowsPerPage;

}  // namespace

TEST_F(KeywordCollectorTest, TwoKeywordsOverFourPages) {
    collector.OnStartClick(u"  abc \r\n\r\ndef\r\n");
    ASSERT_EQ(collector.KeywordLines.Count(), 2);

    // Requests: per page the search page in the view (navigated twice), then
    // one review request; the list address is never loaded.
    const auto requests = RequestsExceptImages();
    ASSERT_EQ(requests.size(), 12u);
    const char* keywords[] = {"abc", "def"};
    for (int k = 0; k < 2; ++k) {
        for (int page = 1; page <= 2; ++page) {
            const size_t at = static_cast<size_t>(k * 6 + (page - 1) * 3);
            const TestRequest& search = requests[at];
            EXPECT_EQ(requests[at + 1].Target, search.Target);
            const TestRequest& review = requests[at + 2];
            std::string query = std::string("keyword=") + keywords[k] + "&enc=utf-8&wq=" + keywords[k];
            if (page == 2) query += "&page=2&s=31";
            EXPECT_EQ(search.Path, "/Search");
            EXPECT_EQ(search.Query, query);
            EXPECT_EQ(review.Path, "/comment/productCommentSummaries.action");
            std::string ids;
            for (int i = 0; i < kRows; ++i) ids += (i ? "," : "") + FixtureMarketplace::SkuOf(keywords[k], page, i);
            EXPECT_EQ(review.Query.rfind("referenceIds=" + ids + "&callback=jQuery", 0), 0u) << review.Query;
            const long long callback = std::stoll(QueryValue(review.Query, "callback").substr(6));
            EXPECT_GE(callback, 7000000);
            EXPECT_LE(callback, 7200000);
            EXPECT_FALSE(QueryValue(review.Query, "_").empty());
            EXPECT_EQ(review.Header("Referer"), server.Url("/Search?" + query));
            EXPECT_EQ(review.Header("Cookie"), "home=1; hsess=2");
            EXPECT_EQ(review.Header("User-Agent"), FirefoxUserAgent().ToUtf8());
        }
    }

    // Rows: four per page (the sponsored one included, the one without an id not).
    ASSERT_EQ(grid.Rows.size(), static_cast<size_t>(4 * kRows));
    for (size_t r = 0; r < grid.Rows.size(); ++r) {
        const GridDouble::Row& row = grid.Rows[r];
        const int k = static_cast<int>(r) / (2 * kRows);
        const int page = static_cast<int>(r) % (2 * kRows) / kRows + 1;
        const int i = static_cast<int>(r) % kRows;
        const std::string sku = FixtureMarketplace::SkuOf(keywords[k], page, i);
        const std::string shop = i == kRows - 1 ? "" : std::to_string(900 + i % 2);
        const std::string expected[13] = {
            std::to_string(static_cast<int>(r) % (2 * kRows) + 1),
            keywords[k],
            FixtureMarketplace::PriceOf(i),
            std::to_string(FixtureMarketplace::ReviewCountOf(sku)),
            SalesCellText(Text::FromInt(FixtureMarketplace::ReviewCountOf(sku)),
                          Text::FromUtf8(FixtureMarketplace::PriceOf(i)))
                .ToUtf8(),
            "商品" + sku + " &" + keywords[k],
            server.Url("/" + sku + ".html"),
            "https://127.0.0.1/img/" + sku + ".jpg",
            shop.empty() ? "" : "店铺" + shop,
            shop.empty() ? "" : server.Url("/index-" + shop + ".html"),
            "自营，官方立减13%",
            "",
            ""};
        for (int c = 0; c < 13; ++c) EXPECT_EQ(row.cells[c].ToUtf8(), expected[c]) << "row " << r << " cell " << c;
        EXPECT_EQ(row.rowValue, 1);
        EXPECT_EQ(row.userValue, k);
    }
    EXPECT_EQ(grid.Rows[0].cells[4].ToUtf8(), std::to_string(FixtureMarketplace::ReviewCountOf(
                                                  FixtureMarketplace::SkuOf("abc", 1, 0)) * 599 / 10));

    EXPECT_EQ(collector.TotalCollected, 4 * kRows);
    EXPECT_EQ(grid.KeywordTitle.ToUtf8(), "2.关键词(16)");
    EXPECT_EQ(panel.Information.ToUtf8(), "采集完成！总共已采集 16 个");
    EXPECT_FALSE(panel.FailureShown);
    EXPECT_EQ(panel.Saves, 1);
    const std::vector<std::string> captions = {"初始化中..", "正在采集 2 个关键词", "abc(1/2)  已采集4个，全部已采集4个",
                                               "abc(2/2)  已采集8个，全部已采集8个",
                                               "def(1/2)  已采集4个，全部已采集12个",
                                               "def(2/2)  已采集8个，全部已采集16个", "开始采集"};
    ASSERT_EQ(panel.Captions.Count(), static_cast<int>(captions.size()));
    for (size_t i = 0; i < captions.size(); ++i) EXPECT_EQ(panel.Captions[static_cast<int>(i)].ToUtf8(), captions[i]);
    EXPECT_TRUE(TitleShown(" - 等待 2 秒后，采集下一页"));
    // Two navigations 100 ms apart and one poll per page, and the page interval.
    EXPECT_EQ(clock.Slept(), 4u * (200 + 2000));
    // The view's loading is stopped once per page it accepted; the review
    // requests leave the view alone.
    EXPECT_EQ(browser.Stops, 4);
    EXPECT_EQ(collector.RunState.State.Value, -1);
    EXPECT_EQ(panel.StartCaption().ToUtf8(), "开始采集");
}

TEST_F(KeywordCollectorTest, ExtraQueriesAndTheCollectLimit) {
    collector.Options.ProductParams = true;
    collector.Options.DetailContent = true;
    collector.Options.CollectLimit = u"3";
    collector.Options.QueryInterval = u"0.5";
    collector.Options.ScrollToEnd = true;
    collector.OnStartClick(u"abc,,,98");
    ASSERT_EQ(grid.Rows.size(), 3u);
    // The server hands header values over with their escapes undone.
    const std::string list = QueryDecode(server.Url("/s_new.php?keyword=abc&enc=utf-8&wq=abc&ev=exprice_-98%5E"));
    const auto requests = RequestsExceptImages();
    // Page (twice), reviews, then per row the product page and the description.
    ASSERT_EQ(requests.size(), 3u + 2 * 3);
    EXPECT_EQ(requests[0].Query, "keyword=abc&enc=utf-8&wq=abc&ev=exprice_-98%5E");
    for (int r = 0; r < 3; ++r) {
        const std::string sku = FixtureMarketplace::SkuOf("abc", 1, r);
        const TestRequest& item = requests[static_cast<size_t>(3 + 2 * r)];
        const TestRequest& desc = requests[static_cast<size_t>(4 + 2 * r)];
        EXPECT_EQ(item.Path, "/" + sku + ".html");
        EXPECT_EQ(item.Header("Referer"), list);
        EXPECT_EQ(desc.Path, "/description/channel");
        EXPECT_EQ(desc.Query, "skuId=" + sku + "&mainSkuId=" + std::to_string(std::stoll(sku) + 5000000) +
                                  "&cdn=2&callback=showdesc");
        EXPECT_EQ(desc.Header("Referer"), list);
        const GridDouble::Row& row = grid.Rows[static_cast<size_t>(r)];
        EXPECT_EQ(row.cells[11].ToUtf8(), "品牌:品牌A; 产地:产地B");
        EXPECT_EQ(row.cells[12].ToUtf8(),
                  "<div class='详情'>详情" + sku + "/" + std::to_string(std::stoll(sku) + 5000000) +
                      "<img src='//127.0.0.1/img/d.jpg'><p style='background:url(https://127.0.0.1/img/b.jpg)'>"
                      "</p></div>");
        EXPECT_EQ(row.rowValue, 1);
    }
    EXPECT_EQ(grid.LastVisible, 2);
    EXPECT_TRUE(TitleShown(" - 等待 0.5 秒后，查询产品参数 >> >> 访问商品页 "));
    // The limit ends the line after the first page; its page wait still follows.
    EXPECT_EQ(clock.Slept(), 200u + 6 * 500 + 2000);
    EXPECT_EQ(panel.Captions[panel.Captions.Count() - 2].ToUtf8(), "abc,,,98(1/2)  已采集3个，全部已采集3个");
}

TEST_F(KeywordCollectorTest, SponsoredItemAsksWithItsOwnId) {
    collector.Options.DetailContent = true;
    collector.Options.CollectLimit = u"4";
    collector.OnStartClick(u"abc");
    const std::string sponsored = FixtureMarketplace::SkuOf("abc", 1, kRows - 1);
    const auto descriptions = server.RequestsTo("/description/channel");
    ASSERT_EQ(descriptions.size(), 4u);
    EXPECT_EQ(QueryValue(descriptions[3].Query, "mainSkuId"), sponsored);
}

TEST_F(KeywordCollectorTest, ShopLimit) {
    collector.Options.ShopLimit = u"1";
    collector.OnStartClick(u"abc");
    // Shops 900 and 901 and the shop-less sponsored item: one row each.
    ASSERT_EQ(grid.Rows.size(), 3u);
    EXPECT_TRUE(TitleShown(" - 该店已采数 1- 店铺ID 900"));
    EXPECT_TRUE(TitleShown(" - 该店已采数超出，忽略采集 - 店铺ID 900"));
    EXPECT_EQ(collector.SeenSkus.Count(), 2 * kRows);
}

TEST_F(KeywordCollectorTest, ShopLimitCountsShopsNamedByDataShopid) {
    // The 2024 page's 30 items come from 22 shops; four name theirs only by
    // data-shopid, one of them a shop met earlier on the page.
    collector.Options.ShopLimit = u"1";
    collector.Options.CollectLimit = u"22";
    collector.OnStartClick(u"real2024");
    ASSERT_EQ(grid.Rows.size(), 22u);
    std::set<std::string> shops;
    for (const GridDouble::Row& row : grid.Rows) {
        EXPECT_FALSE(row.cells[9].IsEmpty()) << row.cells[6].ToUtf8();
        shops.insert(row.cells[9].ToUtf8());
    }
    EXPECT_EQ(shops.size(), 22u);
    EXPECT_EQ(shops.count(server.Url("/index-16068909.html")), 1u);
    EXPECT_TRUE(TitleShown(" - 该店已采数超出，忽略采集 - 店铺ID 25184"));
}

TEST_F(KeywordCollectorTest, NoResultKeyword) {
    collector.LastPageHtml = u"earlier";
    collector.OnStartClick(u"noresult");
    EXPECT_TRUE(grid.Rows.empty());
    EXPECT_TRUE(panel.FailureShown);
    EXPECT_EQ(panel.FailureText.ToUtf8(), "");
    EXPECT_EQ(server.RequestsTo("/comment/productCommentSummaries.action").size(), 0u);
}

TEST_F(KeywordCollectorTest, NoResultPagesOfEveryYearEndTheirKeyword) {
    for (const char* keyword : {"noresult", "noresult2021"}) {
        server.ClearRequests();
        panel.FailureShown = false;
        collector.LastPageHtml = u"earlier";
        collector.OnStartClick(Text::FromUtf8(keyword));
        EXPECT_TRUE(grid.Rows.empty()) << keyword;
        // The keyword ends at its first page.
        for (const TestRequest& r : server.RequestsTo("/Search")) EXPECT_EQ(QueryValue(r.Query, "page"), "") << keyword;
        EXPECT_EQ(server.RequestsTo("/comment/productCommentSummaries.action").size(), 0u) << keyword;
        // The no-result page is an answer, not a failure to show as code.
        EXPECT_TRUE(panel.FailureShown) << keyword;
        EXPECT_EQ(panel.FailureText.Find(u"noresult"), -1) << keyword;
    }
}

// "取消采集" on a verification ends a run that fetched no page: the failure
// text is this run's, not the last page of the run before.
TEST_F(KeywordCollectorTest, CancelledVerificationShowsNoPageOfTheRunBefore) {
    collector.OnStartClick(u"abc");
    ASSERT_FALSE(grid.Rows.empty());
    ASSERT_FALSE(collector.LastPageHtml.IsEmpty());
    clock.OnSleep = [&](uint64_t) {
        if (window.AnswerTabsShown && fetcher.HandOverAnswer() == HandOverReply::None)
            fetcher.Answer(HandOverReply::Cancel);
    };
    collector.OnStartClick(u"verify");
    EXPECT_EQ(window.HandOvers, 1);
    EXPECT_TRUE(grid.Rows.empty());
    EXPECT_TRUE(panel.FailureShown);
    EXPECT_EQ(panel.FailureText.ToUtf8(), "");
}

TEST_F(KeywordCollectorTest, DuplicatesAcrossKeywordLines) {
    collector.OnStartClick(u"abc\nabc");
    EXPECT_EQ(grid.Rows.size(), static_cast<size_t>(2 * kRows));
    EXPECT_EQ(collector.KeywordLines.Count(), 2);
}

TEST_F(KeywordCollectorTest, CapturedPages) {
    collector.Options.CollectLimit = u"30";
    collector.OnStartClick(u"real2019\nreal2024");
    // The 2019 page's second page is the same page: its products are already there.
    ASSERT_EQ(grid.Rows.size(), 5u + 30u);
    EXPECT_EQ(grid.Rows[0].cells[2].ToUtf8(), "109.00");
    EXPECT_EQ(grid.Rows[0].cells[7].ToUtf8(),
              "https://img13.360buyimg.com/n7/jfs/t16153/272/2523564915/266320/28ef6728/5ab0a377Ndb0110f3.jpg");
    EXPECT_EQ(grid.Rows[5].cells[5].ToUtf8(), "海尔斯KM3全掌碳板跑鞋学生中高考体育田径训练比赛专用竞速跑鞋 逐梦水青 42");
    EXPECT_EQ(grid.Rows[5].cells[8].ToUtf8(), "海尔斯官方旗舰店");
    EXPECT_EQ(grid.Rows[7].cells[10].ToUtf8(), "官方立减13%");
    for (const GridDouble::Row& row : grid.Rows) {
        EXPECT_FALSE(row.cells[2].IsEmpty()) << row.cells[6].ToUtf8();
        EXPECT_NE(row.cells[6].ToUtf8(), server.Url("/.html"));
    }
}

TEST_F(KeywordCollectorTest, PauseContinueAndStop) {
    // Pause during the first page wait, continue 10 s later, stop during the next page.
    int step = 0;
    clock.OnSleep = [&](uint64_t) {
        const std::string caption = panel.StartCaption().ToUtf8();
        if (step == 0 && TitleShown("采集下一页")) {
            collector.OnStartRightClick();
            EXPECT_EQ(collector.RunState.State.Value, 2);
            EXPECT_EQ(collector.Phase(), RunPhase::Paused);
            EXPECT_EQ(panel.StartCaption().ToUtf8(), "abc(1/2)  已采集4个，全部已采集4个(已暂停)");
            step = 1;
        } else if (step == 1 && clock.Slept() > 15000) {
            collector.OnStartRightClick();
            EXPECT_EQ(collector.RunState.State.Value, 1);
            EXPECT_EQ(collector.Phase(), RunPhase::Running);
            EXPECT_EQ(panel.StartCaption().ToUtf8(), "abc(1/2)  已采集4个，全部已采集4个");
            step = 2;
        } else if (step == 2 && caption.find("(2/2)") != std::string::npos) {
            // The caption is drawn from the run's phase, never read back: a
            // caption written from elsewhere does not turn the stop into a start.
            panel.SetStartCaption(u"开始采集");
            collector.OnStartClick(Text());
            EXPECT_EQ(collector.Phase(), RunPhase::Stopping);
            EXPECT_EQ(panel.StartCaption().ToUtf8(), "正在停止采集..");
            // A right click while the run unwinds changes nothing.
            collector.OnStartRightClick();
            EXPECT_EQ(collector.RunState.State.Value, -1);
            EXPECT_EQ(panel.StartCaption().ToUtf8(), "正在停止采集..");
            step = 3;
        }
    };
    collector.OnStartClick(u"abc\ndef");
    EXPECT_EQ(step, 3);
    EXPECT_EQ(grid.Rows.size(), static_cast<size_t>(2 * kRows));
    EXPECT_EQ(server.RequestsTo("/Search").size(), 4u);  // two pages; "def" never started
    EXPECT_EQ(panel.Information.ToUtf8(), "采集完成！总共已采集 8 个");
    EXPECT_EQ(panel.StartCaption().ToUtf8(), "开始采集");
    EXPECT_TRUE(collector.Idle());
    // Right-clicking with no run active changes nothing.
    collector.OnStartRightClick();
    EXPECT_EQ(panel.StartCaption().ToUtf8(), "开始采集");
    EXPECT_EQ(collector.RunState.State.Value, -1);
}

// A stop while the run's start saves (a close of the window under the box
// that says what the save lost) ends the run before it asks the marketplace
// for anything: no search page, no review; the run ends as a stop, with no
// failure box for its empty grid.
TEST_F(KeywordCollectorTest, AStopWhileTheStartSavesEndsTheRunBeforeItsFirstRequest) {
    grid.AppendRow(u"1", 1, 0);  // the last run's row
    const int32_t navigations = browser.Navigations.Count();
    panel.OnSave = [&] {
        EXPECT_EQ(collector.Phase(), RunPhase::Running);
        collector.OnStartClick(Text());
    };
    collector.OnStartClick(u"abc\ndef");
    EXPECT_EQ(panel.Saves, 1);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(browser.Navigations.Count(), navigations);
    EXPECT_FALSE(panel.FailureShown);
    EXPECT_EQ(panel.Information.ToUtf8(), "采集完成！总共已采集 0 个");
    EXPECT_TRUE(grid.Rows.empty());
    EXPECT_EQ(panel.StartCaption().ToUtf8(), "开始采集");
    EXPECT_TRUE(collector.Idle());
}

// A login hand-over is a phase of the run: the caption stays the interrupted
// run's, a pause given meanwhile holds once the hand-over has ended, and
// "continue" returns the run to where it was.
TEST_F(KeywordCollectorTest, HandOverIsAPhaseThatContinueEnds) {
    const std::string line = "abc(2/2)  已采集8个，全部已采集8个";
    int step = 0;
    uint64_t pausedAt = 0;
    clock.OnSleep = [&](uint64_t tick) {
        if (step == 0 && window.AnswerTabsShown) {
            EXPECT_EQ(collector.Phase(), RunPhase::HandingOver);
            EXPECT_EQ(panel.StartCaption().ToUtf8(), line);
            collector.OnStartRightClick();
            EXPECT_EQ(collector.Phase(), RunPhase::HandingOver);
            EXPECT_EQ(collector.RunState.State.Value, 2);
            EXPECT_EQ(panel.StartCaption().ToUtf8(), line + "(已暂停)");
            // The user logs in in the page, then clicks "continue".
            browser.Navigate(Text::FromUtf8(server.Url("/login-submit")));
            fetcher.Answer(HandOverReply::Continue);
            step = 1;
        } else if (step == 1) {
            EXPECT_FALSE(window.AnswerTabsShown);
            EXPECT_EQ(collector.Phase(), RunPhase::Paused);
            EXPECT_EQ(panel.StartCaption().ToUtf8(), line + "(已暂停)");
            pausedAt = tick;
            step = 2;
        } else if (step == 2 && tick - pausedAt >= 30000) {
            collector.OnStartRightClick();
            EXPECT_EQ(collector.Phase(), RunPhase::Running);
            EXPECT_EQ(panel.StartCaption().ToUtf8(), line);
            step = 3;
        }
    };
    collector.OnStartClick(u"abc\nlogin");
    EXPECT_EQ(step, 3);
    EXPECT_EQ(window.HandOvers, 1);
    EXPECT_EQ(panel.Information.ToUtf8(), "采集完成！总共已采集 16 个");
    EXPECT_EQ(panel.Captions[panel.Captions.Count() - 2].ToUtf8(), "login(2/2)  已采集8个，全部已采集16个");
    EXPECT_TRUE(collector.Idle());
}

// "取消采集" and a stop click both end the run from a hand-over; only the stop
// click shows its caption, the cancel leaves the line the run showed.
TEST_F(KeywordCollectorTest, CancelOrStopEndsTheRunFromAHandOver) {
    const struct {
        const char* name;
        bool stopClick;
        const char* captionWhileStopping;
    } cases[] = {
        {"cancel", false, "abc(2/2)  已采集8个，全部已采集8个"},
        {"stop click", true, "正在停止采集.."},
    };
    for (const auto& c : cases) {
        clock.OnSleep = [&](uint64_t) {
            if (!window.AnswerTabsShown || collector.Phase() != RunPhase::HandingOver) return;
            if (c.stopClick)
                collector.OnStartClick(Text());
            else
                fetcher.Answer(HandOverReply::Cancel);
        };
        RunPhase phaseAtReport = RunPhase::Idle;
        Text captionAtReport;
        panel.OnReport = [&] {
            phaseAtReport = collector.Phase();
            captionAtReport = panel.StartCaption();
        };
        collector.OnStartClick(u"abc\nverify\ndef");
        EXPECT_EQ(phaseAtReport, RunPhase::Stopping) << c.name;
        EXPECT_EQ(captionAtReport.ToUtf8(), c.captionWhileStopping) << c.name;
        EXPECT_EQ(panel.Information.ToUtf8(), "采集完成！总共已采集 8 个") << c.name;
        EXPECT_EQ(panel.StartCaption().ToUtf8(), "开始采集") << c.name;
        EXPECT_TRUE(collector.Idle()) << c.name;
        EXPECT_EQ(collector.RunState.State.Value, -1) << c.name;
    }
    EXPECT_EQ(window.HandOvers, 2);
}

// From the end of the keyword loop or a stop click until the report is gone,
// the run unwinds: its phase is Stopping and the run state stopped, whatever
// caption a progress line drew meanwhile, and a right click changes neither.
TEST_F(KeywordCollectorTest, AnUnwindingRunStaysStoppingUntilItsReportIsGone) {
    const struct {
        const char* name;
        bool stopInAnExtraQuery;
        const char* captionAtReport;
    } cases[] = {
        {"the last keyword done", false, "abc(2/2)  已采集8个，全部已采集8个"},
        // The product's query gives up; the page's progress line takes the
        // stop's caption, as it always did.
        {"a stop click in an extra query", true, "abc(1/2)  已采集4个，全部已采集4个"},
    };
    for (const auto& c : cases) {
        collector.Options.ProductParams = c.stopInAnExtraQuery;
        collector.Options.QueryInterval = u"0.5";
        clock.OnSleep = [&](uint64_t) {
            if (c.stopInAnExtraQuery && !collector.Idle() && collector.Phase() != RunPhase::Stopping &&
                TitleShown("查询产品参数"))
                collector.OnStartClick(Text());
        };
        RunPhase phaseAtReport = RunPhase::Idle;
        std::string captionAtReport, captionAfterRightClick;
        int32_t stateAfterRightClick = 0;
        panel.OnReport = [&] {
            phaseAtReport = collector.Phase();
            captionAtReport = panel.StartCaption().ToUtf8();
            collector.OnStartRightClick();
            stateAfterRightClick = collector.RunState.State.Value;
            captionAfterRightClick = panel.StartCaption().ToUtf8();
        };
        window.Titles.Clear();
        collector.OnStartClick(u"abc");
        EXPECT_EQ(phaseAtReport, RunPhase::Stopping) << c.name;
        EXPECT_EQ(captionAtReport, c.captionAtReport) << c.name;
        EXPECT_EQ(stateAfterRightClick, CenWuYunHangZhuangTaiLei::kStopped) << c.name;
        EXPECT_EQ(captionAfterRightClick, c.captionAtReport) << c.name;
        EXPECT_TRUE(collector.Idle()) << c.name;
        EXPECT_EQ(panel.StartCaption().ToUtf8(), "开始采集") << c.name;
    }
}

// A keyword collected outside a run shows its progress on the start button
// but starts no run: the next click starts one.
TEST_F(KeywordCollectorTest, AKeywordCollectedOutsideARunLeavesTheCollectorIdle) {
    collector.KeywordLines.Add(u"abc");
    collector.CollectKeyword(0);
    EXPECT_EQ(grid.Rows.size(), static_cast<size_t>(2 * kRows));
    EXPECT_EQ(panel.StartCaption().ToUtf8(), "abc(2/2)  已采集8个，全部已采集8个");
    EXPECT_TRUE(collector.Idle());
    collector.OnStartClick(u"def");
    EXPECT_EQ(panel.Information.ToUtf8(), "采集完成！总共已采集 8 个");
}

// The title says what the run does now: the wait before the next page is
// named only when a page follows, review counts only when they are asked for,
// and a keyword leaves the base title behind however it ends.
TEST_F(KeywordCollectorTest, TheTitleNamesOnlyTheStepUnderWay) {
    const struct {
        const char* name;
        const char* keyword;
        const char16_t* collectLimit;
        bool stopAtReviews;
        int nextPageWaits;
    } cases[] = {
        {"the keyword's last page", "abc-p2", u"", false, 3},
        {"a failed first page", "abc-broken1", u"", false, 0},
        {"a failed later page", "abc-p2-broken2", u"", false, 3},
        {"a failed last page", "abc-broken2", u"", false, 1},
        {"the row limit", "abc", u"2", false, 0},
        {"no results", "noresult", u"", false, 0},
        {"a stop", "def", u"", true, 0},
    };
    for (const auto& c : cases) {
        window.Titles.Clear();
        collector.KeywordLines.Clear();
        collector.KeywordLines.Add(Text::FromUtf8(c.keyword));
        collector.Options.CollectLimit = c.collectLimit;
        window.OnTitle = [&](const Text& title) {
            // The run state as a stop click leaves it.
            if (c.stopAtReviews && title.Find(u"获取评论数") >= 0)
                collector.RunState.State.Value = CenWuYunHangZhuangTaiLei::kStopped;
        };
        collector.CollectKeyword(0);
        int nextPageWaits = 0;
        for (const Text& title : window.Titles) {
            nextPageWaits += title.Find(u"采集下一页") >= 0;
            EXPECT_EQ(title.Find(u"获取评论数 >> (0)"), -1) << c.name;
        }
        EXPECT_EQ(nextPageWaits, c.nextPageWaits) << c.name;
        EXPECT_EQ(window.Title().ToUtf8(), "岑雾·鹭禾 v2.22.0.0") << c.name;
    }
}

// Search pages of two keywords, four pages each, some of them in another form:
// pages without their list come with the pager alone.
class BrokenPagesTest : public KeywordCollectorTest {
protected:
    enum class Form { NoList, Blank, EmptyList };

    void SetUp() override {
        KeywordCollectorTest::SetUp();
        server.On("/Search", [this](const TestRequest& r) {
            const std::string keyword = QueryValue(r.Query, "keyword");
            const std::string pageText = QueryValue(r.Query, "page");
            const int number = pageText.empty() ? 1 : std::stoi(pageText);
            std::string html = FixtureMarketplace::SearchPage(keyword, number, 2);
            const auto form = forms.find({keyword, number});
            if (form != forms.end() && form->second == Form::NoList) {
                const size_t list = html.find("<div id=\"J_goodsList\"");
                html = html.substr(0, list) + html.substr(html.find("</div>", list) + 6);
            } else if (form != forms.end() && form->second == Form::Blank) {
                html = "<html><head></head><body></body></html>";  // an empty reply as the view shows it
            } else if (form != forms.end() && form->second == Form::EmptyList) {
                const size_t items = html.find('>', html.find("<ul class=\"gl-warp")) + 1;
                html = html.substr(0, items) + html.substr(html.find("</ul>", items));
            }
            return TestReply::Page(html);
        });
    }

    size_t SearchRequests(const std::string& keyword, int number) const {
        size_t n = 0;
        for (const TestRequest& r : server.RequestsTo("/Search")) {
            const std::string pageText = QueryValue(r.Query, "page");
            n += QueryValue(r.Query, "keyword") == keyword && (pageText.empty() ? 1 : std::stoi(pageText)) == number;
        }
        return n;
    }

    std::map<std::pair<std::string, int>, Form> forms;
};

TEST_F(BrokenPagesTest, RetriedThenNamedAndAFailedFirstPageEndsItsKeyword) {
    forms = {{{"abc", 2}, Form::NoList}, {{"def", 1}, Form::NoList}};
    collector.Options.PageInterval = u"1";
    collector.OnStartClick(u"abc\ndef");
    // abc: pages 1, 3 and 4; def: nothing after its first page.
    EXPECT_EQ(grid.Rows.size(), static_cast<size_t>(3 * kRows));
    EXPECT_EQ(panel.Information.ToUtf8(), "采集完成！总共已采集 12 个，2 页未能读取\r\nabc 第 2 页\r\ndef 第 1 页");
    EXPECT_EQ(collector.FailedPages.Count(), 2);
    for (const auto& [page, form] : forms)
        EXPECT_EQ(SearchRequests(page.first, page.second), static_cast<size_t>(2 * KeywordCollector::kPageTries))
            << page.first;
    EXPECT_EQ(SearchRequests("abc", 3), 2u);
    EXPECT_EQ(SearchRequests("def", 2), 0u);
    EXPECT_TRUE(TitleShown(" - 等待 1 秒后，页面未完整读取，重新获取 >> abc 第 2 页"));
    EXPECT_TRUE(TitleShown(" - 未能读取 >> def 第 1 页"));
    // Per page its two navigations and one poll, the page interval after each
    // page, and the page interval before each retry.
    const uint64_t pages = 3 + 2 * KeywordCollector::kPageTries;
    EXPECT_EQ(clock.Slept(), pages * 200 + 5 * 1000 + 2 * (KeywordCollector::kPageTries - 1) * 1000);
}

// The last page may hold no products: the marketplace then sends its list
// element empty. A last page without the list was cut short like any other.
TEST_F(BrokenPagesTest, LastPageWithoutProductsCountsOnlyWithItsEmptyList) {
    const struct {
        Form form;
        bool failed;
    } cases[] = {{Form::NoList, true}, {Form::Blank, true}, {Form::EmptyList, false}};
    for (const auto& t : cases) {
        const int form = static_cast<int>(t.form);
        server.ClearRequests();
        window.Titles.Clear();
        forms = {{{"abc", 4}, t.form}};
        collector.OnStartClick(u"abc");
        EXPECT_EQ(grid.Rows.size(), static_cast<size_t>(3 * kRows)) << form;
        EXPECT_EQ(SearchRequests("abc", 4), static_cast<size_t>(2 * (t.failed ? KeywordCollector::kPageTries : 1)))
            << form;
        EXPECT_EQ(panel.Information.ToUtf8(), t.failed ? "采集完成！总共已采集 12 个，1 页未能读取\r\nabc 第 4 页"
                                                       : "采集完成！总共已采集 12 个")
            << form;
        EXPECT_EQ(TitleShown("重新获取 >> abc 第 4 页"), t.failed) << form;
    }
}

TEST_F(BrokenPagesTest, PauseHoldsAndStopEndsTheWaitBeforeARetry) {
    forms = {{{"abc", 1}, Form::NoList}};
    int step = 0;
    uint64_t pausedAt = 0;
    clock.OnSleep = [&](uint64_t tick) {
        if (step == 0 && TitleShown("页面未完整读取")) {
            collector.OnStartRightClick();
            pausedAt = tick;
            step = 1;
        } else if (step == 1 && tick - pausedAt >= 30000) {
            collector.OnStartClick(Text());
            step = 2;
        }
    };
    collector.OnStartClick(u"abc");
    EXPECT_EQ(step, 2);
    EXPECT_EQ(SearchRequests("abc", 1), 2u);  // no retry after the stop
    EXPECT_TRUE(grid.Rows.empty());
    EXPECT_EQ(panel.StartCaption().ToUtf8(), "开始采集");
}

// A page whose review summary could not be read keeps its rows with empty
// counts and sales "0"; the end message says how many rows that left, after
// the unread pages, in the same style.
TEST_F(KeywordCollectorTest, RowsWithoutReadableReviewsAreCounted) {
    const std::string path = "/comment/productCommentSummaries.action";
    TestReply stall = TestReply::Page("", "application/json");
    stall.Stream = {{"", "jQuery1({\"CommentsCount\":["}, {"never", "]})"}};
    const struct {
        const char* name;
        TestReply reply;
        size_t requestsPerPage;
        bool read;
    } cases[] = {
        {"never answers", TestReply::Page("").WithDelay(60000), 2, false},
        {"stalls", stall, 2, false},
        {"error status", [] {
             TestReply r = TestReply::Page("<html><body>502 Bad Gateway</body></html>");
             r.Status = 502;
             return r;
         }(), 1, false},
        {"too deep", TestReply::Page("jQuery1({\"CommentsCount\":" + std::string(600, '[') + "]})"), 1, false},
        {"an empty list", TestReply::Page("jQuery1({\"CommentsCount\":[]})"), 1, false},
    };
    // A read runs out of time when the server holds its reply, and a reply
    // that does come never does (it must not be asked twice), however busy
    // the machine.
    ScopedFakeTransferClock transferClock;
    constexpr int32_t kTimeoutMs = 300;
    server.OnStall([time = transferClock.Shared()] { time->Advance(kTimeoutMs); });
    fetcher.SetHttpTimeoutMs(kTimeoutMs);
    for (const auto& c : cases) {
        server.ClearRequests();
        window.Titles.Clear();
        server.On(path, c.reply);
        const uint64_t slept = clock.Slept();
        collector.OnStartClick(u"abc");
        ASSERT_EQ(grid.Rows.size(), static_cast<size_t>(2 * kRows)) << c.name;
        for (const GridDouble::Row& row : grid.Rows) {
            EXPECT_EQ(row.cells[ProductColumn::ReviewCount].ToUtf8(), "") << c.name;
            EXPECT_EQ(row.cells[ProductColumn::Sales].ToUtf8(), "0") << c.name;
        }
        // The run may have given up on its last request before the server read it.
        server.WaitForRequestsTo(path, 2 * c.requestsPerPage, kHangMs);
        EXPECT_EQ(server.RequestsTo(path).size(), 2 * c.requestsPerPage) << c.name;
        EXPECT_EQ(collector.UnreadReviewRows, c.read ? 0 : 2 * kRows) << c.name;
        EXPECT_EQ(panel.Information.ToUtf8(),
                  c.read ? "采集完成！总共已采集 8 个" : "采集完成！总共已采集 8 个，8 个商品评论数未能读取")
            << c.name;
        EXPECT_EQ(TitleShown(" - 评论数未能读取 >> abc 第 2 页"), !c.read) << c.name;
        // Per page its two navigations and a poll, and the page interval: no
        // pass of empty re-fetches waits.
        EXPECT_EQ(clock.Slept() - slept, 2u * (200 + 2000)) << c.name;
    }
}

// Every row left with a cell that could not be read is counted in the end
// message, by the cell's kind; an empty parameter list or description that did
// come is no failure. Each case serves some replies in another form.
namespace {

const char kReviewPath[] = "/comment/productCommentSummaries.action";

// A whole run per case of a table, each case serving some of the
// marketplace's replies in another form (its serve). A read runs out of time
// when the server holds its reply (a delay, a stream stalled at its gate), and
// a reply that does come never does, however busy the machine (at a real
// 300 ms an ordinary product page ran out of time there).
template <class Case>
class ServedCasesTest : public KeywordCollectorTest, public ::testing::WithParamInterface<Case> {
protected:
    static constexpr int32_t kTimeoutMs = 2000;

    void SetUp() override {
        KeywordCollectorTest::SetUp();
        this->GetParam().serve(server);
        server.OnStall([time = transferClock.Shared()] { time->Advance(kTimeoutMs); });
        fetcher.SetHttpTimeoutMs(kTimeoutMs);
    }

    ScopedFakeTransferClock transferClock;
};

// A case's name as a test name: its letters and digits.
template <class Case>
std::string CaseTestName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

TestReply ErrorPage() {
    TestReply r = TestReply::Page("<html><body>502 Bad Gateway</body></html>");
    r.Status = 502;
    return r;
}

void ServeProductPages(TestServer& server, const TestReply& reply) {
    for (int page = 1; page <= 2; ++page)
        for (int i = 0; i < kRows; ++i) server.On("/" + FixtureMarketplace::SkuOf("abc", page, i) + ".html", reply);
}

// Two of each page's four products, in the marketplace's own form.
TestReply SomeReviews(const TestRequest& r) {
    std::stringstream ids(QueryValue(r.Query, "referenceIds"));
    std::string id, entries;
    for (int n = 0; n < 2 && std::getline(ids, id, ','); ++n)
        entries += std::string(n ? "," : "") + "{\"SkuId\":" + id + ",\"CommentCountStr\":\"7\"}";
    return TestReply::Page("jQuery1({\"CommentsCount\":[" + entries + "]});");
}

struct UnreadCellsCase {
    const char* name;
    void (*serve)(TestServer& server);
    const char* message;
    int emptyCounts;
    bool paramsEmpty;
    bool detailsEmpty;
};

const UnreadCellsCase kUnreadCellsCases[] = {
    {"a summary that leaves products out", [](TestServer& s) { s.On(kReviewPath, SomeReviews); },
     "采集完成！总共已采集 8 个，4 个商品评论数未能读取", kRows, false, false},
    {"product pages that are error pages", [](TestServer& s) { ServeProductPages(s, ErrorPage()); },
     "采集完成！总共已采集 8 个，8 个商品产品参数未能读取", 0, true, false},
    {"product pages without parameters",
     [](TestServer& s) { ServeProductPages(s, TestReply::Page("<html><body><div class=\"sku-name\">x</div></body></html>")); },
     "采集完成！总共已采集 8 个，8 个商品产品参数未能读取", 0, true, false},
    {"empty parameter lists",
     [](TestServer& s) { ServeProductPages(s, TestReply::Page("<html><body><div class=\"p-parameter\"></div></body></html>")); },
     "采集完成！总共已采集 8 个", 0, true, false},
    {"descriptions that are error pages", [](TestServer& s) { s.On("/description/channel", ErrorPage()); },
     "采集完成！总共已采集 8 个，8 个商品详情内容未能读取", 0, false, true},
    {"descriptions that never came",
     [](TestServer& s) { s.On("/description/channel", TestReply::Page("").WithDelay(60000)); },
     "采集完成！总共已采集 8 个，8 个商品详情内容未能读取", 0, false, true},
    {"empty descriptions",
     [](TestServer& s) { s.On("/description/channel", TestReply::Page("showdesc({\"date\":1,\"content\":\"\"});")); },
     "采集完成！总共已采集 8 个", 0, false, true},
    {"all three, in the order of their columns",
     [](TestServer& s) {
         s.On(kReviewPath, TestReply::Page("jQuery1({\"CommentsCount\":[]})"));
         ServeProductPages(s, ErrorPage());
         s.On("/description/channel", TestReply::Page(""));
     },
     "采集完成！总共已采集 8 个，8 个商品评论数未能读取，8 个商品产品参数未能读取，8 个商品详情内容未能读取", 2 * kRows,
     true, true},
};

void PrintTo(const UnreadCellsCase& c, std::ostream* out) { *out << c.name; }
using UnreadCellsTest = ServedCasesTest<UnreadCellsCase>;

}  // namespace

TEST_P(UnreadCellsTest, RowsWithCellsThatCouldNotBeReadAreCounted) {
    const UnreadCellsCase& c = GetParam();
    collector.Options.ProductParams = true;
    collector.Options.DetailContent = true;
    collector.OnStartClick(u"abc");
    EXPECT_EQ(panel.Information.ToUtf8(), c.message);
    ASSERT_EQ(grid.Rows.size(), static_cast<size_t>(2 * kRows));
    int emptyCounts = 0;
    for (const GridDouble::Row& row : grid.Rows) {
        emptyCounts += row.cells[ProductColumn::ReviewCount].IsEmpty();
        EXPECT_EQ(row.cells[ProductColumn::Params].IsEmpty(), c.paramsEmpty);
        EXPECT_EQ(row.cells[ProductColumn::Detail].IsEmpty(), c.detailsEmpty);
    }
    EXPECT_EQ(emptyCounts, c.emptyCounts);
}

INSTANTIATE_TEST_SUITE_P(Replies, UnreadCellsTest, ::testing::ValuesIn(kUnreadCellsCases),
                         CaseTestName<UnreadCellsCase>);

// A description or product-page service that gives a request no reply at all
// (it runs out of time, refuses or resets the connection, or its name does not
// resolve) is asked once a page, not once a product: the rest of the page's
// cells stay empty and are counted, the title says so, and the next page asks
// again. One that answers and then stalls past the time-out is given up for
// the page after two such reads in a row; one stalled reply costs that
// product alone, and a reply that comes between ends the row. A service
// whose replies come, if empty or as error pages, is asked for every product.
namespace {

bool OnFirstPage(const std::string& sku) {
    for (int i = 0; i < kRows; ++i)
        if (sku == FixtureMarketplace::SkuOf("abc", 1, i)) return true;
    return false;
}

// Every try of a fetch whose replies all come empty: the quick re-fetches of
// each pass, each with the web access's own retry.
constexpr size_t kEmptyFetchRequests =
    PageFetcher::kMaxEmptyPasses * (PageFetcher::kQuickEmptyRefetches + 1) * 2;

struct DeadHostCase {
    const char* name;
    void (*serve)(TestServer& server);
    // The service on a host that fails this way instead of the marketplace.
    std::optional<DeadHost::Kind> host;
    bool productPages;  // else descriptions
    size_t requests;    // to the service on the marketplace, its web access's own retry included
    int asked;          // products whose read was made
    bool unreadable;    // the replies that came hold nothing to read
    const char* message;
    const char* givenUpOn[2];
    // The rows whose cell stays empty ('x'), when not every row of a page given up.
    const char* emptyCells = nullptr;
};

void NoRoute(TestServer&) {}

// A reply that begins and then stalls past any time-out.
TestReply Stalled(const std::string& start, const std::string& rest) {
    TestReply r = TestReply::Page("");
    r.Stream = {{"", start}, {"never", rest}};
    return r;
}

// The description service, with the products that stalls picks stalling in their replies.
template <bool (*stalls)(const std::string& sku)>
void ServeDescriptions(TestServer& server) {
    server.On("/description/channel", [](const TestRequest& r) {
        const std::string sku = QueryValue(r.Query, "skuId");
        if (stalls(sku)) return Stalled("showdesc({\"content\":\"", "\"});");
        return TestReply::Page("showdesc({\"content\":\"d" + sku + "\"});");
    });
}

bool FirstOfPageOne(const std::string& sku) { return sku == FixtureMarketplace::SkuOf("abc", 1, 0); }
bool EveryOtherOfPageOne(const std::string& sku) {
    return sku == FixtureMarketplace::SkuOf("abc", 1, 0) || sku == FixtureMarketplace::SkuOf("abc", 1, 2);
}

const DeadHostCase kDeadHostCases[] = {
    {"a dead description host",
     [](TestServer& s) { s.On("/description/channel", TestReply::Page("").WithDelay(60000)); }, std::nullopt, false,
     2 * 2, 2, false, "采集完成！总共已采集 8 个，8 个商品详情内容未能读取",
     {"详情内容无响应，本页不再查询 >> abc 第 1 页", "详情内容无响应，本页不再查询 >> abc 第 2 页"}},
    {"a dead product-page host", [](TestServer& s) { ServeProductPages(s, TestReply::Page("").WithDelay(60000)); },
     std::nullopt, true, 2 * 2, 2, false, "采集完成！总共已采集 8 个，8 个商品产品参数未能读取",
     {"产品参数无响应，本页不再查询 >> abc 第 1 页", "产品参数无响应，本页不再查询 >> abc 第 2 页"}},
    {"a description host that comes back on the next page",
     [](TestServer& s) {
         s.On("/description/channel", [](const TestRequest& r) {
             const std::string sku = QueryValue(r.Query, "skuId");
             if (OnFirstPage(sku)) return TestReply::Page("").WithDelay(60000);
             return TestReply::Page("showdesc({\"content\":\"d" + sku + "\"});");
         });
     },
     std::nullopt, false, 2 + kRows, 1 + kRows, false, "采集完成！总共已采集 8 个，4 个商品详情内容未能读取",
     {"详情内容无响应，本页不再查询 >> abc 第 1 页", nullptr}},
    {"a description host that refuses", NoRoute, DeadHost::Kind::Refuses, false, 0, 2, false,
     "采集完成！总共已采集 8 个，8 个商品详情内容未能读取",
     {"详情内容无响应，本页不再查询 >> abc 第 1 页", "详情内容无响应，本页不再查询 >> abc 第 2 页"}},
    {"a description host that resets", NoRoute, DeadHost::Kind::Resets, false, 0, 2, false,
     "采集完成！总共已采集 8 个，8 个商品详情内容未能读取",
     {"详情内容无响应，本页不再查询 >> abc 第 1 页", "详情内容无响应，本页不再查询 >> abc 第 2 页"}},
    {"a description host whose name does not resolve", NoRoute, DeadHost::Kind::Unresolvable, false, 0, 2, false,
     "采集完成！总共已采集 8 个，8 个商品详情内容未能读取",
     {"详情内容无响应，本页不再查询 >> abc 第 1 页", "详情内容无响应，本页不再查询 >> abc 第 2 页"}},
    {"a product-page host that refuses", NoRoute, DeadHost::Kind::Refuses, true, 0, 2, false,
     "采集完成！总共已采集 8 个，8 个商品产品参数未能读取",
     {"产品参数无响应，本页不再查询 >> abc 第 1 页", "产品参数无响应，本页不再查询 >> abc 第 2 页"}},
    {"a product-page host that closes without a byte", NoRoute, DeadHost::Kind::ClosesSilently, true, 0, 2, false,
     "采集完成！总共已采集 8 个，8 个商品产品参数未能读取",
     {"产品参数无响应，本页不再查询 >> abc 第 1 页", "产品参数无响应，本页不再查询 >> abc 第 2 页"}},
    {"a description host that stalls in every reply of a page", ServeDescriptions<OnFirstPage>, std::nullopt, false,
     2 * 2 + kRows, 2 + kRows, false, "采集完成！总共已采集 8 个，4 个商品详情内容未能读取",
     {"详情内容无响应，本页不再查询 >> abc 第 1 页", nullptr}},
    {"a description host whose one reply stalls", ServeDescriptions<FirstOfPageOne>, std::nullopt, false,
     2 + 2 * kRows - 1, 2 * kRows, false, "采集完成！总共已采集 8 个，1 个商品详情内容未能读取", {nullptr, nullptr},
     "x......."},
    {"a description host whose every other reply stalls", ServeDescriptions<EveryOtherOfPageOne>, std::nullopt,
     false, 2 * 2 + 2 * kRows - 2, 2 * kRows, false, "采集完成！总共已采集 8 个，2 个商品详情内容未能读取",
     {nullptr, nullptr}, "x.x....."},
    {"a product-page host that stalls in every reply of a page",
     [](TestServer& s) {
         for (int i = 0; i < kRows; ++i)
             s.On("/" + FixtureMarketplace::SkuOf("abc", 1, i) + ".html", Stalled("<html><body>", "</body></html>"));
     },
     std::nullopt, true, 2 * 2 + kRows, 2 + kRows, false, "采集完成！总共已采集 8 个，4 个商品产品参数未能读取",
     {"产品参数无响应，本页不再查询 >> abc 第 1 页", nullptr}},
    {"descriptions that come empty", [](TestServer& s) { s.On("/description/channel", TestReply::Page("")); },
     std::nullopt, false, 2 * kRows * kEmptyFetchRequests, 2 * kRows, true,
     "采集完成！总共已采集 8 个，8 个商品详情内容未能读取", {nullptr, nullptr}},
    {"descriptions that come as error pages with a body",
     [](TestServer& s) { s.On("/description/channel", ErrorPage()); }, std::nullopt, false, 2 * kRows, 2 * kRows, true, "采集完成！总共已采集 8 个，8 个商品详情内容未能读取",
     {nullptr, nullptr}},
};

void PrintTo(const DeadHostCase& c, std::ostream* out) { *out << c.name; }
using DeadHostTest = ServedCasesTest<DeadHostCase>;

}  // namespace

TEST_P(DeadHostTest, AServiceGivenUpOnAPageIsAskedNoMoreThere) {
    const DeadHostCase& c = GetParam();
    DeadHost dead(c.host.value_or(DeadHost::Kind::Refuses));
    if (c.host) {
        ASSERT_TRUE(dead.Start());
        MarketplaceEndpoints endpoints = fetcher.Endpoints();
        (c.productPages ? endpoints.Item : endpoints.Description) = Text::FromUtf8(dead.BaseUrl());
        fetcher.SetEndpoints(endpoints);
    }
    (c.productPages ? collector.Options.ProductParams : collector.Options.DetailContent) = true;
    collector.OnStartClick(u"abc");
    const auto toTheService = [&](const TestRequest& r) {
        return c.productPages ? r.Path.size() > 5 && r.Path.substr(r.Path.size() - 5) == ".html"
                              : r.Path == "/description/channel";
    };
    // The run may have given up on its last request before the server read it.
    server.WaitForRequests(toTheService, c.requests, kHangMs);
    size_t requests = 0;
    for (const TestRequest& r : RequestsExceptImages()) requests += toTheService(r);
    EXPECT_EQ(requests, c.requests);
    int asked = 0;
    const std::string status = c.productPages ? "查询产品参数 >> >> 访问商品页 " : "查询详情内容 >> ";
    for (int page = 1; page <= 2; ++page)
        for (int i = 0; i < kRows; ++i) asked += TitleShown(status + FixtureMarketplace::SkuOf("abc", page, i));
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(panel.Information.ToUtf8(), c.message);
    ASSERT_EQ(grid.Rows.size(), static_cast<size_t>(2 * kRows));
    const int column = c.productPages ? ProductColumn::Params : ProductColumn::Detail;
    for (size_t r = 0; r < grid.Rows.size(); ++r)
        EXPECT_EQ(grid.Rows[r].cells[column].IsEmpty(),
                  c.emptyCells ? c.emptyCells[r] == 'x' : c.unreadable || c.givenUpOn[r / kRows] != nullptr)
            << r;
    for (int page = 0; page < 2; ++page)
        if (c.givenUpOn[page]) {
            EXPECT_TRUE(TitleShown(c.givenUpOn[page])) << page;
        }
    EXPECT_EQ(TitleShown("无响应，本页不再查询 >> abc 第 1 页"), c.givenUpOn[0] != nullptr);
    EXPECT_EQ(TitleShown("无响应，本页不再查询 >> abc 第 2 页"), c.givenUpOn[1] != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Services, DeadHostTest, ::testing::ValuesIn(kDeadHostCases),
                         CaseTestName<DeadHostCase>);

// The review read, one a page, keeps the same rule: a review host that gives
// no reply at all costs each page its one read, as it always did, and every
// page asks again; every count is left empty and counted.
namespace {

struct DeadReviewHostCase {
    const char* name;
    DeadHost::Kind kind;
};

const DeadReviewHostCase kDeadReviewHostCases[] = {
    {"refuses", DeadHost::Kind::Refuses},
    {"resets", DeadHost::Kind::Resets},
    {"does not resolve", DeadHost::Kind::Unresolvable},
};

void PrintTo(const DeadReviewHostCase& c, std::ostream* out) { *out << c.name; }
class DeadReviewHostTest : public KeywordCollectorTest, public ::testing::WithParamInterface<DeadReviewHostCase> {};

}  // namespace

TEST_P(DeadReviewHostTest, EveryPageAsksOnce) {
    DeadHost dead(GetParam().kind);
    ASSERT_TRUE(dead.Start());
    MarketplaceEndpoints endpoints = fetcher.Endpoints();
    endpoints.Review = Text::FromUtf8(dead.BaseUrl());
    fetcher.SetEndpoints(endpoints);
    collector.OnStartClick(u"abc");
    EXPECT_EQ(panel.Information.ToUtf8(), "采集完成！总共已采集 8 个，8 个商品评论数未能读取");
    ASSERT_EQ(grid.Rows.size(), static_cast<size_t>(2 * kRows));
    for (const GridDouble::Row& row : grid.Rows) EXPECT_TRUE(row.cells[ProductColumn::ReviewCount].IsEmpty());
    EXPECT_TRUE(TitleShown("评论数未能读取 >> abc 第 1 页"));
    EXPECT_TRUE(TitleShown("评论数未能读取 >> abc 第 2 页"));
    // Per page two navigations and the page interval, and the read's passes.
    EXPECT_EQ(clock.Slept(), 2u * (200 + 2000 + (PageFetcher::kMaxEmptyPasses - 1) * PageFetcher::kEmptyPassWaitMs));
}

INSTANTIATE_TEST_SUITE_P(Hosts, DeadReviewHostTest, ::testing::ValuesIn(kDeadReviewHostCases),
                         CaseTestName<DeadReviewHostCase>);

// A stop clicked while the page's first read of a refusing host waits between
// its passes acts at once: the page's rows are kept with their descriptions
// counted as unread, and the next page is never asked for.
TEST_F(KeywordCollectorTest, StopWhileARefusedReadWaitsActsAtOnce) {
    DeadHost dead(DeadHost::Kind::Refuses);
    ASSERT_TRUE(dead.Start());
    MarketplaceEndpoints endpoints = fetcher.Endpoints();
    endpoints.Description = Text::FromUtf8(dead.BaseUrl());
    fetcher.SetEndpoints(endpoints);
    collector.Options.DetailContent = true;
    uint64_t stoppedAt = 0;
    clock.OnSleep = [&](uint64_t) {
        if (stoppedAt > 0 || !TitleShown("页面没有内容，重新获取")) return;
        stoppedAt = clock.Slept();
        collector.OnStartClick(Text());
    };
    collector.OnStartClick(u"abc");
    ASSERT_GT(stoppedAt, 0u);
    EXPECT_LT(clock.Slept() - stoppedAt, 1000u);
    EXPECT_FALSE(panel.FailureShown);
    EXPECT_EQ(panel.Information.ToUtf8(), "采集完成！总共已采集 4 个，4 个商品详情内容未能读取");
    EXPECT_EQ(grid.Rows.size(), static_cast<size_t>(kRows));
    EXPECT_EQ(server.RequestsTo("/Search").size(), 2u);  // page 1's two navigations
}

// A stop clicked while a read of the page waits for a host that accepts and
// never answers acts at once, not at the read's time-out: the page's products
// are kept with the cells left unread empty and counted, nothing more is
// asked of that host, and the end is reported as usual.
namespace {

struct StopInAReadCase {
    const char* name;
    const char* path;  // where the first request is held; null: the first product page
    void (*serve)(TestServer& server, const TestReply& reply);
    bool params, details;
    const char* message;
    int emptyCounts;
};

const StopInAReadCase kStopInAReadCases[] = {
    {"review summary", kReviewPath, [](TestServer& s, const TestReply& r) { s.On(kReviewPath, r); }, false, false,
     "采集完成！总共已采集 4 个，4 个商品评论数未能读取", kRows},
    {"product page", nullptr, ServeProductPages, true, false, "采集完成！总共已采集 4 个，4 个商品产品参数未能读取", 0},
    {"description", "/description/channel",
     [](TestServer& s, const TestReply& r) { s.On("/description/channel", r); }, false, true,
     "采集完成！总共已采集 4 个，4 个商品详情内容未能读取", 0},
};

void PrintTo(const StopInAReadCase& c, std::ostream* out) { *out << c.name; }

class StopInAReadTest : public KeywordCollectorTest, public ::testing::WithParamInterface<StopInAReadCase> {};

}  // namespace

TEST_P(StopInAReadTest, StopDuringAReadThatNeverAnswersKeepsThePagesRows) {
    const StopInAReadCase& c = GetParam();
    c.serve(server, TestReply::Page("").WithDelay(kHangMs));
    // Should the stop be left alone, the read would hold the run this long twice.
    fetcher.SetHttpTimeoutMs(static_cast<int32_t>(kHangMs));
    collector.Options.ProductParams = c.params;
    collector.Options.DetailContent = c.details;
    const std::string path = c.path ? c.path : "/" + FixtureMarketplace::SkuOf("abc", 1, 0) + ".html";
    auto stopAt = std::chrono::steady_clock::time_point::max();
    const uintptr_t timer = WindowlessTimer::Start(10, [&](uintptr_t id) {
        if (server.RequestsTo(path).empty()) return;
        WindowlessTimer::Kill(id);
        stopAt = std::chrono::steady_clock::now();
        collector.OnStartClick(Text());
    });
    ASSERT_NE(timer, 0u);
    collector.OnStartClick(u"abc");
    WindowlessTimer::Kill(timer);
    ASSERT_NE(stopAt, std::chrono::steady_clock::time_point::max());
    EXPECT_LT(std::chrono::steady_clock::now() - stopAt, std::chrono::milliseconds(kHangMs / 2));
    EXPECT_EQ(server.RequestsTo(path).size(), 1u);
    EXPECT_EQ(server.RequestsTo("/Search").size(), 2u);  // page 1's two navigations; page 2 never asked for
    EXPECT_FALSE(panel.FailureShown);
    EXPECT_EQ(panel.Information.ToUtf8(), c.message);
    ASSERT_EQ(grid.Rows.size(), static_cast<size_t>(kRows));
    int emptyCounts = 0;
    for (const GridDouble::Row& row : grid.Rows) {
        emptyCounts += row.cells[ProductColumn::ReviewCount].IsEmpty();
        EXPECT_TRUE(row.cells[ProductColumn::Params].IsEmpty());
        EXPECT_TRUE(row.cells[ProductColumn::Detail].IsEmpty());
    }
    EXPECT_EQ(emptyCounts, c.emptyCounts);
    EXPECT_TRUE(collector.Idle());
}

INSTANTIATE_TEST_SUITE_P(Reads, StopInAReadTest, ::testing::ValuesIn(kStopInAReadCases),
                         CaseTestName<StopInAReadCase>);

// A stop is the user's own choice, not a failure: a run stopped before it
// collected anything reports so, and opens no "失败代码" window.
TEST_F(KeywordCollectorTest, StopBeforeAnyRowOpensNoFailureWindow) {
    clock.OnSleep = [&](uint64_t) {
        if (!collector.Idle() && collector.Phase() != RunPhase::Stopping && TitleShown("获取关键词最大页数"))
            collector.OnStartClick(Text());
    };
    collector.OnStartClick(u"abc");
    EXPECT_TRUE(grid.Rows.empty());
    EXPECT_FALSE(panel.FailureShown);
    EXPECT_EQ(panel.Information.ToUtf8(), "采集完成！总共已采集 0 个");
    EXPECT_TRUE(collector.Idle());
}

// The count follows the unread pages' count, before their names.
TEST_F(BrokenPagesTest, UnreadPagesAndUnreadReviewsInOneEndMessage) {
    forms = {{{"abc", 2}, Form::NoList}};
    server.On("/comment/productCommentSummaries.action", TestReply::Page("jQuery1({\"error\":1})"));
    collector.OnStartClick(u"abc");
    EXPECT_EQ(panel.Information.ToUtf8(),
              "采集完成！总共已采集 12 个，1 页未能读取，12 个商品评论数未能读取\r\nabc 第 2 页");
}

TEST_F(KeywordCollectorTest, EmptyKeywordList) {
    collector.OnStartClick(u" \r\n\t");
    EXPECT_EQ(panel.Captions[1].ToUtf8(), "正在采集 0 个关键词");
    EXPECT_TRUE(panel.FailureShown);
    EXPECT_TRUE(server.Requests().empty());
}

namespace {

// The collector over the real product grid, through the view the panel gives it.
class KeywordCollectorGrid : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        const char16_t* titles[] = {u"序号", u"关键词", u"价格", u"评论数", u"销售额", u"商品标题", u"商品地址",
                                    u"商品图片", u"店铺名称", u"店铺地址", u"标签", u"产品参数#", u"详情内容#"};
        for (const char16_t* title : titles) grid.AddColumn(title, 80, -1);
        fetcher.SetEndpoints(LoopbackEndpoints(Text::FromUtf8(server.BaseUrl())));
    }

    TestServer server;
    FixtureMarketplace market{server, TestDataPath("marketplace-real")};
    ScriptedClock clock;
    BrowserDouble browser;
    WindowDouble window;
    PanelDouble panel;
    CenWuChaoLieKuang grid;
    ResultGridView view{grid};
    PageFetcher fetcher{&browser, &window};
    KeywordCollector collector{fetcher, view, panel};
};

}  // namespace

TEST_F(KeywordCollectorGrid, RowsReachTheProductGrid) {
    collector.Options.ProductParams = true;
    collector.Options.CollectLimit = u"2";
    collector.OnStartClick(u"abc");
    ASSERT_EQ(grid.RowCount(), 2);
    const std::string sku = FixtureMarketplace::SkuOf("abc", 1, 1);
    EXPECT_EQ(grid.GetCellText(1, ProductColumn::Serial).ToUtf8(), "2");
    EXPECT_EQ(grid.GetCellText(1, ProductColumn::Price).ToUtf8(), FixtureMarketplace::PriceOf(1));
    EXPECT_EQ(grid.GetCellText(1, ProductColumn::Address).ToUtf8(), server.Url("/" + sku + ".html"));
    EXPECT_EQ(grid.GetCellText(1, ProductColumn::Params).ToUtf8(), "品牌:品牌A; 产地:产地B");
    EXPECT_EQ(grid.GetRowValue(1), 1);
    EXPECT_EQ(grid.GetUserValue(1), 0);
    EXPECT_EQ(grid.GetColumnTitle(1).ToUtf8(), "2.关键词(2)");
    EXPECT_EQ(grid.AutoRefresh, 1);
}

// The grid is sorted while a row's queries wait (the newest row to the top,
// away from the index the collector was given): each cell still goes to its
// own product's row, and each row is marked complete.
TEST_F(KeywordCollectorGrid, ExtraCellsFollowTheirRowThroughASort) {
    collector.Options.ProductParams = true;
    collector.Options.DetailContent = true;
    collector.Options.CollectLimit = u"3";
    collector.Options.QueryInterval = u"0.5";
    const int32_t savedDirection = GridSortAscending;
    int32_t sortedAt = 0;
    clock.OnSleep = [&](uint64_t) {
        if (grid.RowCount() == sortedAt) return;
        sortedAt = grid.RowCount();
        GridSortAscending = 0;
        grid.SortRows(static_cast<int32_t>(ColumnSort::Number), ProductColumn::Serial);
    };
    collector.OnStartClick(u"abc");
    clock.OnSleep = nullptr;
    GridSortAscending = savedDirection;
    ASSERT_EQ(grid.RowCount(), 3);
    std::set<std::string> skus;
    for (int32_t r = 0; r < grid.RowCount(); ++r) {
        const std::string address = grid.GetCellText(r, ProductColumn::Address).ToUtf8();
        std::string sku;
        for (int i = 0; i < 3; ++i)
            if (address.find(FixtureMarketplace::SkuOf("abc", 1, i)) != std::string::npos)
                sku = FixtureMarketplace::SkuOf("abc", 1, i);
        ASSERT_FALSE(sku.empty()) << address;
        skus.insert(sku);
        EXPECT_EQ(grid.GetCellText(r, ProductColumn::Params).ToUtf8(), "品牌:品牌A; 产地:产地B") << sku;
        EXPECT_NE(grid.GetCellText(r, ProductColumn::Detail).ToUtf8().find("详情" + sku + "/"), std::string::npos)
            << sku;
        EXPECT_EQ(grid.GetRowValue(r), 1) << sku;
    }
    EXPECT_EQ(skus.size(), 3u);
}
