// The page fetcher against the loopback marketplace, with a browser view and
// a main window that stand in for the real ones and a clock that makes the
// prescribed waits pass at once.
#include "app/PageFetcher.h"

#include "app/RunControl.h"

#include "foundation/time/CenWuYunHangZhuangTaiLei.h"
#include "foundation/GlobalObjects.h"
#include "platform/os/MessagePump.h"
#include "platform/ui/Application.h"
#include "tests/app/FetchDoubles.h"
#include "tests/support/doubles/FakeMessagePump.h"
#include "tests/support/doubles/FakeTransferClock.h"
#include "tests/support/common/LoopbackEndpoints.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/input/TestInput.h"
#include "tools/testserver/DeadHost.h"
#include "tools/testserver/FixtureMarketplace.h"
#include "tools/testserver/ImageHost.h"
#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

class PageFetcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        const Text base = Text::FromUtf8(server.BaseUrl());
        fetcher.SetEndpoints(LoopbackEndpoints(base));
        run.State.Value = 1;
        server.On("/always-empty", TestReply::Page(""));
    }

    Text Url(const std::string& path) const { return Text::FromUtf8(server.Url(path)); }

    // Over HTTP, or in the browser with markers; end receives how the fetch ended.
    Text Fetch(const Text& url, int32_t browserMode = 0, const Text& markers = Text(), const Text& proxy = Text()) {
        const PageRequest request =
            browserMode == 1 ? PageRequest::SearchPage(url, markers, 5000) : PageRequest::OverHttp(url, u"-1", proxy);
        const FetchResult result = fetcher.Fetch(request, control);
        end = result.End;
        return result.Page;
    }

    bool TitleShown(const std::string& title) const {
        for (const Text& t : window.Titles)
            if (t.ToUtf8() == title) return true;
        return false;
    }

    TestServer server;
    FixtureMarketplace market{server, TestDataPath("marketplace-real")};
    ScriptedClock clock;
    BrowserDouble browser;
    WindowDouble window;
    PageFetcher fetcher{&browser, &window};
    CenWuYunHangZhuangTaiLei run;
    RunControl control{run};
    FetchEnd end = FetchEnd::Page;
    const std::string base = "岑雾·鹭禾 v2.22.0.0";
};

}  // namespace

TEST_F(PageFetcherTest, HttpFetchSendsTheLoginStateAndReadsGbkWithoutCharset) {
    fetcher.Login().Cookies = u"a=1; b=2";
    fetcher.Login().UserAgent = u"Browser/1.0";
    const FetchResult result = fetcher.Fetch(
        PageRequest::OverHttp(Url("/comment/productCommentSummaries.action?referenceIds=11,22&callback=jQuery7000001&_=1"),
                              Url("/Search?keyword=x"), Text()),
        control);
    const Text& page = result.Page;
    // "万" in GBK must not be lost to a UTF-8 reading.
    EXPECT_NE(page.ToUtf8().find("\"CommentCountStr\":\"5万+\""), std::string::npos) << page.ToUtf8();
    EXPECT_EQ(result.End, FetchEnd::Page);
    const auto requests = server.RequestsTo("/comment/productCommentSummaries.action");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("Cookie"), "a=1; b=2");
    // The fetch sends its own user agent and leaves the browser's, as kept, alone.
    EXPECT_EQ(requests[0].Header("User-Agent"), FirefoxUserAgent().ToUtf8());
    EXPECT_EQ(fetcher.Login().UserAgent.ToUtf8(), "Browser/1.0");
    EXPECT_EQ(requests[0].Header("Referer"), server.Url("/Search?keyword=x"));
    EXPECT_FALSE(requests[0].HasHeader("Connection") && requests[0].Header("Connection") == "close");
    EXPECT_EQ(fetcher.RequestCount(), 1);
}

// The cookie text is the search page's: another site named for reviews (or
// items, descriptions) gets none. "localhost" reaches the same loopback server
// under another site's name.
TEST_F(PageFetcherTest, CookieTextGoesOnlyToTheSearchPagesSite) {
    const std::string port = std::to_string(server.Port());
    const std::string ip = "http://127.0.0.1:" + port, name = "http://localhost:" + port;
    struct Case { std::string search, request; bool sent; } cases[] = {
        {ip, ip, true},
        {ip, name, false},
        {name, name, true},
        {name, ip, false},
    };
    fetcher.Login().Cookies = u"pin=1; thor=2";
    const std::string path = "/comment/productCommentSummaries.action?referenceIds=11,22&callback=jQuery7000001&_=1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search + " -> " + c.request);
        server.ClearRequests();
        MarketplaceEndpoints endpoints = fetcher.Endpoints();
        endpoints.Search = Text::FromUtf8(c.search);
        fetcher.SetEndpoints(endpoints);
        Fetch(Text::FromUtf8(c.request + path));
        const auto requests = server.RequestsTo("/comment/productCommentSummaries.action");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].HasHeader("Cookie"), c.sent);
        EXPECT_EQ(requests[0].Header("Cookie"), c.sent ? "pin=1; thor=2" : "");
        EXPECT_EQ(requests[0].Header("User-Agent"), FirefoxUserAgent().ToUtf8());
    }
}

TEST_F(PageFetcherTest, NoResultPage) {
    EXPECT_EQ(Fetch(Url("/Search?keyword=noresult")), Text());
    EXPECT_EQ(end, FetchEnd::NoResult);
}

TEST_F(PageFetcherTest, NoResultPagesInTheBrowser) {
    // The 2021 page matches the pager marker at once; the older one never does.
    for (const char* keyword : {"noresult2021", "noresult"}) {
        EXPECT_EQ(Fetch(Url(std::string("/Search?keyword=") + keyword), 1, u"J_topPage"), Text()) << keyword;
        EXPECT_EQ(end, FetchEnd::NoResult) << keyword;
    }
}

TEST_F(PageFetcherTest, QuickRefetchesThenData) {
    // Each fetch is two transfers (the web access retries an empty body once):
    // three empty requests end within the quick re-fetches, without a wait.
    const Text page = Fetch(Url("/Search?keyword=empty3"));
    EXPECT_NE(page.Find(u"J_topPage"), -1);
    EXPECT_EQ(clock.Slept(), 0u);
}

TEST_F(PageFetcherTest, EmptyPassesWaitBetweenThem) {
    const Text page = Fetch(Url("/Search?keyword=empty9"));
    EXPECT_NE(page.Find(u"J_topPage"), -1);
    EXPECT_GE(clock.Slept(), static_cast<uint64_t>(PageFetcher::kEmptyPassWaitMs));
    EXPECT_LT(clock.Slept(), static_cast<uint64_t>(2 * PageFetcher::kEmptyPassWaitMs));
    EXPECT_TRUE(TitleShown(base + " - 等待 5 秒后，页面没有内容，重新获取 >> " + server.Url("/Search?keyword=empty9")));
    EXPECT_EQ(window.Title().ToUtf8(), base);
}

TEST_F(PageFetcherTest, DeadEndpointEndsAfterBoundedPasses) {
    EXPECT_EQ(Fetch(Url("/always-empty")), Text());
    EXPECT_EQ(end, FetchEnd::NothingCame);
    EXPECT_EQ(static_cast<int>(server.RequestsTo("/always-empty").size()),
              PageFetcher::kMaxEmptyPasses * (PageFetcher::kQuickEmptyRefetches + 1) * 2);
    EXPECT_EQ(clock.Slept(), static_cast<uint64_t>((PageFetcher::kMaxEmptyPasses - 1) * PageFetcher::kEmptyPassWaitMs));
    EXPECT_EQ(run.State.Value, 1);
    EXPECT_EQ(window.Title().ToUtf8(), base);
}

// A service that accepts and never answers, or answers and stalls, costs the
// request and the web access's one retry, not kMaxEmptyPasses groups of them.
// The fetch says whether the service had answered either try (Stalled) or
// neither (NoReply).
TEST_F(PageFetcherTest, ServiceThatRunsOutOfTimeIsNotAskedAgain) {
    using Way = ImageHost::Way;
    const struct {
        const char* name;
        std::vector<Way> tries;  // the ways the service meets the request and its retry
        FetchEnd end;
    } cases[] = {
        {"never answers", {Way::Hangs, Way::Hangs}, FetchEnd::NoReply},
        {"stalls", {Way::StallsInBody, Way::StallsInBody}, FetchEnd::Stalled},
        {"stalls after its headers, then silent", {Way::StallsAfterHeaders, Way::Hangs}, FetchEnd::Stalled},
        {"silent, then stalls after its headers", {Way::Hangs, Way::StallsAfterHeaders}, FetchEnd::Stalled},
    };
    // Each try runs out of time when the service has sent all it sends, not
    // when a busy machine happens to be slow.
    ScopedFakeTransferClock transferClock;
    constexpr int kTimeoutMs = 300;
    fetcher.SetHttpTimeoutMs(kTimeoutMs);
    for (const auto& c : cases) {
        ImageHost service(c.tries);
        service.OnStall([time = transferClock.Shared()] { time->Advance(kTimeoutMs); });
        ASSERT_TRUE(service.Start()) << c.name;
        fetcher.Title().ShowStatus(u"获取评论数 >> (2) 1,2");
        EXPECT_EQ(Fetch(Text::FromUtf8(service.Url("/slow"))), Text()) << c.name;
        // The fetch may have given up on its retry before the service read it.
        service.WaitForRequests(2, kHangMs);
        EXPECT_EQ(service.Paths().size(), 2u) << c.name;
        EXPECT_EQ(clock.Slept(), 0u) << c.name;
        EXPECT_EQ(end, c.end) << c.name;
        EXPECT_EQ(run.State.Value, 1) << c.name;
        // The title still says what the run waited for; the caller goes on from there.
        EXPECT_EQ(window.Title().ToUtf8(), base + " - 获取评论数 >> (2) 1,2") << c.name;
    }
}

// A fetch whose every try got no reply at all, however the host failed, ends
// as NoReply after the same passes as one whose replies came empty, which
// ends as NothingCame: a reply that began and broke off is a reply.
TEST_F(PageFetcherTest, AFetchThatGotNoReplyAtAllSaysSoAfterItsPasses) {
    const struct {
        const char* name;
        std::optional<DeadHost::Kind> host;  // else the marketplace's empty page
        FetchEnd end;
    } cases[] = {
        {"refused", DeadHost::Kind::Refuses, FetchEnd::NoReply},
        {"reset", DeadHost::Kind::Resets, FetchEnd::NoReply},
        {"closed without a byte", DeadHost::Kind::ClosesSilently, FetchEnd::NoReply},
        {"a name that does not resolve", DeadHost::Kind::Unresolvable, FetchEnd::NoReply},
        {"a reply broken off", DeadHost::Kind::BreaksOffReply, FetchEnd::NothingCame},
        {"empty pages", std::nullopt, FetchEnd::NothingCame},
    };
    for (const auto& c : cases) {
        DeadHost dead(c.host.value_or(DeadHost::Kind::Refuses));
        if (c.host) {
            ASSERT_TRUE(dead.Start()) << c.name;
        }
        const uint64_t sleptBefore = clock.Slept();
        EXPECT_EQ(Fetch(c.host ? Text::FromUtf8(dead.Url("/d")) : Url("/always-empty")), Text()) << c.name;
        EXPECT_EQ(end, c.end) << c.name;
        EXPECT_EQ(clock.Slept() - sleptBefore,
                  static_cast<uint64_t>((PageFetcher::kMaxEmptyPasses - 1) * PageFetcher::kEmptyPassWaitMs))
            << c.name;
        EXPECT_EQ(run.State.Value, 1) << c.name;
    }
}

// The wait between passes shows why; the caller's status comes back for the next pass.
TEST_F(PageFetcherTest, TheCallersStatusReturnsAfterAnEmptyPassWait) {
    fetcher.Title().ShowStatus(u"获取评论数 >> (2) 1,2");
    window.Titles.Clear();
    EXPECT_EQ(Fetch(Url("/always-empty")), Text());
    const std::string waiting = base + " - 获取评论数 >> (2) 1,2";
    const std::string pass = base + " - 等待 5 秒后，页面没有内容，重新获取 >> " + server.Url("/always-empty");
    std::vector<std::string> titles;
    for (const Text& t : window.Titles) titles.push_back(t.ToUtf8());
    EXPECT_EQ(titles, (std::vector<std::string>{pass, waiting, pass, waiting}));
    EXPECT_EQ(window.Title().ToUtf8(), waiting);
}

TEST_F(PageFetcherTest, StopDuringTheEmptyPassWait) {
    clock.OnSleep = [&](uint64_t) {
        if (clock.Slept() >= 1000) run.State.Value = -1;
    };
    EXPECT_EQ(Fetch(Url("/always-empty")), Text());
    EXPECT_EQ(end, FetchEnd::Stopped);
    EXPECT_LT(clock.Slept(), 1100u);
    EXPECT_EQ(server.RequestsTo("/always-empty").size(), 8u);
}

TEST_F(PageFetcherTest, ErrorCodeWaitsAMinute) {
    const Text page = Fetch(Url("/errorcode"));
    EXPECT_EQ(page.ToUtf8(), "{\"errorCode\":\"605\"}");
    EXPECT_GE(clock.Slept(), 60000u);
    EXPECT_EQ(browser.CookieDeletes, 1);
    EXPECT_TRUE(TitleShown(base + " - 出现errorCode(605)错误，采集太快所致。自动等待一分钟"));
    EXPECT_EQ(window.Title().ToUtf8(), base);
}

TEST_F(PageFetcherTest, StopDuringTheErrorCodeWait) {
    clock.OnSleep = [&](uint64_t) {
        if (clock.Slept() >= 1000) run.State.Value = -1;
    };
    // The error reply is no page of the run's.
    EXPECT_EQ(Fetch(Url("/errorcode")), Text());
    EXPECT_EQ(end, FetchEnd::Stopped);
    EXPECT_LT(clock.Slept(), 1100u);
    EXPECT_EQ(run.State.Value, -1);
}

TEST_F(PageFetcherTest, ScriptMentioningUrlIsNoRedirect) {
    const Text page = Fetch(Url("/4040404.html"));
    EXPECT_NE(page.Find(u"p-parameter"), -1);
    EXPECT_EQ(window.HandOvers, 0);
}

TEST_F(PageFetcherTest, JsonLoginHandOverContinue) {
    browser.Navigate(Url("/"));  // the home page's cookies, one HttpOnly
    window.SelectTab(0);
    clock.OnSleep = [&](uint64_t) {
        if (!window.AnswerTabsShown || fetcher.HandOverAnswer() != HandOverReply::None) return;
        // The user logs in in the page, then clicks "continue".
        browser.Navigate(Url("/login-submit"));
        fetcher.Answer(HandOverReply::Continue);
    };
    const Text page = Fetch(Url("/3030304.html"));
    EXPECT_NE(page.Find(u"p-parameter"), -1) << page.ToUtf8();
    EXPECT_EQ(window.HandOvers, 1);
    EXPECT_FALSE(window.AnswerTabsShown);
    EXPECT_EQ(window.SelectedTab(), 0);
    // The login page was opened twice (the second navigation after 500 ms).
    ASSERT_GE(browser.Navigations.Count(), 3);
    EXPECT_EQ(browser.Navigations[1].ToUtf8(), "https://" + server.HostPort() + "/new/login.aspx");
    EXPECT_EQ(browser.Navigations[2], browser.Navigations[1]);
    EXPECT_EQ(window.Saves, 1);
    EXPECT_EQ(window.SavedCookies.ToUtf8(), "home=1; hsess=2; login=ok");
    EXPECT_EQ(window.SavedUserAgent.ToUtf8(), "BrowserDouble/1.0");
    const auto requests = server.RequestsTo("/3030304.html");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].Header("Cookie"), "home=1; hsess=2; login=ok");
    EXPECT_EQ(run.State.Value, 1);
}

TEST_F(PageFetcherTest, JsonRedirectHandOverCancel) {
    clock.OnSleep = [&](uint64_t) {
        if (window.AnswerTabsShown && fetcher.HandOverAnswer() == HandOverReply::None) fetcher.Answer(HandOverReply::Cancel);
    };
    const Text page = Fetch(Url("/3030303.html"));
    EXPECT_EQ(page.ToUtf8(), "{\"url\":\"/verify\"}");
    EXPECT_EQ(end, FetchEnd::Cancelled);
    EXPECT_EQ(run.State.Value, -1);
    EXPECT_EQ(browser.Navigations[0].ToUtf8(), server.Url("/verify"));
    EXPECT_EQ(window.Saves, 0);
    EXPECT_FALSE(window.AnswerTabsShown);
}

TEST_F(PageFetcherTest, StopDuringHandOver) {
    clock.OnSleep = [&](uint64_t) {
        if (window.AnswerTabsShown) run.State.Value = -1;
    };
    EXPECT_EQ(Fetch(Url("/3030303.html")), Text());
    EXPECT_EQ(end, FetchEnd::Stopped);
    EXPECT_FALSE(window.AnswerTabsShown);
    EXPECT_EQ(window.SelectedTab(), 1);  // the browser tab stays
}

// A verification or login page is handed over as soon as it has arrived whole,
// also when it reloads itself (each reload a new document, which would count as
// progress until the page limit); meanwhile the title says what the user is to
// do, and afterwards it shows again what it showed before.
TEST_F(PageFetcherTest, HandOverComesAtOnceAndTheTitleSaysWhy) {
    struct Case {
        const char* name;
        std::string path;
        int32_t browserMode;
        bool reloads;
        std::string status;
    } cases[] = {
        {"verification", "/Search?keyword=verify", 1, false,
         "出现安全验证，请在“登录或验证”页中完成验证，完成后点击“我已完成登录或验证，继续采集”"},
        {"reloading verification", "/Search?keyword=verify", 1, true,
         "出现安全验证，请在“登录或验证”页中完成验证，完成后点击“我已完成登录或验证，继续采集”"},
        {"reloading login", "/Search?keyword=login", 1, true,
         "需要登录，请在“登录或验证”页中登录，完成后点击“我已完成登录或验证，继续采集”"},
        {"login redirect", "/3030304.html", 0, false,
         "需要登录，请在“登录或验证”页中登录，完成后点击“我已完成登录或验证，继续采集”"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        browser.ReloadsItself = c.reloads;
        window.HandOvers = 0;
        run.State.Value = 1;
        fetcher.Title().ShowStatus(u"获取关键词最大页数 >> abc");
        const uint64_t start = clock.Slept();
        uint64_t askedAfter = 0;
        std::string titleMeanwhile;
        clock.OnSleep = [&](uint64_t) {
            if (!window.AnswerTabsShown || askedAfter != 0) return;
            askedAfter = clock.Slept() - start;
            titleMeanwhile = window.Title().ToUtf8();
            fetcher.Answer(HandOverReply::Cancel);
        };
        Fetch(Url(c.path), c.browserMode, u"J_topPage");
        EXPECT_EQ(window.HandOvers, 1);
        // Navigations and the hand-over's own 500 ms, never a time limit.
        EXPECT_GT(askedAfter, 0u);
        EXPECT_LT(askedAfter, 1000u);
        EXPECT_EQ(titleMeanwhile, base + " - " + c.status);
        EXPECT_EQ(window.Title().ToUtf8(), base + " - 获取关键词最大页数 >> abc");
    }
}

// With the run over there is nobody to pass the verification: the view stops
// and leaves the page, which might otherwise reload for ever.
TEST_F(PageFetcherTest, HandOverThatEndsTheRunLeavesThePage) {
    struct Case {
        const char* name;
        std::function<void()> answer;
    } cases[] = {
        {"cancel", [&] { fetcher.Answer(HandOverReply::Cancel); }},
        {"stop", [&] { run.State.Value = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        browser.Blanks = browser.Stops = 0;
        run.State.Value = 1;
        clock.OnSleep = [&](uint64_t) {
            if (window.AnswerTabsShown && fetcher.HandOverAnswer() == HandOverReply::None) c.answer();
        };
        Fetch(Url("/Search?keyword=verify"), 1, u"J_topPage");
        EXPECT_EQ(run.State.Value, -1);
        EXPECT_GE(browser.Stops, 1);
        EXPECT_EQ(browser.Blanks, 1);
        EXPECT_EQ(browser.Html().ToUtf8(), "<a href=\"ok\">");
        EXPECT_FALSE(window.AnswerTabsShown);
    }
}

TEST_F(PageFetcherTest, BrowserFetchMatchesMarkers) {
    const Text page = Fetch(Url("/Search?keyword=abc"), 1, u"J_topPage");
    EXPECT_NE(page.Find(u"gl-item"), -1);
    EXPECT_EQ(browser.Navigations.Count(), 2);
    EXPECT_EQ(browser.Blanks, 1);
    EXPECT_EQ(clock.Slept(), 200u);  // between the navigations, then one poll
}

// A page given up at its time limit is discarded in the view, where the engine
// may still be at work on it; an accepted one is not.
TEST_F(PageFetcherTest, PageGivenUpIsDiscardedInTheView) {
    Fetch(Url("/Search?keyword=abc"), 1, u"J_topPage");
    EXPECT_EQ(browser.Discards, 0);
    EXPECT_NE(Fetch(Url("/Search?keyword=abc"), 1, u"no-such-marker").Find(u"gl-item"), -1);
    EXPECT_EQ(browser.Discards, 1);
}

TEST_F(PageFetcherTest, BrowserVerificationAutoContinue) {
    fetcher.SetAutoContinue(true);
    const Text clean = Text::FromUtf8("<div id=\"J_topPage\"><i>1</i></div>");
    uint64_t handOverStart = 0;
    clock.OnSleep = [&](uint64_t tick) {
        if (!window.AnswerTabsShown) return;
        if (handOverStart == 0) handOverStart = tick;
        if (tick - handOverStart >= 2000) browser.PageOverride = &clean;  // verified within 2 seconds
    };
    const Text page = Fetch(Url("/Search?keyword=verify"), 1, u"J_topPage");
    EXPECT_EQ(page, clean);
    EXPECT_EQ(window.HandOvers, 1);
    EXPECT_EQ(window.Saves, 1);
    EXPECT_EQ(run.State.Value, 1);
}

// The hand-over sleeps until a message comes: ten minutes without
// auto-continue cost a handful of wake-ups, not one per second. The option
// switched on meanwhile acts when it is switched: the title says so at once
// and the page, verified by then, is looked at without another sleep. It is
// switched between two of the quiet wait's one-minute looks, so that only a
// wait the switch wakes passes.
TEST_F(PageFetcherTest, HandOverSleepsUntilAMessageAndFollowsTheOption) {
    ScopedFakeMessagePump pump;
    const Text clean = Text::FromUtf8("<div id=\"J_topPage\"><i>1</i></div>");
    int waitsAtStart = -1;
    bool switched = false;
    int sleepsAfterSwitch = 0;
    clock.OnSleep = [&](uint64_t tick) {
        if (!window.AnswerTabsShown) return;
        if (switched) ++sleepsAfterSwitch;
        if (waitsAtStart >= 0) return;
        waitsAtStart = pump->waits;
        pump->At(tick + 610000, [&] {
            browser.PageOverride = &clean;
            fetcher.SetAutoContinue(true);
            switched = true;
        });
    };
    const Text page = Fetch(Url("/Search?keyword=verify"), 1, u"J_topPage");
    EXPECT_EQ(page, clean);
    EXPECT_EQ(window.HandOvers, 1);
    ASSERT_GE(waitsAtStart, 0);
    EXPECT_LE(pump->waits - waitsAtStart, 2 + 660000 / 60000 + 2);
    EXPECT_EQ(sleepsAfterSwitch, 0);
    const auto said = [&](const std::string& what) {
        for (const Text& t : window.Titles)
            if (t.ToUtf8().find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(said("完成后点击“我已完成登录或验证，继续采集”"));
    EXPECT_TRUE(said("完成后自动继续采集"));
    EXPECT_EQ(run.State.Value, 1);
}

// A quit asked of the application (the desktop session ending), not through
// the main window's close, ends a hand-over as a stop: its wait, which returns
// at once while a quit is pending, must not go round again.
TEST_F(PageFetcherTest, AQuitOfTheApplicationEndsAHandOver) {
    bool quitAsked = false, spun = false;
    int reads = 0;
    clock.OnSleep = [&](uint64_t) {
        if (!window.AnswerTabsShown || quitAsked) return;
        quitAsked = true;
        // A hand-over that goes on past the quit spins without sleeping: it
        // reads the clock, and is stopped here so that it fails, not hangs.
        clock.OnRead = [&] {
            if (++reads <= 100000 || spun) return;
            spun = true;
            run.State.Value = -1;
        };
        Application::Quit(0);
    };
    Fetch(Url("/3030303.html"));
    clock.OnRead = nullptr;
    clock.OnSleep = nullptr;
    const bool quitStillPending = IsQuitRequested();
    TestInput::ForgetQuit();
    EXPECT_TRUE(quitAsked);
    EXPECT_FALSE(spun) << "the hand-over went round " << reads << " times past the quit";
    EXPECT_EQ(end, FetchEnd::Stopped);
    EXPECT_FALSE(window.AnswerTabsShown);
    // The quit is the program's to act on afterwards.
    EXPECT_TRUE(quitStillPending);
}

// On a busy machine each 10 ms pass of the hand-over wait takes longer: the
// page is still checked 3 s into the hand-over by the clock, not after 300 passes.
TEST_F(PageFetcherTest, HandOverChecksThePageByTheClockOnABusyMachine) {
    fetcher.SetAutoContinue(true);
    const Text clean = Text::FromUtf8("<div id=\"J_topPage\"><i>1</i></div>");
    uint64_t handOverStart = 0, handOverEnd = 0;
    clock.OnSleep = [&](uint64_t tick) {
        if (!window.AnswerTabsShown) return;
        if (handOverStart == 0) {
            handOverStart = tick;
            browser.PageOverride = &clean;  // verified at once
            clock.Lag = 90;
        }
        handOverEnd = tick;
    };
    const Text page = Fetch(Url("/Search?keyword=verify"), 1, u"J_topPage");
    EXPECT_EQ(page, clean);
    EXPECT_EQ(window.HandOvers, 1);
    EXPECT_GE(handOverEnd - handOverStart, 2900u);
    EXPECT_LE(handOverEnd - handOverStart, 3100u);
}

TEST_F(PageFetcherTest, ProxyLinesInTurnWithoutCookies) {
    fetcher.Login().Cookies = u"secret=1";
    const Text proxy = Text::FromUtf8(server.HostPort() + ",u1,p1\n" + server.HostPort() + ",u2,p2");
    fetcher.SetRequestCount(58);
    // Through a proxy nothing is checked: the login redirect comes back as it is.
    EXPECT_EQ(Fetch(Url("/3030304.html"), 0, Text(), proxy).ToUtf8(),
              "{\"url\":\"//" + server.HostPort() + "/new/login.aspx\"}");
    Fetch(Url("/1.html"), 0, Text(), proxy);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].ProxyForm);
    EXPECT_EQ(requests[0].Header("Proxy-Authorization"), "Basic dTE6cDE=");
    EXPECT_EQ(requests[1].Header("Proxy-Authorization"), "Basic dTI6cDI=");
    for (const auto& r : requests) EXPECT_FALSE(r.HasHeader("Cookie"));
    EXPECT_NE(requests[0].Header("Connection"), "close");
    EXPECT_EQ(requests[1].Header("Connection"), "close");  // the 60th request
    EXPECT_EQ(window.HandOvers, 0);
}
