/*
 * Exercises NetAccess against a loopback TestServer. It covers what a request carries and how
 * replies are decoded and recorded. It covers the limits and refusals that end a transfer with an
 * empty body, and cancelling from another thread. It also covers cookies kept by the engine,
 * proxies, TLS trust and copying. Most tests share one fixture whose single WebResponse is
 * overwritten by each call, so each check reads the latest reply. Afterwards the requests the
 * server recorded show what actually went over the wire.
 */
#include "platform/net/NetAccess.h"

#include "platform/core/Limits.h"
#include "platform/net/TransferCancel.h"
#include "platform/net/WebResponse.h"
#include "tools/testserver/FixtureMarketplace.h"
#include "tools/testserver/StandardPages.h"
#include "tools/testserver/TestCertificate.h"
#include "tools/testserver/TestConnectProxy.h"
#include "tools/testserver/TestServer.h"
#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

namespace {

// Server addresses and header texts are built as std::string; this converts them to the Text the
// API takes.
Text T(const std::string& s) { return Text::FromUtf8(s); }

class NetAccessTest : public ::testing::Test {
protected:
    // The standard pages give /echo, /gzip, /set-cookies and the others the tests use without
    // registering them. A server that fails to start ends the test before any request.
    void SetUp() override {
        AddStandardPages(server);
        ASSERT_TRUE(server.Start());
    }
    // The arguments after the cookies stay empty, so these requests use no proxy and no proxy
    // credentials.
    bool Get(const std::string& path, const TextArray& headers = {}, const Text& cookies = {},
             int timeoutMs = kAnswerMs) {
        return net.SendRequest(reply, T(server.Url(path)), NetAccess::Get, nullptr, headers, cookies, {}, {}, {}, {},
                               timeoutMs);
    }
    TestServer server;
    NetAccess net;
    WebResponse reply;
};

// libcurl (with the libraries it brings) and libpsl are opened at the first
// request and the first domain question, not with the program.
TEST_F(NetAccessTest, LibcurlAndLibpslAreOpenedAtTheirFirstUse) {
    // The threadsafe style re-runs the test binary for the child. Libraries that earlier tests
    // loaded in the parent therefore do not show up in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each exit code names the step that failed. Code 2 means a library was already mapped at the
    // start. Code 3 means the domain question gave the wrong answer or mapped the wrong library.
    // Code 4 means the request failed or libcurl was still absent. std::_Exit ends the child
    // without running destructors or exit handlers.
    EXPECT_EXIT(
        {
            if (IsMappedIntoProcess("libcurl.so") || IsMappedIntoProcess("libpsl.so")) std::_Exit(2);
            const bool same = NetAccess::SameRegistrableDomain(u"item.jd.com", u"search.jd.com");
            if (!same || !IsMappedIntoProcess("libpsl.so") || IsMappedIntoProcess("libcurl.so")) std::_Exit(3);
            const bool got = Get("/echo?q=1");
            std::_Exit(got && IsMappedIntoProcess("libcurl.so") ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

// The header lines arrive split into name and value. The cookie text becomes one Cookie header.
// The client also offers gzip and sends no Expect header.
TEST_F(NetAccessTest, GetSendsHeaderLinesAndCookieTextAndAcceptsEveryEncoding) {
    ASSERT_TRUE(Get("/echo?q=1&x=%20", {u"User-Agent: Probe/1.0", u"Referer: http://r.example/"}, u"k=v; k2=v2"));
    EXPECT_EQ(reply.StatusCode, 200);
    EXPECT_EQ(std::string(reply.Body.View()), "GET /echo?q=1&x=%20");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const TestRequest& r = requests[0];
    EXPECT_EQ(r.Method, "GET");
    EXPECT_EQ(r.Path, "/echo");
    EXPECT_EQ(r.Query, "q=1&x=%20");
    EXPECT_EQ(r.Header("User-Agent"), "Probe/1.0");
    EXPECT_EQ(r.Header("Referer"), "http://r.example/");
    EXPECT_EQ(r.Header("Cookie"), "k=v; k2=v2");
    EXPECT_NE(r.Header("Accept-Encoding").find("gzip"), std::string::npos);
    EXPECT_FALSE(r.HasHeader("Expect"));
}

// A plain request adds none of these headers by its own choice.
TEST_F(NetAccessTest, NoUserAgentOrCookieUnlessGiven) {
    ASSERT_TRUE(Get("/echo"));
    auto r = server.Requests().at(0);
    EXPECT_FALSE(r.HasHeader("User-Agent"));
    EXPECT_FALSE(r.HasHeader("Cookie"));
    EXPECT_FALSE(r.HasHeader("Referer"));
}

// The body goes out only when a pointer is passed, so POST without one reaches the server with an
// empty body.
TEST_F(NetAccessTest, MethodsAndBodies) {
    ByteBlock body(std::string_view("a=1&b=2"));
    struct Case { int method; const char* name; bool withBody; } cases[] = {
        {NetAccess::Post, "POST", true}, {NetAccess::Post, "POST", false}, {NetAccess::Put, "PUT", true},
        {NetAccess::Patch, "PATCH", true}, {NetAccess::Delete, "DELETE", false}, {NetAccess::Options, "OPTIONS", false},
    };
    for (const auto& c : cases) {
        // Cleared on each pass, so at(0) is this case's request.
        server.ClearRequests();
        ASSERT_TRUE(net.SendRequest(reply, T(server.Url("/echo")), c.method, c.withBody ? &body : nullptr, {}, {}, {},
                                    {}, {}, {}, kAnswerMs)) << c.name;
        auto r = server.Requests().at(0);
        EXPECT_EQ(r.Method, c.name);
        EXPECT_EQ(r.Body, c.withBody ? "a=1&b=2" : "") << c.name;
    }
    server.ClearRequests();
    // HEAD gets status 200 but an empty body, although /echo answers GET with text.
    ASSERT_TRUE(
        net.SendRequest(reply, T(server.Url("/echo")), NetAccess::Head, nullptr, {}, {}, {}, {}, {}, {}, kAnswerMs));
    EXPECT_EQ(server.Requests().at(0).Method, "HEAD");
    EXPECT_TRUE(reply.Body.IsEmpty());
    EXPECT_EQ(reply.StatusCode, 200);
}

TEST_F(NetAccessTest, GzipBodyIsDecoded) {
    // The text is only found if the gzip body was decompressed before being handed back.
    ASSERT_TRUE(Get("/gzip"));
    EXPECT_NE(std::string(reply.Body.View()).find(kChinesePageTextUtf8), std::string::npos);
}

// The benchmarks' big pages: served whole with their length and never
// compressed, although the client accepts gzip.
TEST_F(NetAccessTest, LargePagesOfTheTestServerComeUncompressed) {
    // About 300 kB, which is larger than any standard page.
    const std::string page = "<html>" + std::string(300000, 'x') + "</html>";
    server.On("/large", TestReply::LargePage(page));
    ASSERT_TRUE(Get("/large"));
    EXPECT_EQ(reply.Body.View(), page);
    bool lengthSent = false;
    for (const Text& line : reply.HeaderLines) {
        EXPECT_FALSE(line.StartsWith(u"Content-Encoding:", true)) << line.ToUtf8();
        // The Content-Length line must match exactly, with the page's size in decimal.
        lengthSent = lengthSent || line == Text::FromUtf8("Content-Length: " + std::to_string(page.size()));
    }
    EXPECT_TRUE(lengthSent);
    ASSERT_TRUE(Get("/large"));  // served again from the same bytes
    EXPECT_EQ(reply.Body.Size(), static_cast<int>(page.size()));
}

// So are the captured pages of the test marketplace: compressing them takes the
// server longer than a client's time limit on a busy machine.
TEST_F(NetAccessTest, CapturedPagesOfTheTestMarketplaceComeUncompressed) {
    // Registers the captured pages from the test data on the running server.
    FixtureMarketplace market(server, TestDataPath("marketplace-real"));
    for (const char* path : {"/Search?keyword=real2024", "/Search?keyword=real2019", "/Search?keyword=noresult2021",
                             "/3888216.html", "/10086901967625.html"}) {
        ASSERT_TRUE(Get(path)) << path;
        // More than 500 bytes shows a real captured page came back, not a short error page.
        EXPECT_GT(reply.Body.Size(), 500) << path;
        for (const Text& line : reply.HeaderLines)
            EXPECT_FALSE(line.StartsWith(u"Content-Encoding:", true)) << path << ": " << line.ToUtf8();
    }
}

TEST_F(NetAccessTest, SetCookieValuesAndHeaderLinesOfEveryResponse) {
    // The redirect carries its own Set-Cookie. Cookies of every response are therefore gathered in
    // arrival order: r=0 from the 302, then a and b from the final page.
    server.On("/to-cookies", TestReply::Redirect(302, "/set-cookies").WithHeader("Set-Cookie", "r=0"));
    ASSERT_TRUE(Get("/to-cookies"));
    EXPECT_EQ(std::string(reply.Body.View()), "cookies");
    ASSERT_EQ(reply.SetCookies.Count(), 3);
    EXPECT_EQ(reply.SetCookies[0], u"r=0");
    EXPECT_EQ(reply.SetCookies[1], u"a=1; Path=/");
    EXPECT_EQ(reply.SetCookies[2], u"b=2; HttpOnly");
    // HeaderLines holds the lines of each response one after another, so the first status line is
    // the redirect's.
    ASSERT_GE(reply.HeaderLines.Count(), 4);
    EXPECT_TRUE(reply.HeaderLines[0].StartsWith(u"HTTP/1.1 302"));
    // A value of -1 means not found. The second 200 status must come after the 302's Location
    // line.
    int location = -1, secondStatus = -1;
    for (int i = 0; i < reply.HeaderLines.Count(); ++i) {
        if (reply.HeaderLines[i].StartsWith(u"Location:")) location = i;
        if (i > 0 && reply.HeaderLines[i].StartsWith(u"HTTP/1.1 200")) secondStatus = i;
    }
    EXPECT_GT(location, 0);
    EXPECT_GT(secondStatus, location);
    // FinalUrl is the address after the redirect, not the one requested.
    EXPECT_EQ(reply.FinalUrl, T(server.Url("/set-cookies")));
}

// The engine orders cookies its own way.
bool HasBothCookies(const TestRequest& r) {
    std::string c = r.Header("Cookie");
    return c == "a=1; b=2" || c == "b=2; a=1";
}

// The cookies set by the first page must come back on the next request without being passed in.
TEST_F(NetAccessTest, CookieEngineKeepsCookiesUntilCleared) {
    ASSERT_TRUE(Get("/set-cookies"));
    ASSERT_TRUE(Get("/echo"));
    EXPECT_TRUE(HasBothCookies(server.Requests().back()));
    NetAccess copy;
    // The copy sees the same cookie store, which shows the handle is shared.
    ASSERT_TRUE(copy.Assign(net));  // copies share the handle
    ASSERT_TRUE(
        copy.SendRequest(reply, T(server.Url("/echo")), NetAccess::Get, nullptr, {}, {}, {}, {}, {}, {}, kAnswerMs));
    EXPECT_TRUE(HasBothCookies(server.Requests().back()));
    net.ClearCookies();
    ASSERT_TRUE(Get("/echo"));
    EXPECT_FALSE(server.Requests().back().HasHeader("Cookie"));
    // Cookies are set again here. This way the missing header after Reset comes from the new
    // handle, not from the earlier clear.
    ASSERT_TRUE(Get("/set-cookies"));
    net.Reset();  // a new handle knows no cookies
    ASSERT_TRUE(Get("/echo"));
    EXPECT_FALSE(server.Requests().back().HasHeader("Cookie"));
}

// A 303 turns the POST into a GET at its target; /echo's body shows which method arrived.
TEST_F(NetAccessTest, PostRedirectedWith303ContinuesAsGet) {
    server.On("/form", TestReply::Redirect(303, "/echo"));
    ByteBlock body(std::string_view("x=1"));
    ASSERT_TRUE(
        net.SendRequest(reply, T(server.Url("/form")), NetAccess::Post, &body, {}, {}, {}, {}, {}, {}, kAnswerMs));
    EXPECT_EQ(std::string(reply.Body.View()), "GET /echo");
}

TEST_F(NetAccessTest, FailuresGiveAnEmptyBody) {
    // Time-out with a partial wait: nothing of a late reply is kept.
    server.On("/slow", TestReply::Page("late").WithDelay(kHangMs));
    // A 200 ms limit against a reply delayed by kHangMs. The reply reports an error code and keeps
    // no body.
    EXPECT_FALSE(Get("/slow", {}, {}, 200));
    EXPECT_TRUE(reply.Body.IsEmpty());
    EXPECT_NE(reply.ErrorCode, 0);

    // Nobody listens on the port any more.
    TestServer gone;
    // Starting and then stopping a server leaves a port on which nobody listens.
    ASSERT_TRUE(gone.Start());
    std::string url = gone.Url("/x");
    gone.Stop();
    EXPECT_FALSE(net.SendRequest(reply, T(url), NetAccess::Get, nullptr, {}, {}, {}, {}, {}, {}, kAnswerMs));
    EXPECT_TRUE(reply.Body.IsEmpty());

    // A body above the limit ends the transfer, with or without a length announced.
    net.SetMaxBodyBytes(1000);
    server.On("/big", TestReply::Page(std::string(5000, 'x'), "application/octet-stream"));
    EXPECT_FALSE(Get("/big"));
    EXPECT_TRUE(reply.Body.IsEmpty());
    // 50000 repeated bytes compress to little on the wire, so only the decoded size can exceed the
    // limit.
    TestReply gz = TestReply::Page(std::string(50000, 'x'));  // small on the wire, large decoded
    gz.Gzip = true;
    server.On("/big-gzip", gz);
    EXPECT_FALSE(Get("/big-gzip"));
    EXPECT_TRUE(reply.Body.IsEmpty());
    // A small page still passes under the same limit, so the limit does not block everything.
    ASSERT_TRUE(Get("/utf8-plain"));
    EXPECT_FALSE(reply.Body.IsEmpty());

    // Header lines without end.
    TestReply many = TestReply::Page("body");
    // 200 header lines of 8000 bytes each make about 1.6 MB of headers, and the transfer fails.
    for (int i = 0; i < 200; ++i) many.WithHeader("X-Filler-" + std::to_string(i), std::string(8000, 'h'));
    server.On("/many-headers", many);
    EXPECT_FALSE(Get("/many-headers"));
    EXPECT_TRUE(reply.Body.IsEmpty());
}

// A cancel from another thread ends a transfer that would otherwise wait for
// its time-out (far beyond the test's own), keeps nothing of the reply and
// leaves the handle fit for the next transfer.
TEST_F(NetAccessTest, CancelEndsTheTransferAtOnce) {
    // The Stream entries make /stalls send part of a body and then stop part-way, as the case name
    // says.
    TestReply stalls = TestReply::Page("");
    stalls.Stream = {{"", "the first half, "}, {"never", "the rest"}};
    server.On("/silent", TestReply::Page("late").WithDelay(kHangMs));
    server.On("/stalls", stalls);
    server.On("/to-silent", TestReply::Redirect(302, "/silent"));
    struct Case {
        const char* name;
        const char* path;
        // Requests the server sees before the cancel; 0: cancelled before the start.
        int requestsBefore;
    } cases[] = {
        {"before the start", "/silent", 0},
        {"no answer", "/silent", 1},
        {"reply stalls part-way", "/stalls", 1},
        {"answer of a redirect's target", "/to-silent", 2},
    };
    for (const Case& k : cases) {
        server.ClearRequests();
        NetRequest request;
        request.url = T(server.Url(k.path));
        // Twice kHangMs, so only the cancel can end the transfer in time; TimedOut must stay
        // false.
        request.timeoutMs = static_cast<int>(kHangMs) * 2;
        request.cancel = std::make_shared<TransferCancel>();
        // Cancelled before the thread starts, so the server must see no request at all.
        if (k.requestsBefore == 0) request.cancel->Cancel();
        bool got = true;
        // The lambda captures by reference, and join comes before got and reply are read.
        std::thread transfer([&] { got = net.SendRequest(reply, request); });
        if (k.requestsBefore > 0) {
            // Waits until the server has counted that many requests. For the redirect case, 2
            // means the redirect was followed before the cancel.
            EXPECT_TRUE(server.WaitForRequests(k.requestsBefore, kHangMs)) << k.name;
            request.cancel->Cancel();
        }
        transfer.join();
        EXPECT_FALSE(got) << k.name;
        EXPECT_TRUE(reply.Cancelled()) << k.name << ": " << reply.ErrorText.ToUtf8();
        EXPECT_FALSE(reply.TimedOut()) << k.name;
        EXPECT_TRUE(reply.Body.IsEmpty()) << k.name;
        // An equal count shows nothing more was sent after the cancel.
        EXPECT_EQ(server.RequestCount(), k.requestsBefore) << k.name;

        // The same NetAccess must serve a normal request right after being cancelled.
        ASSERT_TRUE(Get("/echo")) << k.name;
        EXPECT_EQ(std::string(reply.Body.View()), "GET /echo") << k.name;
    }
}

TEST_F(NetAccessTest, RedirectLoopEndsAtTheLimit) {
    server.On("/loop", TestReply::Redirect(302, "/loop"));
    // The first request plus three followed redirects make 4 requests. The fourth redirect is then
    // refused.
    net.SetMaxRedirects(3);
    EXPECT_FALSE(Get("/loop"));
    EXPECT_TRUE(reply.Body.IsEmpty());
    EXPECT_EQ(server.RequestCount(), 4);
}

// Transfers this client refuses itself say why, for the logs.
TEST_F(NetAccessTest, RefusalsNameTheirReason) {
    // Each refusal is checked for its exact error text, a nonzero code and an empty body.
    TempDir dir;
    server.On("/loop", TestReply::Redirect(302, "/loop"));
    server.On("/to-file", TestReply::Redirect(302, "file://" + dir.File("x")));
    // No decoded length is known ahead, so the limit can only be met while decoding.
    TestReply gz = TestReply::Page(std::string(50000, 'x'));  // no decoded length announced
    gz.Gzip = true;
    server.On("/big-gzip", gz);
    net.SetMaxRedirects(3);
    net.SetMaxBodyBytes(1000);
    struct Case { const char* path; int method; const char* reason; } cases[] = {
        {"/loop", NetAccess::Get, "more than 3 redirects"},
        {"/to-file", NetAccess::Get, "redirect to a scheme other than http or https"},
        {"/echo", 99, "unknown method 99"},
        {"/big-gzip", NetAccess::Get, "reply larger than the limits allow"},
    };
    for (const Case& c : cases) {
        NetRequest request;
        request.url = T(server.Url(c.path));
        request.method = c.method;
        request.timeoutMs = kAnswerMs;
        EXPECT_FALSE(net.SendRequest(reply, request)) << c.path;
        EXPECT_TRUE(reply.Body.IsEmpty()) << c.path;
        EXPECT_NE(reply.ErrorCode, 0) << c.path;
        EXPECT_EQ(reply.ErrorText.ToUtf8(), c.reason) << c.path;
    }
}

// A file address is refused both when asked for directly and as a redirect target. Either way the
// file's content never reaches the body.
TEST_F(NetAccessTest, OnlyHttpAndHttpsAreSpoken) {
    TempDir dir;
    ASSERT_TRUE(WriteWholeFile(dir.File("secret.txt"), "secret"));
    EXPECT_FALSE(net.SendRequest(reply, T("file://" + dir.File("secret.txt")), NetAccess::Get, nullptr, {}, {}, {}, {},
                                 {}, {}, kAnswerMs));
    EXPECT_TRUE(reply.Body.IsEmpty());
    server.On("/to-file", TestReply::Redirect(302, "file://" + dir.File("secret.txt")));
    EXPECT_FALSE(Get("/to-file"));
    EXPECT_TRUE(reply.Body.IsEmpty());
}

// Through a proxy the requests use the absolute form. The given cookie text goes only to hosts in
// the start's registrable domain. The two shop.test hosts get it, elsewhere.test does not, and the
// way back gets it again.
TEST_F(NetAccessTest, ProxyFormRequestsAndCookiesStayWithinTheSite) {
    // The loopback server stands in as an HTTP proxy, so hosts need not resolve.
    server.OnHost("www.shop.test", "/start", TestReply::Redirect(302, "http://item.shop.test/next"));
    server.OnHost("item.shop.test", "/next", TestReply::Redirect(302, "http://elsewhere.test/away"));
    server.OnHost("elsewhere.test", "/away", TestReply::Redirect(302, "http://www.shop.test/back"));
    server.OnHost("www.shop.test", "/back", TestReply::Page("home"));
    ASSERT_TRUE(net.SendRequest(reply, u"http://www.shop.test/start", NetAccess::Get, nullptr, {}, u"sid=42", {},
                                T("http://" + server.HostPort()), {}, {}, kAnswerMs));
    EXPECT_EQ(std::string(reply.Body.View()), "home");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    const char* hosts[] = {"www.shop.test", "item.shop.test", "elsewhere.test", "www.shop.test"};
    const char* cookies[] = {"sid=42", "sid=42", "", "sid=42"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(requests[i].ProxyForm);
        EXPECT_EQ(requests[i].Host, hosts[i]);
        EXPECT_EQ(requests[i].Header("Cookie"), cookies[i]) << i;
    }
}

// The Basic credentials are built from the proxy user and password passed in.
TEST_F(NetAccessTest, ProxyCredentialsAreSent) {
    server.OnHost("site.test", "/p", TestReply::Page("ok"));
    ASSERT_TRUE(net.SendRequest(reply, u"http://site.test/p", NetAccess::Get, nullptr, {}, {}, {},
                                T("http://" + server.HostPort()), u"user", u"pw", kAnswerMs));
    EXPECT_EQ(server.Requests().at(0).Header("Proxy-Authorization"), "Basic dXNlcjpwdw==");
}

// Case and trailing dots are ignored, and public suffixes count as their own level. An IP address
// matches only the same address written out whole. Two empty hosts are not the same.
TEST(NetAccessSites, RegistrableDomains) {
    struct Case { const char16_t* a; const char16_t* b; bool same; } cases[] = {
        // subdomains of one site
        {u"search.jd.com", u"item.jd.com", true},
        {u"jd.com", u"club.jd.com", true},
        {u"a.b.c.jd.com", u"jd.com", true},
        {u"jd.com", u"notjd.com", false},
        {u"jd.com", u"jd.hk", false},
        // upper case and trailing dots
        {u"JD.com", u"jd.COM", true},
        {u"ITEM.JD.COM", u"search.jd.com", true},
        {u"item.jd.com.", u"search.jd.com", true},
        {u"jd.com..", u"jd.com", true},
        // second-level public suffixes
        {u"a.example.com.cn", u"b.example.com.cn", true},
        {u"example.com.cn", u"other.com.cn", false},
        {u"com.cn", u"a.com.cn", false},
        {u"com.cn", u"COM.CN.", true},
        {u"a.bj.cn", u"b.bj.cn", false},
        {u"x.a.bj.cn", u"a.bj.cn", true},
        // private suffixes: every user is a site of its own
        {u"alice.github.io", u"mallory.github.io", false},
        {u"www.alice.github.io", u"alice.github.io", true},
        {u"github.io", u"alice.github.io", false},
        // IP addresses match only themselves
        {u"127.0.0.1", u"127.0.0.1", true},
        {u"127.0.0.1", u"127.0.0.2", false},
        {u"127.0.0.1", u"0.0.1", false},
        {u"10.0.0.1", u"1.0.0.1", false},
        {u"localhost", u"127.0.0.1", false},
        {u"[::1]", u"[::1]", true},
        {u"[::1]", u"[::2]", false},
        {u"[2001:db8::1]", u"[2001:DB8::1]", true},
        {u"[2001:db8::1]", u"[2001:db8::2]", false},
        {u"", u"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetAccess::SameRegistrableDomain(c.a, c.b), c.same) << Text(c.a).ToUtf8() << " " << Text(c.b).ToUtf8();
    // The static HostOfUrl gives the same results as the free function for these addresses.
    EXPECT_EQ(NetAccess::HostOfUrl(u"https://user:pw@Item.JD.com:8080/a?b#c"), u"item.jd.com");
    EXPECT_EQ(NetAccess::HostOfUrl(u"http://127.0.0.1:99"), u"127.0.0.1");
    EXPECT_EQ(NetAccess::HostOfUrl(u"no-scheme/x"), u"");
}

class NetAccessTlsTest : public ::testing::Test {
protected:
    // The server uses a test certificate that the client does not trust unless told to.
    void SetUp() override {
        ASSERT_TRUE(cert.IsValid());
        server.On("/secure", TestReply::Page("secret page"));
        ASSERT_TRUE(server.StartTls(cert));
    }
    TestCertificate cert;
    TestServer server;
    NetAccess net;
    WebResponse reply;
};

// Without a CA file the certificate check fails; the connection gives no body and reports an error
// code.
TEST_F(NetAccessTlsTest, UntrustedCertificateFails) {
    EXPECT_FALSE(
        net.SendRequest(reply, T(server.Url("/secure")), NetAccess::Get, nullptr, {}, {}, {}, {}, {}, {}, kAnswerMs));
    EXPECT_TRUE(reply.Body.IsEmpty());
    EXPECT_NE(reply.ErrorCode, 0);
}

TEST_F(NetAccessTlsTest, TrustedCertificateWorks) {
    TempDir dir;
    ASSERT_TRUE(cert.WriteCertificatePem(dir.File("ca.pem")));
    // Trusts the certificate through the PEM file written just before.
    net.SetCaFile(T(dir.File("ca.pem")));
    ASSERT_TRUE(
        net.SendRequest(reply, T(server.Url("/secure")), NetAccess::Get, nullptr, {}, {}, {}, {}, {}, {}, kAnswerMs));
    EXPECT_EQ(std::string(reply.Body.View()), "secret page");
}

TEST_F(NetAccessTlsTest, HttpsThroughAProxyIsTunnelledAndStillChecked) {
    TestConnectProxy proxy;
    ASSERT_TRUE(proxy.Start());
    const Text proxyAddress = T("http://" + proxy.HostPort());
    // The tunnel through the proxy does not skip the certificate check, so this first attempt
    // fails.
    EXPECT_FALSE(net.SendRequest(reply, T(server.Url("/secure")), NetAccess::Get, nullptr, {}, {}, {}, proxyAddress,
                                 u"u", u"p", kAnswerMs));
    EXPECT_TRUE(reply.Body.IsEmpty());

    TempDir dir;
    ASSERT_TRUE(cert.WriteCertificatePem(dir.File("ca.pem")));
    net.SetCaFile(T(dir.File("ca.pem")));
    ASSERT_TRUE(net.SendRequest(reply, T(server.Url("/secure")), NetAccess::Get, nullptr, {}, {}, {}, proxyAddress,
                                u"u", u"p", kAnswerMs)) << reply.ErrorText.ToUtf8();
    EXPECT_EQ(std::string(reply.Body.View()), "secret page");
    auto targets = proxy.Targets();
    // The proxy saw one CONNECT for each attempt. The second went to the server's host and port
    // and carried the proxy credentials.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[1], server.HostPort());
    EXPECT_NE(proxy.RequestHeads()[1].find("Proxy-Authorization: Basic dTpw"), std::string::npos);
    // Otherwise the shared handle would still hold an open tunnel while the proxy is destroyed.
    net.Reset();  // drops the tunnel before the proxy stops
}

// A copy carries every limit and shares the handle; each of them takes part
// in the comparison, and Reset brings the defaults and a handle of its own.
TEST(NetAccessClass, CopiesCarryTheLimitsAndShareTheHandle) {
    // Clone returns an ObjectBase. KindCast gets back the NetAccess, and the clone must equal its
    // source, limits included.
    NetAccess a;
    a.SetMaxBodyBytes(1000);
    a.SetMaxRedirects(2);
    a.SetCaFile(u"ca.pem");
    std::unique_ptr<ObjectBase> clone(a.Clone());
    auto* c = KindCast<NetAccess>(clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(a.Equals(*c));
    EXPECT_EQ(c->MaxBodyBytes(), 1000);

    struct Case {
        const char* name;
        std::function<void(NetAccess&)> change;
    } cases[] = {
        {"body limit", [](NetAccess& n) { n.SetMaxBodyBytes(999); }},
        {"redirect limit", [](NetAccess& n) { n.SetMaxRedirects(3); }},
        {"certificate file", [](NetAccess& n) { n.SetCaFile(u"other.pem"); }},
    };
    // Changing any one limit on a fresh copy is enough to make it unequal to its source.
    for (const Case& k : cases) {
        NetAccess copy;
        ASSERT_TRUE(copy.Assign(a));
        EXPECT_TRUE(copy.Equals(a)) << k.name;
        k.change(copy);
        EXPECT_FALSE(copy.Equals(a)) << k.name;
    }

    NetAccess sameLimits;  // everything alike but the handle
    sameLimits.SetMaxBodyBytes(1000);
    sameLimits.SetMaxRedirects(2);
    sameLimits.SetCaFile(u"ca.pem");
    // Equals also compares the handle, so a separately built object with the same limits still
    // differs.
    EXPECT_FALSE(sameLimits.Equals(a));

    // Reset restores the default body limit and gives the clone a handle of its own, so it no
    // longer equals a.
    c->Reset();
    EXPECT_EQ(c->MaxBodyBytes(), kMaxResponseBodyBytes);
    EXPECT_FALSE(c->Equals(a));
}

}  // namespace
