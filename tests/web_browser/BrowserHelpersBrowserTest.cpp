/*
 * Runs the browser helpers against a real browser view and a local test server. The fixture
 * registers the pages, opens the view in its own window, counts completed navigations and deletes
 * all cookies, so each test starts clean. Load waits for that count to move; the polling test
 * instead navigates and reads the page by script as the page fetcher does.
 */
#include "web/browser/BrowserHelpers.h"

#include "platform/browser/EdgeBrowserBox.h"
#include "platform/browser/WebViewCookieManager.h"
#include "tests/support/common/BrowserTestSupport.h"

#include <gtest/gtest.h>

namespace {

std::string U8(const Text& t) { return t.ToUtf8(); }
Text T(const std::string& s) { return Text::FromUtf8(s); }

// The marker class name is built by concatenation, so the served text never holds it; the div
// appears 300 ms after load.
const char* kLatePage =
    "<html><body><p>waiting</p><script>"
    "setTimeout(function(){var d=document.createElement('div');d.className='J_'+'topPage';"
    "document.body.appendChild(d);},300);</script></body></html>";

class BrowserHelpersBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.On("/search", ClosingPage(kLatePage));
        server_.On("/login", ClosingPage("<p>LOGIN</p>")
                                 .WithHeader("Set-Cookie", "thor=abc; Path=/")
                                 .WithHeader("Set-Cookie", "pin=u1; Path=/; HttpOnly"));
        server_.On("/favicon.ico", ClosingPage("", "image/x-icon"));
        ASSERT_TRUE(server_.Start());
        ASSERT_TRUE(view_.CreateWindowIn(nullptr));
        // Each completed navigation bumps the counter that Load waits on.
        view_.NavigationCompleted.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
            ++completed_;
            return 0;
        });
        // Cookies are cleared after the window is up, so cookies left from an earlier test never
        // reach the assertions.
        view_.GetCookieManager()->DeleteAllCookies();
    }
    bool Load(const std::string& url) {
        int before = completed_;
        // Fails when navigation is refused or no new completion arrives within kHangMs.
        return view_.Navigate(T(url)) && PumpUntil(kHangMs, [&] { return completed_ > before; });
    }

    TestServer server_;
    EdgeBrowserBox view_;
    int completed_ = 0;
};

// The page fetcher's way: navigate twice 100 ms apart, poll every 100 ms.
TEST_F(BrowserHelpersBrowserTest, PollingSeesContentAddedAfterLoad) {
    const Text script = u"document.documentElement.outerHTML;";
    // Only the page's script can put the marker there (how many polls that
    // takes depends on the machine's load, so it is not asserted).
    ASSERT_EQ(std::string(kLatePage).find("J_topPage"), std::string::npos);
    ASSERT_TRUE(view_.Navigate(T(server_.Url("/search"))));
    PumpFor(100);
    ASSERT_TRUE(view_.Navigate(T(server_.Url("/search"))));
    Text page;
    const uint64_t end = GetTickCount64() + kHangMs;
    // Polling stops once the marker shows up, or when the kHangMs deadline passes.
    while (!page.Contains(u"J_topPage") && GetTickCount64() < end) {
        PumpFor(100);
        page = RunBrowserScript(view_, script);
    }
    EXPECT_TRUE(page.Contains(u"<div class=\"J_topPage\"></div>")) << U8(page);
    EXPECT_TRUE(page.StartsWith(u"<html>"));
    // After Stop the view loads a string page; waiting until its link appears proves the old
    // document has gone, and the marker with it.
    view_.Stop();
    ASSERT_TRUE(view_.NavigateToString(u"<a href=\"ok\">"));
    EXPECT_TRUE(PumpUntil(kHangMs, [&] { return RunBrowserScript(view_, script).Contains(u"<a href="); }));
    EXPECT_FALSE(RunBrowserScript(view_, script).Contains(u"J_topPage"));
}

TEST_F(BrowserHelpersBrowserTest, ScriptTextComesBackUnescaped) {
    ASSERT_TRUE(Load(server_.Url("/search")));
    // The script's string result comes back unescaped, with \n as CR LF, and a null result gives
    // empty text.
    EXPECT_EQ(U8(RunBrowserScript(view_, u"'a\"b\\\\c\\n中'")), "a\"b\\c\r\n中");
    EXPECT_EQ(U8(RunBrowserScript(view_, u"null")), "");
}

TEST_F(BrowserHelpersBrowserTest, LoginCookiesOutliveTheBlankPage) {
    ASSERT_TRUE(Load(server_.Url("/login")));
    // The HttpOnly cookie is included, and the cookies are joined with "; ".
    EXPECT_EQ(U8(GetBrowserCookies(view_)), "thor=abc; pin=u1");
    ASSERT_TRUE(view_.NavigateToString(u"<a href=\"ok\">"));
    ASSERT_TRUE(PumpUntil(kHangMs, [&] { return RunBrowserScript(view_, u"document.documentElement.outerHTML;").Contains(u"<a href="); }));
    // The next run starts here: the login cookies are still there.
    EXPECT_EQ(U8(GetBrowserCookies(view_)), "thor=abc; pin=u1");
    // A different path on the same host gets the same cookies, since both were set with Path=/.
    EXPECT_EQ(U8(GetBrowserCookies(view_, T(server_.Url("/any/where")))), "thor=abc; pin=u1");
    view_.GetCookieManager()->DeleteAllCookies();
    EXPECT_EQ(U8(GetBrowserCookies(view_)), "");
}

TEST_F(BrowserHelpersBrowserTest, UserAgentWithoutEngineToken) {
    // The browser's user agent must start like a common browser's and carry no QtWebEngine token.
    Text ua = GetBrowserUserAgent(view_);
    EXPECT_TRUE(ua.StartsWith(u"Mozilla/5.0 ")) << U8(ua);
    EXPECT_FALSE(ua.Contains(u"QtWebEngine"));
}

}  // namespace
