// Whole runs in the real browser engine against the loopback marketplace:
// search pages whose products a script adds late, the home page's HttpOnly
// cookie on the review request, a login passed in the page itself, and result
// pages that arrive slowly: the server holds each page's rest at a gate until
// the test opens it, so what the view shows when is the test's choice, not the
// machine's speed.
#include "app/BrowserBoxPageView.h"
#include "app/KeywordCollector.h"
#include "app/PageFetcher.h"
#include "platform/browser/EdgeBrowserBox.h"
#include "platform/browser/WebViewCookieManager.h"
#include "platform/os/Clock.h"
#include "platform/os/MessagePump.h"
#include "tests/app/FetchDoubles.h"
#include "tests/support/common/BrowserTestSupport.h"
#include "tests/support/common/LoopbackEndpoints.h"
#include "tools/testserver/FixtureMarketplace.h"
#include "web/browser/BrowserHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace {

// The real view; KeepOldPage leaves the last page in it after a fetch, as
// when the blank page does not arrive.
class TestPageView : public BrowserBoxPageView {
public:
    using BrowserBoxPageView::BrowserBoxPageView;
    void Navigate(const Text& url) override {
        Navigations.push_back(url.ToUtf8());
        BrowserBoxPageView::Navigate(url);
    }
    void ShowBlankPage() override {
        if (!KeepOldPage) BrowserBoxPageView::ShowBlankPage();
    }
    BrowserDocument ReadPage() override {
        LastRead = BrowserBoxPageView::ReadPage();
        if (LastRead.FromLastNavigation && LastRead.Whole && !Navigations.empty()) ++WholeReads[Navigations.size() - 1];
        return LastRead;
    }
    bool KeepOldPage = false;
    // Every address the run sent the view to, in order.
    std::vector<std::string> Navigations;
    // How often each navigation's own document was read whole (by the
    // navigation's index).
    std::map<size_t, int> WholeReads;
    // The document the fetcher read last.
    BrowserDocument LastRead;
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
        fetcher.SetEndpoints(LoopbackEndpoints(base));
        collector.Options.PageInterval = u"0";
        // The home page sets the cookies a run starts with, one of them HttpOnly.
        ASSERT_TRUE(view.Navigate(base + u"/"));
        ASSERT_TRUE(PumpUntil(kHangMs, [&] { return GetBrowserCookies(view).Contains(u"hsess=2"); }));
    }

    TestServer server;
    FixtureMarketplace market{server, TestDataPath("marketplace-real")};
    EdgeBrowserBox view;
    TestPageView page{view};
    WindowDouble window;
    GridDouble grid;
    PanelDouble panel;
    PageFetcher fetcher{&page, &window};
    KeywordCollector collector{fetcher, grid, panel};
};

}  // namespace

TEST_F(RunInEngineTest, LateProductsReviewsAndParameters) {
    collector.FetchTimeLimitMs = static_cast<int32_t>(kHangMs);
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
        if (!window.AnswerTabsShown || fetcher.HandOverAnswer() != HandOverReply::None) return;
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
        if (GetBrowserCookies(view).Contains(u"login=ok")) fetcher.Answer(HandOverReply::Continue);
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

namespace {

// The text of html from each marker on (the first piece is everything before the
// first marker), each piece behind the gate of the same index ("" at once).
std::vector<StreamPiece> Pieces(const std::string& html, const std::vector<std::string>& markers,
                                const std::vector<std::string>& gates) {
    std::vector<StreamPiece> pieces;
    size_t from = 0;
    for (size_t i = 0; i <= markers.size(); ++i) {
        const size_t to = i < markers.size() ? html.find(markers[i], from + (i ? 1 : 0)) : html.size();
        pieces.push_back({gates[i], html.substr(from, to - from)});
        from = to;
    }
    return pieces;
}

// Search pages of pageCount * 2 pages, the streamed ones as given, the others whole.
class StreamedPageTest : public RunInEngineTest {
protected:
    void SetUp() override {
        RunInEngineTest::SetUp();
        server.On("/Search", [this](const TestRequest& r) {
            const std::string keyword = QueryValue(r.Query, "keyword");
            const std::string pageText = QueryValue(r.Query, "page");
            const int number = pageText.empty() ? 1 : std::stoi(pageText);
            const auto empty = emptyReplies.find(number);
            if (empty != emptyReplies.end() && empty->second.fetch_sub(1) > 0)
                return TestReply::Page("").WithHeader("Connection", "close");
            TestReply reply = TestReply::Page(FixtureMarketplace::SearchPage(keyword, number, pageCount))
                                  .WithHeader("Connection", "close");
            const auto streamed = streams.find(number);
            if (streamed != streams.end()) {
                reply.Stream = streamed->second;
                reply.ContentType = "text/html; charset=utf-8";
            }
            return reply;
        });
        clock.OnSleep = [this] { OpenGates(); };
    }

    std::string Page(const std::string& keyword, int number) const {
        return FixtureMarketplace::SearchPage(keyword, number, pageCount);
    }

    // True when the script's condition holds in the view's page now.
    bool ViewShows(const std::string& condition) {
        return RunBrowserScript(view, Text::FromUtf8("(" + condition + ") ? 'y' : 'n';")) == u"y";
    }

    // The result page an address of the view is for (0: not a result page).
    static int PageNumberOf(const std::string& address) {
        const size_t query = address.find("/Search?");
        if (query == std::string::npos) return 0;
        const std::string pageText = QueryValue(address.substr(query + 8), "page");
        return pageText.empty() ? 1 : std::stoi(pageText);
    }

    // The program's own navigations to that result page (the engine may drop
    // the first of two before its request reaches the server).
    int NavigationsTo(int number) const {
        return static_cast<int>(std::count_if(page.Navigations.begin(), page.Navigations.end(),
                                              [number](const std::string& a) { return PageNumberOf(a) == number; }));
    }

    // True when the fetcher's last read of the view was this navigation's
    // document and held text.
    bool FetcherRead(const char16_t* text) const {
        return page.LastRead.FromLastNavigation && page.LastRead.Html.Contains(text);
    }

    std::vector<TestRequest> SearchRequests(int number) const {
        std::vector<TestRequest> found;
        for (const TestRequest& r : server.RequestsTo("/Search")) {
            const std::string pageText = QueryValue(r.Query, "page");
            if ((pageText.empty() ? 1 : std::stoi(pageText)) == number) found.push_back(r);
        }
        return found;
    }

    // The gates open in order, each once its condition holds and waitMs of the
    // program's clock have passed since; looked at every tenth sleep of a wait.
    // As a gate opens, the program's clock moves on by skipMs: a time the page
    // goes without progress on the test's word, whatever the machine's pace.
    struct GateStep {
        std::string gate;
        std::function<bool()> ready;
        uint64_t waitMs;
        uint64_t skipMs = 0;
    };
    void OpenGates() {
        if (++sleeps_ % 10 != 0 || next_ >= steps.size()) return;
        const GateStep& step = steps[next_];
        const uint64_t now = GetTickCount64();
        if (!readySince_) {
            if (!step.ready()) return;
            readySince_ = now;
        }
        if (now - *readySince_ < step.waitMs) return;
        clock.Advance(step.skipMs);
        server.OpenGate(step.gate);
        readySince_.reset();
        ++next_;
    }

    void ExpectNoRetry() {
        for (const Text& title : window.Titles) EXPECT_EQ(title.ToUtf8().find("重新获取"), std::string::npos);
    }

    void ExpectAllRowsOf(const std::string& keyword, const std::vector<int>& pages) {
        std::set<std::string> expected, found;
        for (int number : pages)
            for (int k = 0; k < FixtureMarketplace::kRowsPerPage; ++k)
                expected.insert(FixtureMarketplace::SkuOf(keyword, number, k));
        for (const GridDouble::Row& row : grid.Rows) {
            const std::string address = row.cells[6].ToUtf8();
            found.insert(address.substr(address.rfind('/') + 1, address.size() - address.rfind('/') - 6));
        }
        EXPECT_EQ(found, expected);
        EXPECT_EQ(grid.Rows.size(), expected.size());
    }

    int pageCount = FixtureMarketplace::kPageCount;
    std::map<int, std::vector<StreamPiece>> streams;
    // Empty replies a page gets before its own (counted down by the server's threads).
    std::map<int, std::atomic<int>> emptyReplies;
    std::vector<GateStep> steps;
    HookedClock clock;

private:
    uint64_t sleeps_ = 0;
    size_t next_ = 0;
    std::optional<uint64_t> readySince_;
};

const char kPager[] = "<div id=\"J_resCount\"";
const char kList[] = "<div id=\"J_goodsList\"";
const char kItem[] = "<li class=\"gl-item\"";

}  // namespace

TEST_F(StreamedPageTest, PagerFirstAndTheListASecondLater) {
    // A busy machine must not make a page that arrives look stalled.
    collector.FetchTimeLimitMs = static_cast<int32_t>(kHangMs);
    for (int number = 1; number <= 2; ++number) {
        const std::string gate = "list" + std::to_string(number);
        streams[number] = Pieces(Page("late", number), {kList}, {"", gate});
        const std::string onPage = number == 1 ? "location.href.indexOf('page=') < 0" : "location.href.indexOf('page=2') >= 0";
        steps.push_back({gate, [this, onPage] { return ViewShows("document.getElementById('J_topPage') && " + onPage); },
                         1000});
    }
    collector.OnStartClick(u"late");
    ExpectAllRowsOf("late", {1, 2});
    EXPECT_EQ(panel.Information.ToUtf8(), "采集完成！总共已采集 8 个");
    ExpectNoRetry();
}

TEST_F(StreamedPageTest, ListInChunksLongerInAllThanTheTimeLimit) {
    // Two pieces before the pager, then the list an item at a time: the page
    // takes more than the time limit, but never that long without progress.
    // The long gaps pass on the program's clock, each once the fetcher has
    // read what came before it; the limit is the hang ceiling, so the
    // machine's own pace never adds up to it.
    collector.FetchTimeLimitMs = static_cast<int32_t>(kHangMs);
    const std::string html = Page("chunks", 1);
    const size_t pager = html.find(kPager);
    std::string slow = html.substr(0, pager) + "<p class=\"w\">1</p>" + "<p class=\"w\">2</p>" + html.substr(pager);
    streams[1] = Pieces(slow, {"<p class=\"w\">1", "<p class=\"w\">2", kPager, kItem, kItem, kItem, kItem, "</ul>"},
                        {"", "w1", "w2", "pager", "i1", "i2", "i3", "i4", "end"});
    const uint64_t gap = static_cast<uint64_t>(collector.FetchTimeLimitMs) * 2 / 5;
    steps = {{"w1", [this] { return FetcherRead(u"<body"); }, 0, gap},
             {"w2", [this] { return FetcherRead(u"<p class=\"w\">1</p>"); }, 0, gap},
             {"pager", [this] { return FetcherRead(u"<p class=\"w\">2</p>"); }, 0, gap}};
    const char* const gates[] = {"i1", "i2", "i3", "i4", "end"};
    for (int k = 0; k < 5; ++k) {
        const std::string shown = k == 0 ? "!!document.getElementById('J_topPage')"
                                         : "document.querySelectorAll('li.gl-item').length >= " + std::to_string(k);
        steps.push_back({gates[k], [this, shown] { return ViewShows(shown); }, 500});
    }
    collector.OnStartClick(u"chunks");
    ExpectAllRowsOf("chunks", {1, 2});
    EXPECT_EQ(panel.Information.ToUtf8(), "采集完成！总共已采集 8 个");
    ExpectNoRetry();
}

TEST_F(StreamedPageTest, PageThatStallsMidListIsRetriedThenNamed) {
    pageCount = 2;  // four pages; the second never gets past its first product
    streams[2] = Pieces(Page("stall", 2), {kItem, kItem}, {"", "", "never"});
    // The pages that arrive must never run into the time limit, however busy
    // the machine; the stalled one does, as soon as the view shows it stalled:
    // the test moves the program's clock on then.
    collector.FetchTimeLimitMs = static_cast<int32_t>(kHangMs);
    bool stalled = false;
    int sleeps = 0;
    clock.OnSleep = [&] {
        if (++sleeps % 10 != 0 || page.Navigations.empty() || PageNumberOf(page.Navigations.back()) != 2) return;
        if (!ViewShows("new URLSearchParams(location.search).get('page') === '2' && "
                       "document.querySelectorAll('li.gl-item').length === 1"))
            return;
        stalled = true;
        clock.Advance(kHangMs / 4);
    };
    collector.OnStartClick(u"stall");
    EXPECT_TRUE(stalled);
    ExpectAllRowsOf("stall", {1, 3, 4});
    EXPECT_EQ(panel.Information.ToUtf8(), "采集完成！总共已采集 12 个，1 页未能读取\r\nstall 第 2 页");
    EXPECT_FALSE(panel.FailureShown);
    // Tried kPageTries times, two navigations each.
    EXPECT_EQ(NavigationsTo(2), 2 * KeywordCollector::kPageTries);
    EXPECT_FALSE(SearchRequests(2).empty());
    int retries = 0;
    bool named = false;
    for (const Text& title : window.Titles) {
        retries += title.ToUtf8().find("重新获取 >> stall 第 2 页") != std::string::npos;
        named = named || title.ToUtf8().find("未能读取 >> stall 第 2 页") != std::string::npos;
    }
    EXPECT_GE(retries, KeywordCollector::kPageTries - 1);
    EXPECT_TRUE(named);
}

// The engine shows an empty reply as a blank document of its own. The last page
// may hold no products, but it says so with its empty list, not that way.
TEST_F(StreamedPageTest, LastPageThatCameBackEmptyIsFetchedAgain) {
    emptyReplies[2] = 2;  // the first two requests for it, the first try at least
    collector.OnStartClick(u"blank");
    ExpectAllRowsOf("blank", {1, 2});
    EXPECT_EQ(panel.Information.ToUtf8(), "采集完成！总共已采集 8 个");
    EXPECT_LE(emptyReplies[2].load(), 0);
    EXPECT_GE(NavigationsTo(2), 2 * 2);
}

TEST_F(StreamedPageTest, PreviousPageStillInTheView) {
    page.KeepOldPage = true;
    collector.FetchTimeLimitMs = static_cast<int32_t>(kHangMs);
    // The second page's reply does not even start until a second after both
    // its navigations: until then the view holds the first page, markers and all.
    streams[2] = Pieces(Page("held", 2), {}, {"held"});
    steps.push_back({"held", [this] { return NavigationsTo(2) >= 2; }, 1000});
    collector.OnStartClick(u"held");
    ExpectAllRowsOf("held", {1, 2});
    EXPECT_EQ(panel.Information.ToUtf8(), "采集完成！总共已采集 8 个");
}

namespace {

// Result pages of 22 pages whose images come from a second server: those of
// odd pages a few seconds late, those of even pages never. The page itself
// arrives at once.
class SlowImagesTest : public RunInEngineTest {
protected:
    static constexpr int kPagerPages = 11;

    void SetUp() override {
        RunInEngineTest::SetUp();
        images.OnUnrouted([](const TestRequest& r) {
            TestReply reply = ClosingPage("GIF89a", "image/gif");
            if (r.Path.find("never") != std::string::npos)
                reply.Stream = {{"never", "GIF89a"}};
            else
                reply.WithDelay(3000);
            return reply;
        });
        ASSERT_TRUE(images.Start());
        server.On("/Search", [this](const TestRequest& r) {
            const std::string pageText = QueryValue(r.Query, "page");
            const int number = pageText.empty() ? 1 : std::stoi(pageText);
            std::string html = FixtureMarketplace::SearchPage(QueryValue(r.Query, "keyword"), number, kPagerPages);
            std::string pictures;
            for (int k = 0; k < 4; ++k)
                pictures += "<img src=\"" + images.Url("/" + std::string(number % 2 ? "late" : "never") + "/" +
                                                       std::to_string(number) + "-" + std::to_string(k) + ".gif") +
                            "\">";
            html.insert(html.rfind("</body>"), pictures);
            return TestReply::Page(html).WithHeader("Connection", "close");
        });
    }

    TestServer images;
};

}  // namespace

TEST_F(SlowImagesTest, PageIsLeftAsSoonAsItsListIsThere) {
    collector.FetchTimeLimitMs = static_cast<int32_t>(kHangMs);
    collector.OnStartClick(u"pictures");
    EXPECT_EQ(grid.Rows.size(), static_cast<size_t>(2 * kPagerPages * FixtureMarketplace::kRowsPerPage));
    // The page came in one piece, so the fetcher's first read of its whole
    // document finds the list complete; the next thing it does is go on to
    // the next page, not read again while the images load. Counted, not timed.
    size_t left = 0;
    for (size_t n = 0; n + 1 < page.Navigations.size(); ++n) {
        const auto whole = page.WholeReads.find(n);
        if (whole == page.WholeReads.end() || page.Navigations[n + 1] == page.Navigations[n]) continue;
        ++left;
        EXPECT_EQ(whole->second, 1) << "page " << left;
    }
    EXPECT_EQ(left, static_cast<size_t>(2 * kPagerPages - 1));
}

namespace {

// Every search page is a verification page that reloads itself every reloadMs,
// as the marketplace's do.
class ReloadingVerificationTest : public RunInEngineTest {
protected:
    void SetUp() override {
        RunInEngineTest::SetUp();
        server.On("/Search", [this](const TestRequest&) {
            return ClosingPage("<html><head><meta charset=\"utf-8\"><title>京东安全</title></head><body>"
                               "<p>快速验证</p><script>setTimeout(function(){location.reload();}," +
                               std::to_string(reloadMs.load()) + ");</script></body></html>");
        });
    }

    int Requests() const { return static_cast<int>(server.RequestsTo("/Search").size()); }

    std::atomic<int> reloadMs{1000};
    HookedClock clock;
};

}  // namespace

// The page reloads every second, which is progress to the page's time limit:
// the hand-over must not wait for that limit (the test's is the hang ceiling,
// so only the page's own state can bring the hand-over in time).
TEST_F(ReloadingVerificationTest, HandedOverOnceItHasArrived) {
    collector.FetchTimeLimitMs = static_cast<int32_t>(kHangMs);
    const uint64_t start = GetTickCount64();
    uint64_t askedAt = 0;
    int requestsBefore = 0;
    bool gaveUp = false;
    clock.OnSleep = [&] {
        if (askedAt != 0 || gaveUp) return;
        if (window.AnswerTabsShown) {
            askedAt = GetTickCount64();
            requestsBefore = Requests();
            fetcher.Answer(HandOverReply::Cancel);
        } else if (GetTickCount64() - start > kHangMs / 2) {
            gaveUp = true;
            collector.OnStartClick(Text());  // no hand-over: the stop click
        }
    };
    collector.OnStartClick(u"verify");
    ASSERT_NE(askedAt, 0u) << "no hand-over in " << kHangMs / 2 << " ms";
    EXPECT_EQ(window.HandOvers, 1);
    EXPECT_GE(requestsBefore, 1);
    bool said = false;
    for (const Text& title : window.Titles) said = said || title.ToUtf8().find("出现安全验证") != std::string::npos;
    EXPECT_TRUE(said);
    std::printf("hand-over %llu ms after the run started, %d page loads before it\n",
                static_cast<unsigned long long>(askedAt - start), requestsBefore);
}

// A hand-over that ends the run leaves the page: nothing reaches the
// marketplace afterwards, though the page reloaded twice a second. The answer
// comes while a reloaded document sits whole in the view with its next reload
// still to come, as when the user clicks between two reloads.
TEST_F(ReloadingVerificationTest, NothingLoadsAfterTheHandOverEndsTheRun) {
    reloadMs = 500;
    collector.FetchTimeLimitMs = static_cast<int32_t>(kHangMs);
    struct Case {
        const char* name;
        std::function<void()> answer;
    } cases[] = {
        {"cancel", [&] { fetcher.Answer(HandOverReply::Cancel); }},
        {"stop", [&] { collector.OnStartClick(Text()); }},  // the start button stops a run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.HandOvers = 0;
        int requestsAtHandOver = -1;
        int sleeps = 0;
        bool answered = false, gaveUp = false;
        const uint64_t start = GetTickCount64();
        clock.OnSleep = [&] {
            if (answered || gaveUp || ++sleeps % 10 != 0) return;
            if (GetTickCount64() - start > kHangMs / 2) {
                gaveUp = true;
                collector.OnStartClick(Text());  // no hand-over or no reload: the stop click
                return;
            }
            if (!window.AnswerTabsShown) return;
            if (requestsAtHandOver < 0) requestsAtHandOver = Requests();
            if (Requests() < requestsAtHandOver + 2) return;
            if (RunBrowserScript(view, u"document.readyState;") != u"complete") return;
            answered = true;
            c.answer();
        };
        collector.OnStartClick(u"verify");
        ASSERT_TRUE(answered);
        EXPECT_EQ(window.HandOvers, 1);
        const int requestsAtEnd = Requests();
        PumpFor(6000);  // twelve reloads' time
        EXPECT_EQ(Requests(), requestsAtEnd);
        EXPECT_TRUE(RunBrowserScript(view, u"document.body ? document.body.innerHTML : '';").Contains(u"href=\"ok\""));
    }
}

// A result page of 200,000 nested elements keeps the engine at work for
// minutes. It is named unread, and the next keyword's pages load as usual.
TEST_F(RunInEngineTest, PageThatHangsTheEngineDoesNotTakeTheNextKeywordWithIt) {
    std::string deep = FixtureMarketplace::SearchPage("deep", 1);
    std::string nested;
    for (int k = 0; k < 200000; ++k) nested += "<div>";
    deep.insert(deep.find("<div id=\"J_goodsList\""), nested);
    const TestReply deepReply = TestReply::LargePage(deep).WithHeader("Connection", "close");
    server.On("/Search", [&deepReply](const TestRequest& r) {
        const std::string keyword = QueryValue(r.Query, "keyword");
        if (keyword == "deep") return deepReply;
        const std::string pageText = QueryValue(r.Query, "page");
        return TestReply::Page(FixtureMarketplace::SearchPage(keyword, pageText.empty() ? 1 : std::stoi(pageText)))
            .WithHeader("Connection", "close");
    });
    // The pages that load never go half a minute without progress, however
    // busy the machine, while the deep page keeps the engine at work for
    // minutes; the deep one runs into the limit once the view has asked for
    // it: the test moves the program's clock on then.
    collector.FetchTimeLimitMs = 30000;
    HookedClock clock;
    int sleeps = 0;
    clock.OnSleep = [&] {
        if (++sleeps % 10 != 0 || page.Navigations.empty()) return;
        if (page.Navigations.back().find("keyword=deep") == std::string::npos) return;
        if (server.RequestsTo("/Search").empty()) return;
        clock.Advance(kHangMs / 4);
    };
    collector.OnStartClick(u"deep\nplain");
    EXPECT_EQ(panel.Information.ToUtf8(), "采集完成！总共已采集 8 个，1 页未能读取\r\ndeep 第 1 页");
    // Each of the next keyword's pages came at its first try.
    for (const Text& title : window.Titles) EXPECT_EQ(title.ToUtf8().find("重新获取 >> plain"), std::string::npos);
    ASSERT_EQ(grid.Rows.size(), static_cast<size_t>(2 * FixtureMarketplace::kRowsPerPage));
    for (size_t r = 0; r < grid.Rows.size(); ++r) {
        const int number = static_cast<int>(r) / FixtureMarketplace::kRowsPerPage + 1;
        const std::string sku = FixtureMarketplace::SkuOf("plain", number, static_cast<int>(r) % FixtureMarketplace::kRowsPerPage);
        EXPECT_EQ(grid.Rows[r].cells[6].ToUtf8(), server.Url("/" + sku + ".html"));
    }
}
