#include "platform/browser/EdgeBrowserBox.h"

#include "platform/browser/BrowserProfile.h"
#include "platform/browser/BrowserRuntime.h"
#include "platform/browser/WebViewCookieManager.h"
#include "platform/browser/WebViewHostWnd.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowlessTimer.h"
#include "tests/support/common/BrowserTestSupport.h"
#include "tests/support/input/ClickTarget.h"
#include "tests/support/input/TestInput.h"
#include "tools/testserver/TestCertificate.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string U8(const Text& t) { return t.ToUtf8(); }
Text T(const std::string& s) { return Text::FromUtf8(s); }

const char* kLatePage =
    "<html><body><p>waiting</p><script>"
    "setTimeout(function(){var d=document.createElement('div');d.id='J_'+'marker';"
    "d.textContent='ready';document.body.appendChild(d);},300);"
    "</script></body></html>";

class EdgeBrowserBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.On("/page", ClosingPage("<html><body><p>OLDMARK</p></body></html>"));
        server_.On("/late", ClosingPage(kLatePage));
        server_.On("/set-cookies", ClosingPage("<p>cookies</p>")
                                       .WithHeader("Set-Cookie", "plain=1; Path=/")
                                       .WithHeader("Set-Cookie", "secret=2; Path=/; HttpOnly")
                                       .WithHeader("Set-Cookie", "deep=3; Path=/other"));
        server_.On("/other/echo", ClosingPage("<p>echo</p>"));
        server_.On("/echo", ClosingPage("<p>echo</p>"));
        server_.On("/favicon.ico", ClosingPage("", "image/x-icon"));
        ASSERT_TRUE(server_.Start());
        ASSERT_TRUE(box_.CreateWindowIn(nullptr));
        box_.Move(0, 0, 800, 600);
        box_.NavigationCompleted.Bind([this](ObjectBase*, intptr_t, EventArgs& a) {
            ++completed_;
            lastOk_ = a.Arg1 != 0;
            return 0;
        });
        box_.GetCookieManager()->DeleteAllCookies();
    }

    // Loads the address and waits (bounded) for the navigation to end.
    bool Load(const std::string& url) {
        int before = completed_;
        if (!box_.Navigate(T(url))) return false;
        return PumpUntil(kHangMs, [&] { return completed_ > before; }) && lastOk_;
    }

    // The page's HTML. A busy engine may not answer within a script's time
    // limit: the script is then sent again.
    Text Html() {
        Text html;
        PumpUntil(kHangMs, [&] {
            int status = 0;
            html = box_.GetHostWnd()->ExecuteScriptSync(u"document.documentElement.outerHTML", &status);
            return status != -2;
        });
        return html;
    }

    // The view's document, read again while the engine is too busy to answer.
    BrowserDocument ReadDocument() {
        BrowserDocument d;
        PumpUntil(kHangMs, [&] {
            d = box_.GetHostWnd()->ReadDocument();
            return d.Serial != 0;
        });
        return d;
    }

    TestServer server_;
    EdgeBrowserBox box_;
    int completed_ = 0;
    bool lastOk_ = false;
};

TEST_F(EdgeBrowserBoxTest, PollingFindsContentAddedLater) {
    // Only the page's script can put the marker there: the served text lacks it.
    ASSERT_EQ(std::string(kLatePage).find("J_marker"), std::string::npos);
    ASSERT_TRUE(Load(server_.Url("/late")));
    EXPECT_TRUE(PumpUntil(kHangMs, [&] { return Html().Contains(u"J_marker"); }));
}

TEST_F(EdgeBrowserBoxTest, SlowScriptTimesOutAndItsResultIsDropped) {
    // The slow script waits for a reply the server holds at a gate: it ends
    // when the test opens it, however fast or slow the machine is.
    TestReply held = ClosingPage("");
    held.Stream = {{"slow", "done"}};
    server_.On("/held", held);
    ASSERT_TRUE(Load(server_.Url("/page")));
    WebViewHostWnd* host = box_.GetHostWnd();
    // A wait that did not end at its limit would end here, with the late result.
    const uintptr_t backstop = WindowlessTimer::Start(static_cast<int>(kHangMs), [this](uintptr_t id) {
        WindowlessTimer::Kill(id);
        server_.OpenGate("slow");
    });
    uint64_t start = GetTickCount64();
    int status = 0;
    Text slow = host->ExecuteScriptSync(T("(function(){var r=new XMLHttpRequest();r.open('GET','" +
                                          server_.Url("/held") + "',false);r.send();return 'slow';})()"),
                                        &status);
    int64_t waited = static_cast<int64_t>(GetTickCount64() - start);
    WindowlessTimer::Kill(backstop);
    EXPECT_EQ(slow, Text());
    EXPECT_EQ(status, -2);
    EXPECT_GE(waited, WebViewHostWnd::kSyncWaitMs - 50);
    // While the page is still busy the next call times out too.
    Text second = host->ExecuteScriptSync(u"'second'", &status);
    EXPECT_EQ(second, Text());
    EXPECT_EQ(status, -2);
    // Once the page is free, the late 'slow' and 'second' land in slots nobody
    // reads: a later call gets its own result.
    server_.OpenGate("slow");
    Text third;
    PumpUntil(kHangMs, [&] {
        third = host->ExecuteScriptSync(u"'third'", &status);
        return status != -2;
    });
    EXPECT_EQ(third, Text(u"\"third\""));
}

// A click given while a script runs waits for the caller: the call takes no
// input, so no click's work (an export, a list's box) runs inside a page's
// read and holds its result past the call's limit.
TEST_F(EdgeBrowserBoxTest, AClickDuringAScriptComesAfterTheCallReturns) {
    TestReply held = ClosingPage("");
    held.Stream = {{"slow", "done"}};
    server_.On("/held", held);
    ASSERT_TRUE(Load(server_.Url("/page")));
    ClickTarget target;
    ASSERT_TRUE(PumpUntil(kHangMs, [&] { return TestInput::IsOnScreen(target.face); }));
    // Runs inside the call while the script waits at the gate: the click
    // comes, then the script may end.
    TestInput::PostQueuedCall([&] {
        TestInput::QueueClickAsTheWindowSystemDoes(target.face);
        server_.OpenGate("slow");
    });
    target.busy = true;
    int status = 0;
    const Text result = box_.GetHostWnd()->ExecuteScriptSync(
        T("(function(){var r=new XMLHttpRequest();r.open('GET','" + server_.Url("/held") +
          "',false);r.send();return 'slow';})()"),
        &status);
    target.busy = false;
    EXPECT_EQ(target.clicks, 0);
    EXPECT_FALSE(target.clickedWhileBusy);
    // A busy engine may answer after the limit; an answer in time is the script's.
    if (status == 0) EXPECT_EQ(result, Text(u"\"slow\""));
    EXPECT_TRUE(WaitWithMessagesFor(kHangMs, [&] { return target.clicks == 1; }));
}

TEST_F(EdgeBrowserBoxTest, ResultsComeBackAsJsonText) {
    ASSERT_TRUE(Load(server_.Url("/page")));
    struct Case {
        const char16_t* script;
        const char16_t* json;
    };
    const Case cases[] = {
        {u"'a\"b\\n'", u"\"a\\\"b\\n\""},
        {u"'中文'", u"\"中文\""},
        {u"1+1", u"2"},
        {u"1.5", u"1.5"},
        {u"true", u"true"},
        {u"({x:1})", u"{\"x\":1}"},
        {u"[1,'a']", u"[1,\"a\"]"},
        {u"null", u""},
        {u"undefined", u""},
        {u"throw new Error('boom')", u""},
        {u"this is not script", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U8(box_.GetHostWnd()->ExecuteScriptSync(c.script)), U8(c.json)) << U8(c.script);
}

TEST_F(EdgeBrowserBoxTest, ServerCookiesMatchTheRulesAndSurviveTheBlankPage) {
    WebViewCookieManager* jar = box_.GetCookieManager();
    WebViewHostWnd* host = box_.GetHostWnd();
    ASSERT_TRUE(Load(server_.Url("/set-cookies")));
    // Empty address: the page shown.
    EXPECT_EQ(U8(host->GetCookiesSync(jar, Text())), "plain=1; secret=2");
    EXPECT_EQ(U8(host->GetCookiesSync(jar, T(server_.Url("/other/x")))), "deep=3; plain=1; secret=2");
    EXPECT_EQ(U8(host->GetCookiesSync(jar, T(server_.Url("/otherwise")))), "plain=1; secret=2");

    ASSERT_TRUE(box_.NavigateToString(u"<a href=\"ok\">"));
    ASSERT_TRUE(PumpUntil(kHangMs, [&] { return Html().Contains(u"<a href="); }));
    // The blank page is not a web page: the empty address still means the last one.
    EXPECT_EQ(U8(host->GetCookiesSync(jar, Text())), "plain=1; secret=2");

    // The engine sends what the mirror says.
    ASSERT_TRUE(Load(server_.Url("/other/echo")));
    auto echo = server_.RequestsTo("/other/echo");
    ASSERT_EQ(echo.size(), 1u);
    EXPECT_EQ(echo[0].Header("Cookie"), "deep=3; plain=1; secret=2");

    jar->DeleteAllCookies();
    EXPECT_EQ(U8(host->GetCookiesSync(jar, Text())), "");
    ASSERT_TRUE(Load(server_.Url("/echo")));
    auto after = server_.RequestsTo("/echo");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_FALSE(after[0].HasHeader("Cookie"));
    EXPECT_EQ(U8(host->GetCookiesSync(jar, Text())), "");
}

// The engine does not report the cookies it reloads at the next start; the
// mirror's own file must hold the ones that outlive the program.
TEST_F(EdgeBrowserBoxTest, LastingCookiesAreKeptForTheNextStart) {
    server_.On("/login", ClosingPage("<p>login</p>")
                             .WithHeader("Set-Cookie", "thor=abc; Path=/; Max-Age=3600; HttpOnly")
                             .WithHeader("Set-Cookie", "visit=1; Path=/"));
    ASSERT_TRUE(Load(server_.Url("/login")));
    const Text file = BrowserProfile::KeptCookiesFile();
    ASSERT_FALSE(file.IsEmpty());
    auto keptFor = [&](const std::string& url) {
        ByteBlock bytes;
        WebViewCookieManager next;
        if (!ReadWholeFile(file, bytes) || !next.LoadKept(bytes)) return std::string("(unreadable)");
        return next.GetCookies(T(url)).ToUtf8();
    };
    EXPECT_TRUE(PumpUntil(kHangMs, [&] { return keptFor(server_.Url("/")) == "thor=abc"; })) << keptFor(server_.Url("/"));
    struct stat st {};
    ASSERT_EQ(stat(file.ToUtf8().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    box_.GetCookieManager()->DeleteAllCookies();
    EXPECT_TRUE(PumpUntil(kHangMs, [&] { return keptFor(server_.Url("/")).empty(); })) << keptFor(server_.Url("/"));
}

TEST_F(EdgeBrowserBoxTest, UserAgentIsTheEnginesWithoutItsToken) {
    Text ua = box_.GetHostWnd()->GetUserAgent();
    EXPECT_FALSE(ua.IsEmpty());
    EXPECT_FALSE(ua.Contains(u"QtWebEngine"));
    EXPECT_TRUE(ua.Contains(u"Chrome/"));
    EXPECT_FALSE(ua.Contains(u"  "));
    ASSERT_TRUE(Load(server_.Url("/echo")));
    auto seen = server_.RequestsTo("/echo");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Header("User-Agent"), U8(ua));
}

TEST_F(EdgeBrowserBoxTest, BlankPageReplacesTheOldOneAndIsNoNavigationsOwn) {
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(Load(server_.Url("/page")));
        ASSERT_TRUE(Html().Contains(u"OLDMARK"));
        ASSERT_TRUE(box_.NavigateToString(u"<a href=\"ok\">"));
        EXPECT_TRUE(PumpUntil(kHangMs, [&] { return Html().Contains(u"<a href="); }));
        EXPECT_FALSE(Html().Contains(u"OLDMARK"));
    }
    // Also after a stop part-way through a page whose image never comes: the
    // engine may then never report the blank page's load, but it shows it.
    TestReply never = ClosingPage("");
    never.Stream = {{"never", "GIF89a"}};
    server_.On("/never.gif", never);
    server_.On("/pictured", ClosingPage("<p>PICTURED</p><img src=\"/never.gif\">"));
    for (int delay : {0, 150, 250}) {
        ASSERT_TRUE(box_.Navigate(T(server_.Url("/pictured"))));
        ASSERT_TRUE(PumpUntil(kHangMs, [&] { return Html().Contains(u"PICTURED"); }));
        PumpFor(static_cast<uint32_t>(delay));
        box_.Stop();
        ASSERT_TRUE(box_.NavigateToString(u"<a href=\"ok\">"));
        EXPECT_TRUE(PumpUntil(kHangMs, [&] { return Html().Contains(u"<a href="); })) << delay;
    }
    // The blank page, first read after the next Navigate (whose reply the gate
    // holds), is not that navigation's document.
    server_.On("/held", never);
    ASSERT_TRUE(box_.Navigate(T(server_.Url("/held"))));
    const BrowserDocument blank = ReadDocument();
    EXPECT_TRUE(blank.Html.Contains(u"<a href=")) << U8(blank.Html);
    EXPECT_FALSE(blank.FromLastNavigation);
}

TEST_F(EdgeBrowserBoxTest, DiscardedPageNoLongerHoldsUpTheNext) {
    ASSERT_TRUE(Load(server_.Url("/set-cookies")));
    // A script that never ends keeps the page's renderer at work for good.
    server_.On("/busy", ClosingPage("<p>BUSY</p><script>for(;;){}</script>"));
    ASSERT_TRUE(box_.Navigate(T(server_.Url("/busy"))));
    WebViewHostWnd* host = box_.GetHostWnd();
    int status = 0;
    ASSERT_TRUE(PumpUntil(kHangMs, [&] {
        host->ExecuteScriptSync(u"1", &status);
        return !server_.RequestsTo("/busy").empty() && status == -2;
    }));

    ASSERT_TRUE(box_.DiscardPage());
    // The new page's empty document, read after the next Navigate (whose reply
    // the gate holds), is not that navigation's.
    TestReply never = ClosingPage("");
    never.Stream = {{"never", "<p>never</p>"}};
    server_.On("/never", never);
    ASSERT_TRUE(box_.Navigate(T(server_.Url("/never"))));
    const BrowserDocument empty = ReadDocument();
    EXPECT_FALSE(empty.FromLastNavigation) << U8(empty.Address);

    // The next page loads, with the cookies and the events as before.
    ASSERT_TRUE(Load(server_.Url("/other/echo")));
    EXPECT_TRUE(Html().Contains(u"<p>echo</p>"));
    const auto echo = server_.RequestsTo("/other/echo");
    ASSERT_EQ(echo.size(), 1u);
    EXPECT_EQ(echo[0].Header("Cookie"), "deep=3; plain=1; secret=2");
    EXPECT_EQ(U8(host->GetCookiesSync(box_.GetCookieManager(), Text())), "deep=3; plain=1; secret=2");
    EXPECT_EQ(U8(box_.GetSource()), server_.Url("/other/echo"));
    const BrowserDocument loaded = ReadDocument();
    EXPECT_TRUE(loaded.FromLastNavigation);
    EXPECT_TRUE(loaded.Whole);
}

TEST_F(EdgeBrowserBoxTest, NavigateTakesWebAddressesOnly) {
    struct Case {
        const char16_t* url;
        bool accepted;
    };
    const Case cases[] = {
        {u"javascript:document.title='x'", false},
        {u"file:///etc/passwd", false},
        {u"data:text/html,<p>x</p>", false},
        {u"", false},
        {u"http://", false},
        {u"about:blank", true},
    };
    for (const Case& c : cases) EXPECT_EQ(box_.Navigate(c.url), c.accepted) << U8(c.url);
    // Characters a browser escapes itself are escaped, not refused (a search
    // keyword may hold them).
    server_.On("/a%20b%7Cc%22d", ClosingPage("<p>odd</p>"));
    ASSERT_TRUE(Load(server_.Url("/a b|c\"d?k=手机 x")));
    auto odd = server_.RequestsTo("/a%20b%7Cc%22d");
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(odd[0].Target, "/a%20b%7Cc%22d?k=%E6%89%8B%E6%9C%BA%20x");
}

TEST_F(EdgeBrowserBoxTest, PopupWindowsAreSuppressed) {
    ASSERT_TRUE(Load(server_.Url("/page")));
    server_.On("/popup", ClosingPage("<p>popup</p>"));
    box_.GetHostWnd()->ExecuteScriptSync(T("window.open('" + server_.Url("/popup") + "'); 1"));
    PumpFor(500);
    EXPECT_EQ(server_.RequestsTo("/popup").size(), 0u);
}

TEST_F(EdgeBrowserBoxTest, CertificateErrorsAreNeverAccepted) {
    TestCertificate certificate;
    ASSERT_TRUE(certificate.IsValid());
    TestServer tls;
    tls.On("/secret", ClosingPage("<p>SECRETMARK</p>"));
    ASSERT_TRUE(tls.StartTls(certificate));
    int before = completed_;
    ASSERT_TRUE(box_.Navigate(T(tls.Url("/secret"))));
    ASSERT_TRUE(PumpUntil(kHangMs, [&] { return completed_ > before; }));
    EXPECT_FALSE(lastOk_);
    EXPECT_EQ(tls.RequestsTo("/secret").size(), 0u);
    EXPECT_FALSE(Html().Contains(u"SECRETMARK"));
}

TEST_F(EdgeBrowserBoxTest, EventsReportTheNavigation) {
    Text started, source;
    box_.NavigationStarting.Bind([&](ObjectBase*, intptr_t, EventArgs& a) { started = a.TextArg; return 0; });
    box_.SourceChanged.Bind([&](ObjectBase*, intptr_t, EventArgs& a) { source = a.TextArg; return 0; });
    ASSERT_TRUE(Load(server_.Url("/page")));
    EXPECT_EQ(U8(started), server_.Url("/page"));
    EXPECT_EQ(U8(source), server_.Url("/page"));
    EXPECT_EQ(U8(box_.GetSource()), server_.Url("/page"));
}

TEST_F(EdgeBrowserBoxTest, HandlersMayDestroyTheWindow) {
    box_.NavigationCompleted.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
        ++completed_;
        box_.DestroyWindow();
        return 0;
    });
    int before = completed_;
    ASSERT_TRUE(box_.Navigate(T(server_.Url("/page"))));
    EXPECT_TRUE(PumpUntil(kHangMs, [&] { return completed_ > before; }));
    EXPECT_FALSE(box_.IsWindowCreated());
    EXPECT_EQ(box_.GetHostWnd(), nullptr);
    PumpFor(100);
}

TEST_F(EdgeBrowserBoxTest, WindowDestroyedDuringAScriptWait) {
    ASSERT_TRUE(Load(server_.Url("/page")));
    WebViewHostWnd* host = box_.GetHostWnd();
    uintptr_t timer = WindowlessTimer::Start(100, [this](uintptr_t id) {
        WindowlessTimer::Kill(id);
        box_.DestroyWindow();
    });
    Text r = host->ExecuteScriptSync(u"(function(){var t=Date.now();while(Date.now()-t<1000){}return 1;})()");
    WindowlessTimer::Kill(timer);
    EXPECT_EQ(r, Text());
    EXPECT_FALSE(box_.IsWindowCreated());
}

TEST(EdgeBrowserBoxWithoutWindow, AnswersEmpty) {
    EdgeBrowserBox box;
    EXPECT_FALSE(box.IsWindowCreated());
    EXPECT_EQ(box.GetHostWnd(), nullptr);
    EXPECT_FALSE(box.Navigate(u"http://127.0.0.1/"));
    EXPECT_FALSE(box.NavigateToString(u"<a href=\"ok\">"));
    EXPECT_EQ(box.GetSource(), Text());
    box.Stop();
    WebViewHostWnd host;
    EXPECT_EQ(host.ExecuteScriptSync(u"1"), Text());
    EXPECT_EQ(host.GetUserAgent(), Text());
}

TEST(BrowserProfileTest, FolderIsOwnerOnlyAndRuntimeIsFound) {
    EdgeBrowserBox box;
    ASSERT_TRUE(box.CreateWindowIn(nullptr));
    struct stat st {};
    ASSERT_EQ(stat(EdgeBrowserBox::ProfileFolder().ToUtf8().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // As root the engine only starts without its sandbox; the suites leave
    // that to the program.
    if (geteuid() == 0) {
        EXPECT_NE(getenv("QTWEBENGINE_DISABLE_SANDBOX"), nullptr);
    }

    EXPECT_TRUE(EdgeBrowserBox::GetRuntimeVersion().Contains(u"Chromium"));
    EXPECT_EQ(MissingBrowserRuntimeParts(), Text());
    SetBrowserRuntimeProbe([] { return Text(); });
    EXPECT_EQ(EdgeBrowserBox::GetRuntimeVersion(), Text());
    SetBrowserRuntimeProbe(nullptr);
    EXPECT_FALSE(EdgeBrowserBox::GetRuntimeVersion().IsEmpty());
}

}  // namespace

namespace {

// Without its helper process the engine would abort the whole program; the
// view must refuse to start instead.
TEST(BrowserRuntimeTest, MissingHelperProcessIsReportedAndNoWindowIsMade) {
    const char* old = getenv("QTWEBENGINEPROCESS_PATH");
    std::string saved = old ? old : "";
    setenv("QTWEBENGINEPROCESS_PATH", "/nonexistent/QtWebEngineProcess", 1);
    Text missing = MissingBrowserRuntimeParts();
    Text version = GetBrowserRuntimeVersion();
    EdgeBrowserBox box;
    bool created = box.CreateWindowIn(nullptr);
    if (old) setenv("QTWEBENGINEPROCESS_PATH", saved.c_str(), 1); else unsetenv("QTWEBENGINEPROCESS_PATH");
    EXPECT_EQ(U8(missing), "/nonexistent/QtWebEngineProcess");
    EXPECT_EQ(version, Text());
    EXPECT_FALSE(created);
    EXPECT_EQ(BrowserRuntimePackages(), Text(u"libqt6webenginecore6-bin libqt6webengine6-data"));
}

}  // namespace

namespace {

// A form made hidden, a page on it (shown with the form or hidden at first, as
// the program's browser tab), the view on that page, and the count of the
// view's completed navigations. The view and the form go at the end.
struct ViewOnAPage {
    WinControl form;
    WinControl page;
    EdgeBrowserBox box;
    int completed = 0;

    bool Make(bool pageShown) {
        form.Move(0, 0, 640, 480);
        form.SetVisible(false);
        page.Move(0, 0, 640, 480);
        page.SetVisible(pageShown);
        box.Move(10, 20, 400, 300);
        if (!form.Create(nullptr) || !page.Create(&form) || !box.CreateWindowIn(&page)) return false;
        box.NavigationCompleted.Bind([this](ObjectBase*, intptr_t, EventArgs&) { return ++completed; });
        return true;
    }
    // Navigates to url and waits until that navigation has completed.
    bool Load(const std::string& url) {
        const int before = completed;
        return box.Navigate(T(url)) && PumpUntil(kHangMs, [&] { return completed > before; });
    }
    ~ViewOnAPage() {
        box.DestroyWindow();
        form.DestroyWindow();
        PumpFor(50);
    }
};

// Placed in another window like any component; the parent's end takes the view with it.
TEST(EdgeBrowserBoxInAForm, LivesInsideItsParentWindow) {
    TestServer server;
    server.On("/page", ClosingPage("<p>INFORM</p>"));
    server.On("/favicon.ico", ClosingPage(""));
    ASSERT_TRUE(server.Start());
    WinControl form;
    form.Move(0, 0, 640, 480);
    ASSERT_TRUE(form.Create(nullptr));
    EdgeBrowserBox box;
    box.Move(10, 20, 400, 300);
    ASSERT_TRUE(box.CreateWindowIn(&form));
    ASSERT_NE(box.NativeWidget(), nullptr);
    EXPECT_EQ(TestInput::NativeParentOf(box), form.NativeWidget());
    EXPECT_EQ(box.GetParent(), &form);
    EXPECT_EQ(box.GetLeft(), 10);
    EXPECT_EQ(box.GetWidth(), 400);

    int completed = 0;
    box.NavigationCompleted.Bind([&](ObjectBase*, intptr_t, EventArgs&) { return ++completed; });
    ASSERT_TRUE(box.Navigate(T(server.Url("/page"))));
    ASSERT_TRUE(PumpUntil(kHangMs, [&] { return completed > 0; }));
    EXPECT_TRUE(box.GetHostWnd()->ExecuteScriptSync(u"document.body.innerText").Contains(u"INFORM"));

    form.DestroyWindow();
    EXPECT_FALSE(box.IsWindowCreated());
    EXPECT_EQ(box.GetHostWnd(), nullptr);
    EXPECT_FALSE(box.Navigate(T(server.Url("/page"))));
    EXPECT_EQ(box.GetHostWnd(), nullptr);
    PumpFor(50);
}

// The view's drawing widget is in place before its window is first made, so
// showing the window and loading a page never make the window anew: the window
// manager's close button keeps addressing the window that is there. The view
// is on the screen with the window, or on a page hidden at first and shown
// once the window is up (the program's browser tab).
TEST(EdgeBrowserBoxInAForm, WindowIsMadeOnceWhenItShowsAndLoads) {
    TestServer server;
    server.On("/page", ClosingPage("<p>ONCE</p>"));
    server.On("/favicon.ico", ClosingPage(""));
    ASSERT_TRUE(server.Start());
    for (bool hiddenAtFirst : {false, true}) {
        SCOPED_TRACE(hiddenAtFirst ? "on a page shown later" : "shown with the window");
        ViewOnAPage v;
        ASSERT_TRUE(v.Make(!hiddenAtFirst));
        std::shared_ptr<int> changes = TestInput::WatchNativeWindowChanges(v.form);
        ASSERT_NE(changes, nullptr);

        TestInput::ShowAndActivate(v.form);
        PumpFor(100);
        v.page.Show();
        ASSERT_TRUE(v.Load(server.Url("/page")));
        PumpFor(200);
        EXPECT_EQ(*changes, 1) << "the window was destroyed and made again";
    }
}

// A view on a page that is hidden at first (the program's browser tab) starts
// its page (engine side, page process, drawing widget) with its first load,
// not when it is made: the start cost the program's first window some 50 ms of
// processor time although the page loads only once the window is on the
// screen. The page draws in the window first made (WindowIsMadeOnce...).
TEST(EdgeBrowserBoxInAForm, PageOnAHiddenPageStartsWithItsFirstLoad) {
    TestServer server;
    server.On("/page", ClosingPage("<p>FIRST</p>"));
    server.On("/favicon.ico", ClosingPage(""));
    ASSERT_TRUE(server.Start());
    ViewOnAPage v;
    ASSERT_TRUE(v.Make(false));
    TestInput::ShowAndActivate(v.form);
    PumpFor(200);
    EXPECT_EQ(TestInput::CountNativeDescendantsOfClass(v.box, "QQuickWidget"), 0)
        << "the page started before its first load";

    ASSERT_TRUE(v.Load(server.Url("/page")));
    EXPECT_EQ(TestInput::CountNativeDescendantsOfClass(v.box, "QQuickWidget"), 1);
    EXPECT_TRUE(v.box.GetHostWnd()->ExecuteScriptSync(u"document.body.innerText").Contains(u"FIRST"));
}

// On a display whose GL draws on the processor (Xvfb's is Mesa's llvmpipe) the
// window holding the view is not composed through GL: there every change of
// the window (the brand strip's slide, fifty a second) was a GL composition of
// the whole window, almost half a core while the program sat idle. The page
// still shows on the screen when the page holding it is shown, as the
// program's browser tab does for a login.
TEST(EdgeBrowserBoxInAForm, WindowIsNotComposedThroughSoftwareGlAndThePageShows) {
    TestServer server;
    server.On("/red", ClosingPage("<html><body style='margin:0;background:#ff0000'><p>RED</p></body></html>"));
    server.On("/favicon.ico", ClosingPage(""));
    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(Application::QuickDrawsInSoftware()) << "Xvfb's GL draws on the processor";
    ViewOnAPage v;
    ASSERT_TRUE(v.Make(false));
    TestInput::ShowAndActivate(v.form);
    PumpFor(100);
    EXPECT_FALSE(TestInput::NativeWindowComposedThroughGl(v.form));

    ASSERT_TRUE(v.Load(server.Url("/red")));
    v.page.Show();
    constexpr uint32_t kRed = 0x0000FF;
    EXPECT_TRUE(PumpUntil(kHangMs, [&] { return TestInput::ScreenColorAt(v.box, 200, 150) == kRed; }))
        << std::hex << TestInput::ScreenColorAt(v.box, 200, 150);
    EXPECT_FALSE(TestInput::NativeWindowComposedThroughGl(v.form));
}

// A page put in place of a discarded one draws on the screen, in the same
// window and in place of the old one's drawing widget, and the window still
// goes cleanly.
TEST(EdgeBrowserBoxInAForm, NewPageAfterADiscardDrawsInTheSameWindow) {
    TestServer server;
    server.On("/page", ClosingPage("<p>FIRST</p>"));
    server.On("/next", ClosingPage("<html><body style='margin:0;background:#ff0000'><p>NEXT</p></body></html>"));
    server.On("/favicon.ico", ClosingPage(""));
    ASSERT_TRUE(server.Start());
    WinControl form;
    form.Move(0, 0, 640, 480);
    form.SetVisible(false);
    ASSERT_TRUE(form.Create(nullptr));
    EdgeBrowserBox box;
    box.Move(10, 20, 400, 300);
    ASSERT_TRUE(box.CreateWindowIn(&form));
    std::shared_ptr<int> changes = TestInput::WatchNativeWindowChanges(form);
    ASSERT_NE(changes, nullptr);
    TestInput::ShowAndActivate(form);
    int completed = 0;
    box.NavigationCompleted.Bind([&](ObjectBase*, intptr_t, EventArgs&) { return ++completed; });
    ASSERT_TRUE(box.Navigate(T(server.Url("/page"))));
    ASSERT_TRUE(PumpUntil(kHangMs, [&] { return completed > 0; }));

    ASSERT_TRUE(box.DiscardPage());
    ASSERT_TRUE(box.Navigate(T(server.Url("/next"))));
    ASSERT_TRUE(PumpUntil(kHangMs, [&] { return completed > 1; }));
    PumpFor(200);
    EXPECT_TRUE(box.GetHostWnd()->ExecuteScriptSync(u"document.body.innerText").Contains(u"NEXT"));
    // The old page's drawing widget goes once the event loop runs again.
    EXPECT_EQ(TestInput::CountNativeDescendantsOfClass(box, "QQuickWidget", true), 1);
    EXPECT_EQ(*changes, 1) << "the window was destroyed and made again";
    // And it is on the screen.
    constexpr uint32_t kRed = 0x0000FF;
    EXPECT_TRUE(PumpUntil(kHangMs, [&] { return TestInput::ScreenColorAt(box, 200, 150) == kRed; }))
        << std::hex << TestInput::ScreenColorAt(box, 200, 150);
    box.DestroyWindow();
    form.DestroyWindow();
    PumpFor(50);
}

}  // namespace

TEST_F(EdgeBrowserBoxTest, ReadDocumentTellsTheNavigationsOwnDocumentAndWhenItIsWhole) {
    TestReply held = TestReply::Page("").WithHeader("Connection", "close");
    held.ContentType = "text/html; charset=utf-8";
    held.Stream = {{"", "<html><body><p>FIRST</p>"}, {"rest", "<p>REST</p></body></html>"}};
    server_.On("/held", held);
    ASSERT_TRUE(Load(server_.Url("/page")));
    WebViewHostWnd* host = box_.GetHostWnd();
    const BrowserDocument old = ReadDocument();
    ASSERT_NE(old.Serial, 0);
    EXPECT_TRUE(old.Whole);
    EXPECT_EQ(ReadDocument().Serial, old.Serial);  // one document, one serial

    ASSERT_TRUE(box_.Navigate(T(server_.Url("/held"))));
    // Until the new document arrives, the old one is still read, but not as this navigation's.
    const BrowserDocument before = host->ReadDocument();
    if (before.Serial == old.Serial) {
        EXPECT_FALSE(before.FromLastNavigation);
    }
    BrowserDocument part;
    ASSERT_TRUE(PumpUntil(kHangMs, [&] {
        part = host->ReadDocument();
        return part.Html.Contains(u"FIRST");
    }));
    EXPECT_TRUE(part.FromLastNavigation);
    EXPECT_GT(part.Serial, old.Serial);
    EXPECT_FALSE(part.Whole);
    EXPECT_FALSE(part.Loaded);
    EXPECT_EQ(U8(part.Address), server_.Url("/held"));

    server_.OpenGate("rest");
    BrowserDocument whole;
    ASSERT_TRUE(PumpUntil(kHangMs, [&] {
        whole = host->ReadDocument();
        return whole.Whole;
    }));
    EXPECT_EQ(whole.Serial, part.Serial);
    EXPECT_TRUE(whole.Html.Contains(u"REST"));
    EXPECT_TRUE(whole.FromLastNavigation);

    // A document an earlier navigation brought, never read before the next
    // Navigate, is still not that navigation's (the gate holds even the new
    // reply's start, so the view keeps the earlier document however long).
    TestReply never = TestReply::Page("");
    never.Stream = {{"never", "<p>never</p>"}};
    server_.On("/never", never);
    ASSERT_TRUE(Load(server_.Url("/page")));
    ASSERT_TRUE(box_.Navigate(T(server_.Url("/never"))));
    const BrowserDocument earlier = ReadDocument();
    EXPECT_EQ(U8(earlier.Address), server_.Url("/page"));
    EXPECT_GT(earlier.Serial, whole.Serial);
    EXPECT_FALSE(earlier.FromLastNavigation);
}
