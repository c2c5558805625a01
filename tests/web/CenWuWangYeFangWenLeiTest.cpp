/*
 * Exercises the web access class CenWuWangYeFangWenLei against a local TestServer and scripted
 * failing hosts: address completion, default and extra headers, cookies, POST bodies, charset
 * choice and conversion, meta-refresh page redirects, proxy lists, retries, cancellation,
 * time-outs and download file names. WebAccessTest starts the server with the standard pages on
 * the user interface thread and gives each test one web object plus one charset slot; Fetch fills
 * a WebRequest and calls PerformRequest, while other tests call the long argument form directly.
 * The last tests pin down copying, comparison, the stream layout and header charset parsing.
 */
#include "web/CenWuWangYeFangWenLei.h"

#include "foundation/files/Charsets.h"
#include "foundation/GlobalObjects.h"
#include "platform/core/Limits.h"
#include "platform/core/Streams.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WindowlessTimer.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/doubles/FakeTransferClock.h"
#include "tools/testserver/DeadHost.h"
#include "tools/testserver/ImageHost.h"
#include "tools/testserver/StandardPages.h"
#include "tools/testserver/TestCertificate.h"
#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

namespace {

// Turns the UTF-8 literals used in the tests into Text.
Text T(const std::string& s) { return Text::FromUtf8(s); }
// Views a reply as raw bytes for byte-for-byte checks.
std::string S(const ByteBlock& b) { return std::string(b.View()); }
// Reads a converted reply, whose bytes are UTF-16, as Text.
Text AsText(const ByteBlock& utf16) { return Text::FromBytes(utf16); }

class WebAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only requests made on this thread go through the worker transfer that later tests count
        // timer ticks on and read ThreadUrl from, so the fixture insists on it.
        ASSERT_TRUE(IsUserInterfaceThread());
        AddStandardPages(server);
        ASSERT_TRUE(server.Start());
    }
    // A GET with the page fetcher's usual arguments.
    ByteBlock Fetch(const std::string& path, int selector = -1, const Text& cookies = {}, bool follow = false,
                    const Text& referer = {}, const Text& userAgent = {}, const Text& extra = {}) {
        ByteBlock result;
        WebRequest request;
        request.url = T(server.Url(path));
        request.selector = selector;
        request.timeoutMs = kAnswerMs;
        request.cookies = cookies;
        request.referer = referer;
        request.userAgent = userAgent;
        request.extraHeaders = extra;
        request.follow = follow;
        // charset is shared by every Fetch, so tests that check it reset it first.
        web.PerformRequest(result, request, &charset);
        return result;
    }
    TestServer server;
    CenWuWangYeFangWenLei web;
    Text charset;
};

TEST_F(WebAccessTest, AddressCompletion) {
    ByteBlock result;
    std::string bare = server.HostPort() + "/echo#frag#more";
    // Long form, after the result: address, body, selector, time limit, cookies, proxy, referer,
    // content type, user agent, extra headers.
    web.PerformRequest(result, T(bare), std::nullopt, -1, kAnswerMs, {}, {}, {}, {}, {}, {});
    EXPECT_EQ(S(result), "GET /echo");
    EXPECT_EQ(web.RequestUrl, T("http://" + server.HostPort() + "/echo#"));
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("Referer"), "http://" + server.HostPort() + "/echo#");

    // Nothing answers on this port, so only the completed address matters.
    web.PerformRequest(result, u"//127.0.0.1:1/x", std::nullopt, -1, 2000, {}, {}, {}, {}, {}, {});
    EXPECT_EQ(web.RequestUrl, u"https://127.0.0.1:1/x");
    EXPECT_TRUE(result.IsEmpty());
    web.PerformRequest(result, u"", std::nullopt, -1, 2000, {}, {}, {}, {}, {}, {});
    EXPECT_EQ(web.RequestUrl, u"http://");
    EXPECT_TRUE(result.IsEmpty());
}

// A referer or agent of "-1" sends no such header; an empty one sends the default, that is the
// requested address as Referer and DefaultUserAgent(). A Referer line in the extra headers, even
// lower-case, replaces the default. A User-Agent line with no blank after its colon is not
// recognised, so the default agent still goes out next to it and two agent lines are counted.
TEST_F(WebAccessTest, DefaultAndExtraHeaders) {
    struct Case {
        const char* name;
        Text referer, userAgent, extra, contentType;
        const char* expectReferer;  // nullptr = none
        const char* expectAgent;    // nullptr = none, "" = the default one
        int agentLines;
    } cases[] = {
        {"defaults", {}, {}, {}, {}, "self", "", 1},
        {"no referer, no agent", u"-1", u"-1", {}, {}, nullptr, nullptr, 0},
        {"given values", u"http://from.test/", u"Agent/2", {}, u"application/json", "http://from.test/", "Agent/2", 1},
        {"lower-case referer line kept", {}, {}, u"referer: http://mine.test/", {}, "http://mine.test/", "", 1},
        {"agent line without blank is not seen", {}, {}, u"\r\nUser-Agent:Mine/1\r\n\r\n", {}, "self", "Mine/1", 2},
    };
    for (const Case& c : cases) {
        // Cleared for every row so that Requests()[0] is this row's request.
        server.ClearRequests();
        ByteBlock result;
        web.PerformRequest(result, T(server.Url("/echo")), std::nullopt, -1, kAnswerMs, {}, {}, c.referer,
                           c.contentType, c.userAgent, c.extra);
        ASSERT_EQ(server.RequestCount(), 1) << c.name;
        TestRequest r = server.Requests()[0];
        if (!c.expectReferer) {
            EXPECT_FALSE(r.HasHeader("Referer")) << c.name;
        } else {
            // "self" stands for the requested address itself.
            EXPECT_EQ(r.Header("Referer"), std::string(c.expectReferer) == "self" ? server.Url("/echo") : c.expectReferer)
                << c.name;
        }
        // Exactly one Referer line, never a default next to a given one.
        EXPECT_EQ(r.HeaderCount("Referer"), c.expectReferer ? 1 : 0) << c.name;
        EXPECT_EQ(r.HeaderCount("User-Agent"), c.agentLines) << c.name;
        if (c.expectAgent) {
            EXPECT_EQ(r.Header("User-Agent"), *c.expectAgent ? c.expectAgent : DefaultUserAgent().ToUtf8()) << c.name;
        }
        if (!c.contentType.IsEmpty()) {
            EXPECT_EQ(r.Header("Content-Type"), c.contentType.ToUtf8());
        }
    }
}

// The cookie text goes out unchanged as the Cookie header. ReplyCookies joins every Set-Cookie
// value of the reply with "; ", attributes included, and the next reply that sets none clears it.
TEST_F(WebAccessTest, CookiesSentAndReplyCookiesJoined) {
    ByteBlock result = Fetch("/set-cookies", -1, u"sid=1; u=2");
    EXPECT_EQ(server.Requests()[0].Header("Cookie"), "sid=1; u=2");
    EXPECT_EQ(web.ReplyCookies, u"a=1; Path=/; b=2; HttpOnly");
    Fetch("/echo");
    EXPECT_TRUE(web.ReplyCookies.IsEmpty());
}

// An empty body earns exactly one more try; a page with content is fetched once.
TEST_F(WebAccessTest, EmptyBodyIsTriedExactlyOnceMore) {
    EXPECT_TRUE(Fetch("/empty").IsEmpty());
    EXPECT_EQ(server.RequestsTo("/empty").size(), 2u);
    EXPECT_FALSE(Fetch("/utf8-plain").IsEmpty());
    EXPECT_EQ(server.RequestsTo("/utf8-plain").size(), 1u);
}

// SendRequest posts a Text body in the system code page and fills PostedText. An empty Text still
// makes a POST but leaves PostedText empty, and no body at all makes a GET.
TEST_F(WebAccessTest, PostBodyAndPostedText) {
    ByteBlock result;
    web.SendRequest(result, T(server.Url("/echo")), Text(u"q=中"), kAnswerMs);
    EXPECT_EQ(S(result), "POST /echo");
    EXPECT_EQ(server.Requests().back().Body, "q=" + std::string("\xD6\xD0"));  // system code page
    EXPECT_FALSE(web.PostedText.IsEmpty());
    web.SendRequest(result, T(server.Url("/echo")), Text(), kAnswerMs);
    EXPECT_EQ(S(result), "POST /echo");
    EXPECT_TRUE(web.PostedText.IsEmpty());
    web.SendRequest(result, T(server.Url("/echo")));
    EXPECT_EQ(S(result), "GET /echo");
    // Raw: the reply as received, the charset name left alone.
    Text charsetName = u"unchanged";
    ByteBlock raw;
    web.SendRequest(result, T(server.Url("/gbk-plain")), std::nullopt, kAnswerMs, {}, {}, {}, {}, {}, {}, &charsetName,
                    &raw);
    EXPECT_NE(S(result).find(kChinesePageTextGbk), std::string::npos);
    // Raw and result are the same bytes when the selector leaves the reply unconverted.
    EXPECT_EQ(S(raw), S(result));
    EXPECT_EQ(charsetName, u"unchanged");

    ByteBlock body(std::string_view("\x00\x41\x4E\x2D", 4));  // "A中" in UTF-16BE
    web.PerformRequest(result, T(server.Url("/echo")), body, 4, kAnswerMs, {}, {}, {}, {}, {}, {});
    EXPECT_EQ(web.PostedText, u"A中");
}

// Selector 0 detects the charset from the header, a meta tag or the bytes, gzip replies included,
// and always writes a name; a chosen selector names the charset itself, as 4 gives GBK and 2
// UTF-8. Every row must come back as UTF-16 text holding the expected words.
TEST_F(WebAccessTest, CharsetBySelectorAndByDetection) {
    const Text expected = u"中文页面";
    struct Case { const char* path; int selector; const char16_t* charset; } cases[] = {
        {"/gbk-meta", 0, nullptr}, {"/gbk-plain", 0, nullptr}, {"/utf8-meta", 0, nullptr},
        {"/utf8-plain", 0, nullptr}, {"/gbk-plain", 4, u"GBK"}, {"/utf8-plain", 2, u"UTF-8"},
        {"/gzip", 0, nullptr},
    };
    for (const Case& c : cases) {
        // Reset per row so a row that writes no name is caught.
        charset = u"unchanged";
        Text page = AsText(Fetch(c.path, c.selector));
        EXPECT_GE(page.Find(expected), 0) << c.path << " " << c.selector << " " << page.ToUtf8();
        if (c.charset) EXPECT_EQ(charset, c.charset);
        else EXPECT_NE(charset, u"unchanged");
    }
    // Raw and UTF-16 replies stay as they came.
    charset = u"unchanged";
    EXPECT_EQ(S(Fetch("/gbk-plain", -1)).find(kChinesePageTextGbk) != std::string::npos, true);
    EXPECT_EQ(charset, u"unchanged");
    // Selector 3 takes the bytes as UTF-16 and reports that name.
    server.On("/utf16", TestReply::Page(std::string("\x41\x00\x2D\x4E", 4), "text/plain"));
    EXPECT_EQ(AsText(Fetch("/utf16", 3)), u"A中");
    EXPECT_EQ(charset, u"UTF-16");
    Fetch("/utf8-plain", 9);  // names no charset
    EXPECT_EQ(charset, u"");
    ByteBlock raw;
    ByteBlock result;
    // Raw keeps the reply before conversion, so the GBK bytes are still found there.
    web.PerformRequest(result, T(server.Url("/gbk-meta")), std::nullopt, 0, kAnswerMs, {}, {}, {}, {}, {}, {}, &charset,
                       &raw);
    EXPECT_NE(S(raw).find(kChinesePageTextGbk), std::string::npos);
}

// A page refreshing to itself is followed through depths 0 to 5, six requests, and the last page
// is returned as it is; every hop repeats the cookies, user agent and extra header of the first. A
// refresh to another page costs one request more and yields that page's text.
TEST_F(WebAccessTest, PageRedirectsRepeatTheSameRequest) {
    server.On("/self", TestReply::Page("<html><head><meta http-equiv=refresh content=\"0;URL='/self'\"></head></html>"));
    ByteBlock result = Fetch("/self", 0, u"c=1", 1, {}, u"Agent/3", u"X-Extra: 1");
    EXPECT_FALSE(result.IsEmpty());
    auto requests = server.RequestsTo("/self");
    ASSERT_EQ(requests.size(), 6u);  // depth 0 to 5
    for (const auto& r : requests) {
        EXPECT_EQ(r.Header("Cookie"), "c=1");
        EXPECT_EQ(r.Header("User-Agent"), "Agent/3");
        EXPECT_EQ(r.Header("X-Extra"), "1");
    }
    server.ClearRequests();
    Text page = AsText(Fetch("/meta-refresh", 0, {}, 1));
    EXPECT_GE(page.Find(u"中文页面"), 0);
    // Two requests: the refreshing page and its target.
    EXPECT_EQ(server.RequestCount(), 2);
    // Without follow the page itself comes back.
    EXPECT_GE(AsText(Fetch("/meta-refresh", 0, {}, 0)).Find(u"moved"), 0);
    // Raw replies are searched in the system code page.
    server.ClearRequests();
    EXPECT_NE(S(Fetch("/meta-refresh", -1, {}, 1)).find(kChinesePageTextUtf8), std::string::npos);
}

TEST_F(WebAccessTest, PageRedirectsKeepCookiesWithinTheSiteAndRefuseFiles) {
    const Text proxy = T(server.HostPort());
    auto meta = [](const std::string& to) {
        return TestReply::Page("<head><meta http-equiv=\"refresh\" content=\"0; url=" + to + "\"></head>");
    };
    server.OnHost("www.shop.test", "/start", meta("http://item.shop.test/next"));
    server.OnHost("item.shop.test", "/next", meta("http://elsewhere.test/away"));
    server.OnHost("elsewhere.test", "/away", meta("http://www.shop.test/home"));
    server.OnHost("www.shop.test", "/home", meta("file:///etc/passwd"));
    ByteBlock result;
    web.PerformRequest(result, u"http://www.shop.test/start", std::nullopt, 0, kAnswerMs, u"sid=9", proxy, {}, {}, {},
                       {}, nullptr, nullptr, 1, 0);
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    // The third hop is on another site and goes out with no Cookie header.
    const char* cookies[] = {"sid=9", "sid=9", "", "sid=9"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(requests[i].Header("Cookie"), cookies[i]) << requests[i].Host;
    EXPECT_GE(AsText(result).Find(u"file:///etc/passwd"), 0);  // the last page itself, not the file

    // A file: address asked for directly gives nothing either.
    web.PerformRequest(result, u"file:///etc/hostname", std::nullopt, -1, 2000, {}, {}, {}, {}, {}, {});
    EXPECT_TRUE(result.IsEmpty());
}

// javascript: and file: targets, whether in a meta refresh or a location.href script, are not
// followed; each page is returned itself and only the two asked-for requests reach the server.
TEST_F(WebAccessTest, ScriptAndFileTargetsAreNoPageRedirect) {
    server.On("/js", TestReply::Page("<head><meta http-equiv=refresh content=\"0;url=javascript:location.reload()\"></head>"));
    server.On("/file", TestReply::Page("<script> location.href='file:/etc/passwd'</script>"));
    EXPECT_GE(AsText(Fetch("/js", 0, {}, 1)).Find(u"javascript:"), 0);
    EXPECT_GE(AsText(Fetch("/file", 0, {}, 1)).Find(u"file:/etc"), 0);
    EXPECT_EQ(server.RequestCount(), 2);  // nothing fetched from the page's host
}

// One byte over kMaxPageBodyBytes makes a page request with selector 0 fail: result and raw both
// end empty and the transfer is tried a second time. Taken raw with selector -1 and no follow, the
// same reply comes whole.
TEST_F(WebAccessTest, PagesAreLimitedRawRepliesAreNot) {
    std::string big = "<html><head></head><body>";
    big.resize(static_cast<size_t>(kMaxPageBodyBytes) + 1, 'x');
    server.On("/big", TestReply::Page(big));
    // 16 MB through a loaded machine can take seconds: the time limit here only
    // ends a transfer that is stuck, it is not what the test is about.
    constexpr int kStuckMs = 60000;
    // Raw starts as "stale" to show that a failure empties it.
    ByteBlock raw(std::string_view("stale"));
    ByteBlock result;
    web.PerformRequest(result, T(server.Url("/big")), std::nullopt, 0, kStuckMs, {}, {}, {}, {}, {}, {}, &charset, &raw, 0,
                       0);
    EXPECT_TRUE(result.IsEmpty());
    EXPECT_TRUE(raw.IsEmpty());
    EXPECT_EQ(server.RequestsTo("/big").size(), 2u);  // a failed transfer is tried once more
    // The same reply taken raw, without page redirects, comes whole.
    web.PerformRequest(result, T(server.Url("/big")), std::nullopt, -1, kStuckMs, {}, {}, {}, {}, {}, {});
    EXPECT_EQ(result.Size(), kMaxPageBodyBytes + 1);
}

// After a followed redirect, raw, charset and result all describe the last page, not the first.
TEST_F(WebAccessTest, RawBodyAndCharsetComeFromTheLastPage) {
    server.On("/first", TestReply::Page("<head><meta http-equiv=refresh content=\"0;url=/last\"></head>"));
    server.On("/last", TestReply::Page("<head><meta charset=\"utf-8\"></head>\xE4\xB8\xAD"));
    ByteBlock raw, result;
    web.PerformRequest(result, T(server.Url("/first")), std::nullopt, 0, kAnswerMs, {}, {}, {}, {}, {}, {}, &charset,
                       &raw, 1, 0);
    EXPECT_EQ(S(raw), "<head><meta charset=\"utf-8\"></head>\xE4\xB8\xAD");
    EXPECT_EQ(charset, u"utf-8");
    EXPECT_EQ(AsText(result), u"<head><meta charset=\"utf-8\"></head>中");
}

// The UTF-16 bytes of a page are what the converter makes of the reply as
// received, to the byte: odd lengths, zero bytes, marks and unknown names too.
TEST_F(WebAccessTest, ConvertedBytesAreWhatConvertCharsetMakesOfTheReply) {
    struct Case { const char* name; std::string body; std::string contentType; int selector; } cases[] = {
        {"gbk", "<meta charset=gbk>\xD6\xD0\xCE\xC4", "text/html", 0},
        {"utf-8 with a mark", "\xEF\xBB\xBF<p>\xE4\xB8\xAD</p>", "text/html", 0},
        {"utf-8 cut at a zero byte", std::string("<p>\xE4\xB8\xAD\0tail</p>", 14), "text/html", 2},
        {"utf-16be odd length", std::string("\xFE\xFF\0<\0p\0", 7), "text/plain", 0},
        {"big5 by selector", "\xA4\xA4\xA4\xE5", "text/plain", 6},
        {"gbk with a broken pair", "<p>\xD6</p>", "text/html; charset=gbk", 0},
        {"no charset named", "<p>x</p>", "text/plain", 9},
    };
    for (const Case& c : cases) {
        server.On("/case", TestReply::Page(c.body, c.contentType));
        ByteBlock result, raw;
        web.PerformRequest(result, T(server.Url("/case")), std::nullopt, c.selector, kAnswerMs, {}, {}, {}, {}, {}, {},
                           &charset, &raw);
        // First proves raw is the reply to the byte; ConvertCharset then turns raw in place from
        // the reported charset to UTF-16, and that must equal the result exactly.
        ASSERT_EQ(S(raw), c.body) << c.name;
        Text from = charset, to = u"UTF-16";
        ConvertCharset(raw, from, to, 0, Text());
        EXPECT_EQ(S(result), S(raw)) << c.name;
    }
}

// PerformPageRequest must give PerformRequest's outcome as text: selector -1 bytes read in the
// system code page, other bytes read as UTF-16, with the same charset name and raw bytes, followed
// redirects and a missing page included.
TEST_F(WebAccessTest, PageRequestGivesTheTextOfWhatPerformRequestGives) {
    server.On("/first", TestReply::Page("<head><meta http-equiv=refresh content=\"0;url=/last\"></head>"));
    server.On("/last", TestReply::Page("<head><meta charset=\"gbk\"></head>\xD6\xD0\xCE\xC4"));
    server.On("/utf16", TestReply::Page(std::string("<\0p\0>\0", 6)));
    struct Case { const char* path; int selector; int follow; } cases[] = {
        {"/first", 0, 1}, {"/first", 0, 0}, {"/last", 2, 0}, {"/last", -1, 1}, {"/utf16", 3, 0}, {"/missing", 0, 1},
    };
    for (const auto& c : cases) {
        ByteBlock bytes, raw, pageRaw;
        // page starts as "stale" so an empty outcome is seen to overwrite it.
        Text charsetOfBytes, charsetOfText, page(u"stale");
        web.PerformRequest(bytes, T(server.Url(c.path)), std::nullopt, c.selector, kAnswerMs, {}, {}, {}, {}, {}, {},
                           &charsetOfBytes, &raw, c.follow, 0);
        WebRequest request;
        request.url = T(server.Url(c.path));
        request.selector = c.selector;
        request.timeoutMs = kAnswerMs;
        request.follow = c.follow != 0;
        web.PerformPageRequest(page, request, &charsetOfText, &pageRaw);
        EXPECT_EQ(page, c.selector == -1 ? Text::FromAnsiBytes(bytes) : AsText(bytes)) << c.path << " " << c.selector;
        EXPECT_EQ(charsetOfText, charsetOfBytes) << c.path;
        EXPECT_EQ(S(pageRaw), S(raw)) << c.path;
    }
}

// The proxy text is split into lines, with blank lines skipped and each entry trimmed; successive
// requests take the entries in turn and wrap, giving one, two, one. An entry of host, user and
// password sends a Basic Proxy-Authorization header and the request in proxy form; the entry
// without credentials sends no such header.
TEST_F(WebAccessTest, ProxyListIsTakenLineByLine) {
    TestServer second;
    ASSERT_TRUE(second.Start());
    server.OnHost("site.test", "/p", TestReply::Page("one"));
    second.OnHost("site.test", "/p", TestReply::Page("two"));
    // Leading CR LF, spaces around the first entry and an empty line between entries are all
    // ignored.
    Text list = T("\r\n  " + server.HostPort() + "  \r\n\r\n" + second.HostPort() + ", user ,pw\n");
    std::string bodies;
    for (int i = 0; i < 3; ++i) {
        ByteBlock result;
        web.PerformRequest(result, u"http://site.test/p", std::nullopt, -1, kAnswerMs, {}, list, {}, {}, {}, {});
        bodies += S(result);
    }
    EXPECT_EQ(bodies, "onetwoone");
    ASSERT_EQ(second.RequestCount(), 1);
    EXPECT_EQ(second.Requests()[0].Header("Proxy-Authorization"), "Basic dXNlcjpwdw==");
    EXPECT_TRUE(second.Requests()[0].ProxyForm);
    EXPECT_FALSE(server.Requests()[0].HasHeader("Proxy-Authorization"));
    web.Reset();  // closes the kept-alive connections before the second server stops
}

TEST_F(WebAccessTest, ProxyWithASchemeAndAnEmptyUserPiece) {
    server.OnHost("site.test", "/p", TestReply::Page("ok"));
    // The scheme is kept; the empty middle piece is dropped, so "pw" is the user.
    ByteBlock result;
    // The scheme in front of the host does not stop the request going out in proxy form.
    web.PerformRequest(result, u"http://site.test/p", std::nullopt, -1, kAnswerMs, {},
                       T("http://" + server.HostPort() + ",,pw"), {}, {}, {}, {});
    EXPECT_EQ(S(result), "ok");
    ASSERT_EQ(server.RequestCount(), 1);
    EXPECT_TRUE(server.Requests()[0].ProxyForm);
    EXPECT_EQ(server.Requests()[0].Header("Proxy-Authorization"), "Basic cHc6");  // "pw:"
}

// The proxy text "IE" means the system proxy, taken here from http_proxy; no_proxy and NO_PROXY
// are cleared so site.test is not exempted.
TEST_F(WebAccessTest, SystemProxyIsTheEnvironmentsAndEmptyIsDirect) {
    server.OnHost("site.test", "/p", TestReply::Page("via proxy"));
    ASSERT_EQ(setenv("http_proxy", ("http://" + server.HostPort()).c_str(), 1), 0);
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
    ByteBlock result;
    web.PerformRequest(result, u"http://site.test/p", std::nullopt, -1, kAnswerMs, {}, u"IE", {}, {}, {}, {});
    EXPECT_EQ(S(result), "via proxy");
    EXPECT_TRUE(server.Requests().back().ProxyForm);
    // An empty proxy text ignores the environment.
    web.PerformRequest(result, T(server.Url("/echo")), std::nullopt, -1, kAnswerMs, {}, {}, {}, {}, {}, {});
    EXPECT_FALSE(server.Requests().back().ProxyForm);
    // Unset so later tests connect directly.
    unsetenv("http_proxy");
}

// The reply is delayed 400 ms and the timer fires every 10 ms, so at least 5 ticks show the
// message loop ran while the request waited on its worker. TransferDone ends at 1 and the worker's
// address and status stay readable.
TEST_F(WebAccessTest, WorkerTransferKeepsTheMessageLoopRunning) {
    server.On("/slow", TestReply::Page("slow page").WithDelay(400));
    int ticks = 0;
    uintptr_t timer = WindowlessTimer::Start(10, [&](uintptr_t) { ++ticks; });
    ASSERT_NE(timer, 0u);
    ByteBlock result = Fetch("/slow");
    WindowlessTimer::Kill(timer);
    EXPECT_EQ(S(result), "slow page");
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(web.TransferDone, 1);
    // The reply record stays; its body moved on to the result (one copy of a page).
    EXPECT_EQ(web.ThreadResponse.StatusCode, 200);
    EXPECT_TRUE(web.ThreadResponse.Body.IsEmpty());
    EXPECT_EQ(web.ThreadUrl, T(server.Url("/slow")));
}

// A request from a thread other than the user interface thread uses no worker: while it waits on
// the server, TransferLock is free and ThreadUrl stays empty.
TEST_F(WebAccessTest, RequestFromAnotherThreadTakesTheDirectPath) {
    server.On("/slow", TestReply::Page("slow page").WithDelay(300));
    // The check relies on this copy naming the same lock as the object's.
    Mutex lock = web.TransferLock;
    std::atomic<bool> done{false};
    ByteBlock result;
    std::thread other([&] {
        web.PerformRequest(result, T(server.Url("/slow")), std::nullopt, -1, kHangMs, {}, {}, {}, {}, {}, {});
        done = true;
    });
    ASSERT_TRUE(server.WaitForRequests(1, kHangMs));
    // A worker transfer would hold the lock on the requesting thread.
    EXPECT_TRUE(lock.TryLock());
    lock.Unlock();
    other.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(S(result), "slow page");
    EXPECT_TRUE(web.ThreadUrl.IsEmpty());
}

// A request whose cancelled check turns true while it waits for a reply that
// never comes returns at once, far from its time-out, with nothing; the
// object then makes its next request as usual.
TEST_F(WebAccessTest, CancelledCheckEndsTheRequestDuringItsWait) {
    server.On("/silent", TestReply::Page("late").WithDelay(kHangMs));
    server.On("/to-silent", TestReply::Page("<meta http-equiv=\"refresh\" content=\"0; url=/silent\">"));
    struct Case {
        const char* name;
        const char* path;
        // The check turns true once the server has seen this many requests
        // (0: from the start); -1 never.
        int requestsBefore;
        bool follow;
        const char* reply;
    } cases[] = {
        {"before the request", "/silent", 0, false, ""},
        {"waiting for the reply", "/silent", 1, false, ""},
        {"waiting for a page redirect's target", "/to-silent", 2, true, ""},
        {"never", "/echo", -1, false, "GET /echo"},
    };
    for (const Case& k : cases) {
        server.ClearRequests();
        // The first row is cancelled before anything goes out; the others have the timer set stop
        // once the server has seen enough requests, so the cancel lands while the object waits.
        bool stop = k.requestsBefore == 0;
        uintptr_t timer = WindowlessTimer::Start(10, [&](uintptr_t) {
            if (k.requestsBefore > 0 && server.RequestCount() >= k.requestsBefore) stop = true;
        });
        ASSERT_NE(timer, 0u);
        int checks = 0;
        WebRequest request;
        request.url = T(server.Url(k.path));
        // Twice kHangMs, longer than the silent page's delay, so only the cancel can end these
        // waits early.
        request.timeoutMs = static_cast<int32_t>(kHangMs) * 2;
        request.follow = k.follow;
        request.cancelled = [&] {
            ++checks;
            return stop;
        };
        ByteBlock result(std::string_view("stale"));
        web.PerformRequest(result, request);
        WindowlessTimer::Kill(timer);
        EXPECT_EQ(S(result), k.reply) << k.name;
        EXPECT_EQ(web.LastRequestCancelled(), k.requestsBefore >= 0) << k.name;
        EXPECT_FALSE(web.LastRequestTimedOut()) << k.name;
        // Cancelled rows see exactly requestsBefore requests, none for the first row; the row that
        // is never cancelled sees its one request.
        EXPECT_EQ(server.RequestCount(), std::max(k.requestsBefore, k.requestsBefore < 0 ? 1 : 0)) << k.name;
        // The check is polled during the request even when it never turns true.
        EXPECT_GT(checks, 0) << k.name;

        // A plain fetch right after shows the cancel left nothing behind and that
        // LastRequestCancelled is cleared.
        EXPECT_EQ(S(Fetch("/echo")), "GET /echo") << k.name;
        EXPECT_FALSE(web.LastRequestCancelled()) << k.name;
    }
}

// A request is unanswered only when no byte of any reply came back, however
// the host failed; a reply that came, empty, with an error status or broken
// off, is an answer, and a cancelled request is neither.
TEST_F(WebAccessTest, OnlyARequestThatGotNothingBackIsUnanswered) {
    server.On("/blank", TestReply::Page(""));
    TestReply unavailable = TestReply::Page("<html>busy</html>");
    unavailable.Status = 503;
    server.On("/unavailable", unavailable);
    TestReply missing = TestReply::Page("");
    missing.Status = 404;
    server.On("/missing", missing);
    server.On("/silent", TestReply::Page("late").WithDelay(kHangMs));
    struct Case {
        const char* name;
        std::optional<DeadHost::Kind> host;  // else the test server's path
        const char* path;
        bool unanswered;
        bool timedOut;
        const char* page;
        bool cancelled = false;
    } cases[] = {
        {"a refused connection", DeadHost::Kind::Refuses, "/d", true, false, ""},
        {"a reset connection", DeadHost::Kind::Resets, "/d", true, false, ""},
        {"a connection closed without a byte", DeadHost::Kind::ClosesSilently, "/d", true, false, ""},
        {"a name that does not resolve", DeadHost::Kind::Unresolvable, "/d", true, false, ""},
        {"no reply before the time-out", std::nullopt, "/silent", true, true, ""},
        {"a reply broken off", DeadHost::Kind::BreaksOffReply, "/d", false, false, ""},
        {"an empty page", std::nullopt, "/blank", false, false, ""},
        {"an empty error reply", std::nullopt, "/missing", false, false, ""},
        {"an error status with a body", std::nullopt, "/unavailable", false, false, "<html>busy</html>"},
        {"a request cancelled before it went", DeadHost::Kind::Refuses, "/d", false, false, "", true},
    };
    for (const Case& k : cases) {
        // Rows without a host kind build a DeadHost that is never started or used.
        DeadHost dead(k.host.value_or(DeadHost::Kind::Refuses));
        if (k.host) {
            ASSERT_TRUE(dead.Start()) << k.name;
        }
        WebRequest request;
        request.url = T(k.host ? dead.Url(k.path) : server.Url(k.path));
        request.selector = 0;
        request.follow = true;
        // 300 ms only for the row meant to time out, against a reply held back for kHangMs.
        request.timeoutMs = k.timedOut ? 300 : kAnswerMs;
        // In the last row the cancel is true from the start, so the refusing host is never reached
        // and the request counts as neither unanswered nor timed out.
        request.cancelled = [&] { return k.cancelled; };
        Text page(u"stale");
        web.PerformPageRequest(page, request);
        EXPECT_EQ(page.ToUtf8(), k.page) << k.name;
        EXPECT_EQ(web.LastRequestUnanswered(), k.unanswered) << k.name;
        EXPECT_EQ(web.LastRequestTimedOut(), k.timedOut) << k.name;
        EXPECT_EQ(web.LastRequestCancelled(), k.cancelled) << k.name;
        // A host that took the connection was asked twice: the web access's one retry.
        if (k.host == DeadHost::Kind::Resets || k.host == DeadHost::Kind::ClosesSilently) {
            EXPECT_EQ(dead.Connections(), 2) << k.name;
        }
    }
}

// The two tries of a request are judged together, in either order: a host
// that answered one of them did answer, and a request that brought nothing
// ran out of time when either try did.
TEST_F(WebAccessTest, ARequestIsJudgedOverBothOfItsTries) {
    using Way = ImageHost::Way;
    const struct {
        const char* name;
        std::vector<Way> tries;
        bool unanswered;
        bool timedOut;
        bool whole;
    } cases[] = {
        {"stalls after its headers, then silent", {Way::StallsAfterHeaders, Way::Hangs}, false, true, false},
        {"silent, then stalls after its headers", {Way::Hangs, Way::StallsAfterHeaders}, false, true, false},
        {"stalls after its headers, then resets", {Way::StallsAfterHeaders, Way::Resets}, false, true, false},
        {"resets, then trickles", {Way::Resets, Way::Trickles}, false, true, false},
        {"silent, then resets", {Way::Hangs, Way::Resets}, true, true, false},
        {"resets, then closes without a byte", {Way::Resets, Way::ClosesSilently}, true, false, false},
        {"silent, then whole", {Way::Hangs, Way::Whole}, false, false, true},
        {"stalls after its headers, then whole", {Way::StallsAfterHeaders, Way::Whole}, false, false, true},
    };
    // Each try runs out of time when its host has sent all it sends, not when
    // a busy machine happens to be slow.
    ScopedFakeTransferClock clock;
    constexpr int kTimeoutMs = 300;
    // Worked rows: headers then silence means the host answered but a try ran out of time, so
    // answered and timed out; silence then a reset means no byte ever came, so unanswered and
    // timed out; a reset then a silent close is unanswered without a time-out.
    for (const auto& c : cases) {
        ImageHost host(c.tries);
        // On each stall the fake clock jumps by the whole limit, so that try times out at once at
        // a known point.
        host.OnStall([time = clock.Shared()] { time->Advance(kTimeoutMs); });
        ASSERT_TRUE(host.Start()) << c.name;
        ByteBlock result;
        WebRequest request;
        request.url = T(host.Url("/slow.jpg"));
        request.timeoutMs = kTimeoutMs;
        web.PerformRequest(result, request);
        EXPECT_EQ(web.LastRequestUnanswered(), c.unanswered) << c.name;
        EXPECT_EQ(web.LastRequestTimedOut(), c.timedOut) << c.name;
        EXPECT_EQ(S(result), c.whole ? ImageHost::Jpeg() : "") << c.name;
        // Both tries must have reached the host, so every row is judged over two tries.
        host.WaitForRequests(2, kHangMs);
        EXPECT_EQ(host.Paths().size(), 2u) << c.name;
    }
}

// A handler running during the wait may call Reset, and the request still returns its reply; it
// may even delete the object, after which the request returns an empty result without writing into
// the freed object.
TEST_F(WebAccessTest, HandlerMayResetOrDestroyTheObjectDuringTheWait) {
    server.On("/slow", TestReply::Page("slow page").WithDelay(300));
    // Reset: the request still ends with its reply.
    uintptr_t timer = 0;
    // The timer kills itself first so that it acts only once.
    timer = WindowlessTimer::Start(20, [&](uintptr_t id) {
        WindowlessTimer::Kill(id);
        web.Reset();
    });
    EXPECT_EQ(S(Fetch("/slow")), "slow page");
    WindowlessTimer::Kill(timer);

    // Destroy: nothing is written into the freed object.
    auto* doomed = new CenWuWangYeFangWenLei();
    timer = WindowlessTimer::Start(20, [&](uintptr_t id) {
        WindowlessTimer::Kill(id);
        delete doomed;
        doomed = nullptr;
    });
    ByteBlock result;
    doomed->PerformRequest(result, T(server.Url("/slow")), std::nullopt, -1, kAnswerMs, {}, {}, {}, {}, {}, {});
    // doomed being null proves the timer fired during the request.
    EXPECT_EQ(doomed, nullptr);
    EXPECT_TRUE(result.IsEmpty());
}

TEST_F(WebAccessTest, HandlerMayDestroyTheObjectWhileThePageIsSearched) {
    // A long page keeps the redirect search busy long enough for a timer to
    // fire inside it; the meta refresh at its end (still inside the part of
    // the page that is searched) names another page.
    std::string page;
    for (int i = 0; i < 10000; ++i) page += "<noscript>x</noscript>";
    page += "<meta http-equiv=\"refresh\" content=\"0; url=/second\">";
    server.On("/long", TestReply::Page(page).WithHeader("Set-Cookie", "seen=1"));
    server.On("/second", TestReply::Page("second"));
    auto* doomed = new CenWuWangYeFangWenLei();
    // The reply's cookies are kept right before the page is searched, so the
    // object goes only once the transfer is over.
    uintptr_t timer = WindowlessTimer::Start(10, [&](uintptr_t id) {
        // Acts only once ReplyCookies is set, that is after the transfer and before the page
        // search.
        if (!doomed || doomed->ReplyCookies.IsEmpty()) return;
        WindowlessTimer::Kill(id);
        delete doomed;
        doomed = nullptr;
    });
    ASSERT_NE(timer, 0u);
    ByteBlock result(std::string_view("stale"));
    doomed->PerformRequest(result, T(server.Url("/long")), std::nullopt, -1, kAnswerMs, {}, {}, {}, {}, {}, {}, nullptr,
                           nullptr, 1, 0);
    WindowlessTimer::Kill(timer);
    // Had the search finished before the timer acted, only the timing was missed, so the test is
    // skipped rather than failed.
    if (doomed) {
        delete doomed;
        GTEST_SKIP() << "the page was searched before the timer fired";
    }
    // No request to /second and an empty result show the search stopped when the object went away.
    EXPECT_TRUE(server.RequestsTo("/second").empty());
    EXPECT_TRUE(result.IsEmpty());
}

// With WantFileName set, FileName comes from a Content-Disposition filename, whatever its case or
// quotes, or else from the last path piece of the final address after a redirect, percent-decoded.
// A reply with neither clears it.
TEST_F(WebAccessTest, DownloadFileName) {
    web.WantFileName = 1;
    server.On("/cd", TestReply::Page("data").WithHeader("Content-Disposition", "attachment; FILENAME=\"my file.zip\""));
    server.On("/cd1", TestReply::Page("data").WithHeader("Content-Disposition", "attachment; filename='one.zip'"));
    server.On("/dl", TestReply::Redirect(302, "/files/%E4%B8%AD%20x.zip"));
    server.On("/files/%E4%B8%AD%20x.zip", TestReply::Page("zip"));
    Fetch("/cd");
    EXPECT_EQ(web.FileName, u"my file.zip");
    Fetch("/cd1");
    EXPECT_EQ(web.FileName, u"one.zip");
    EXPECT_EQ(S(Fetch("/dl")), "zip");
    EXPECT_EQ(web.FileName, u"中 x.zip");
    Fetch("/echo");
    EXPECT_TRUE(web.FileName.IsEmpty());
}

// A TLS server whose test certificate the client does not accept gives an empty result, not the
// page.
TEST_F(WebAccessTest, UntrustedCertificateGivesAnEmptyReply) {
    TestCertificate cert;
    TestServer tls;
    tls.On("/secure", TestReply::Page("secret"));
    ASSERT_TRUE(tls.StartTls(cert));
    ByteBlock result;
    web.PerformRequest(result, T(tls.Url("/secure")), std::nullopt, -1, kAnswerMs, {}, {}, {}, {}, {}, {});
    EXPECT_TRUE(result.IsEmpty());
}

// Equals also compares the lock, so two fresh objects differ while a clone equals its source. Save
// then Load carries the fields and reads exactly what was written.
TEST(WebAccessClass, ClassSupport) {
    CenWuWangYeFangWenLei a, b;
    EXPECT_FALSE(a.Equals(b));  // distinct locks
    EXPECT_TRUE(a.IsKindOf<NetAccess>());
    a.ReplyCookies = u"x=1";
    a.WantFileName = 1;
    a.ThreadHeaderLines.Add(u"A: b");
    std::unique_ptr<ObjectBase> copy(a.Clone());
    auto* c = KindCast<CenWuWangYeFangWenLei>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(a.Equals(*c));  // shares the lock and the handle
    EXPECT_EQ(c->ReplyCookies, u"x=1");
    c->Reset();
    // Reset clears ReplyCookies, which alone ends the equality.
    EXPECT_TRUE(c->ReplyCookies.IsEmpty());
    EXPECT_FALSE(a.Equals(*c));

    MemoryOutputStream out;
    a.Save(out);
    CenWuWangYeFangWenLei loaded;
    MemoryInputStream in(out.Block());
    loaded.Load(in);
    EXPECT_TRUE(in.Good());
    EXPECT_EQ(loaded.ReplyCookies, u"x=1");
    EXPECT_EQ(loaded.WantFileName, 1);
    EXPECT_EQ(in.Remaining(), 0);

    // Selector 9 names no charset, which matches the empty name it reports above.
    EXPECT_EQ(CharsetNameByIndex(1), u"GB2312");
    EXPECT_EQ(CharsetNameByIndex(8), u"BIG5-HKSCS");
    EXPECT_EQ(CharsetNameByIndex(9), u"");
    // No post text gives no bytes at all, while an empty Text gives an empty block, matching the
    // GET versus empty POST split seen in SendRequest.
    EXPECT_FALSE(PostTextToAnsiBytes(std::nullopt).has_value());
    EXPECT_EQ(PostTextToAnsiBytes(Text()).value().Size(), 0);
}

// Every field of the web access object set to a value of its own.
void FillEveryField(CenWuWangYeFangWenLei& web) {
    web.ReplyCookies = u"a=1; b=2";
    web.RequestUrl = u"https://search.example.com/s?k=鞋";
    web.PostedText = u"k=v";
    web.WantFileName = 1;
    web.FileName = u"中 x.zip";
    web.TransferDone = 1;
    web.ThreadUrl = u"https://item.example.com/1.html";
    web.ThreadBody = ByteBlock(std::string_view("k=v"));
    web.ThreadHeaderLines.Add(u"Referer: https://r.example.com/");
    web.ThreadHeaderLines.Add(u"User-Agent: Probe/1.0");
    web.ThreadCookies = u"c=3";
    web.ThreadProxy = u"10.0.0.1:8080";
    web.ThreadProxyUser = u"user";
    web.ThreadProxyPassword = u"secret";
    web.ThreadTimeout = 5000;
    web.ThreadResponse.StatusCode = 302;
    web.ThreadResponse.FinalUrl = u"https://item.example.com/2.html";
    web.ThreadResponse.SetCookies.Add(u"d=4; Path=/");
    web.ThreadHeadOnly = 1;
}

// The stream layout written out field by field, in the order it has always
// had (the network access part adds nothing); a load and a copy carry it all.
TEST(WebAccessClass, StreamLayoutFieldByField) {
    CenWuWangYeFangWenLei web;
    FillEveryField(web);
    MemoryOutputStream expected;
    expected.WriteText(u"a=1; b=2");
    expected.WriteText(u"https://search.example.com/s?k=鞋");
    expected.WriteText(u"k=v");
    expected.WriteInt32(1);
    expected.WriteText(u"中 x.zip");
    expected.WriteInt32(1);
    expected.WriteText(u"https://item.example.com/1.html");
    expected.WriteBlock(ByteBlock(std::string_view("k=v")));
    // The worker's header lines are written as a count followed by each line.
    expected.WriteInt32(2);
    expected.WriteText(u"Referer: https://r.example.com/");
    expected.WriteText(u"User-Agent: Probe/1.0");
    expected.WriteText(u"c=3");
    expected.WriteText(u"10.0.0.1:8080");
    expected.WriteText(u"user");
    expected.WriteText(u"secret");
    expected.WriteInt32(5000);
    // The reply record writes itself here, between the time limit and the head-only flag.
    web.ThreadResponse.Save(expected);
    expected.WriteInt32(1);
    MemoryOutputStream out;
    web.Save(out);
    EXPECT_EQ(out.Block(), expected.Block());

    CenWuWangYeFangWenLei loaded;
    MemoryInputStream in(out.Block());
    loaded.Load(in);
    EXPECT_TRUE(in.Good());
    // Nothing is left over, so Load reads exactly what Save wrote.
    EXPECT_EQ(in.Remaining(), 0);
    MemoryOutputStream loadedOut;
    loaded.Save(loadedOut);
    EXPECT_EQ(loadedOut.Block(), expected.Block());
    EXPECT_TRUE(loaded.ThreadResponse.Equals(web.ThreadResponse));

    // A clone writes the same stream and an equal reply record.
    std::unique_ptr<ObjectBase> clone(web.Clone());
    auto* copy = KindCast<CenWuWangYeFangWenLei>(clone.get());
    ASSERT_NE(copy, nullptr);
    MemoryOutputStream copyOut;
    copy->Save(copyOut);
    EXPECT_EQ(copyOut.Block(), expected.Block());
    EXPECT_TRUE(copy->ThreadResponse.Equals(web.ThreadResponse));

    // No request body and an empty one are written alike, and read back as none.
    for (std::optional<ByteBlock> body : {std::optional<ByteBlock>(), std::optional<ByteBlock>(ByteBlock())}) {
        CenWuWangYeFangWenLei bare;
        bare.ThreadBody = body;
        MemoryOutputStream bareOut;
        bare.Save(bareOut);
        CenWuWangYeFangWenLei back;
        // An old body is set first so that Load must clear it, not skip it.
        back.ThreadBody = ByteBlock(std::string_view("old"));
        MemoryInputStream bareIn(bareOut.Block());
        back.Load(bareIn);
        EXPECT_TRUE(bareIn.Good());
        EXPECT_FALSE(back.ThreadBody.has_value());
    }
}

// A copy equals its original while it shares the lock and the handle; any
// field with a value of its own makes it differ.
TEST(WebAccessClass, EveryValueTakesPartInTheComparison) {
    CenWuWangYeFangWenLei web;
    FillEveryField(web);
    struct Case {
        const char* name;
        std::function<void(CenWuWangYeFangWenLei&)> change;
    } cases[] = {
        {"reply cookies", [](CenWuWangYeFangWenLei& w) { w.ReplyCookies.Clear(); }},
        {"request address", [](CenWuWangYeFangWenLei& w) { w.RequestUrl.Clear(); }},
        {"posted text", [](CenWuWangYeFangWenLei& w) { w.PostedText.Clear(); }},
        {"file name wanted", [](CenWuWangYeFangWenLei& w) { w.WantFileName = 0; }},
        {"file name", [](CenWuWangYeFangWenLei& w) { w.FileName.Clear(); }},
        {"transfer done", [](CenWuWangYeFangWenLei& w) { w.TransferDone = 0; }},
        {"worker address", [](CenWuWangYeFangWenLei& w) { w.ThreadUrl.Clear(); }},
        {"worker body", [](CenWuWangYeFangWenLei& w) { w.ThreadBody.reset(); }},
        {"worker header lines", [](CenWuWangYeFangWenLei& w) { w.ThreadHeaderLines.Add(u"X: y"); }},
        {"worker cookies", [](CenWuWangYeFangWenLei& w) { w.ThreadCookies.Clear(); }},
        {"worker proxy", [](CenWuWangYeFangWenLei& w) { w.ThreadProxy.Clear(); }},
        {"worker proxy user", [](CenWuWangYeFangWenLei& w) { w.ThreadProxyUser.Clear(); }},
        {"worker proxy password", [](CenWuWangYeFangWenLei& w) { w.ThreadProxyPassword.Clear(); }},
        {"worker time limit", [](CenWuWangYeFangWenLei& w) { w.ThreadTimeout = 1; }},
        {"worker reply", [](CenWuWangYeFangWenLei& w) { w.ThreadResponse.StatusCode = 200; }},
        {"worker head only", [](CenWuWangYeFangWenLei& w) { w.ThreadHeadOnly = 0; }},
        {"body limit", [](CenWuWangYeFangWenLei& w) { w.SetMaxBodyBytes(1); }},
        {"lock", [](CenWuWangYeFangWenLei& w) { w.TransferLock = Mutex(); }},
    };
    // Assign makes each copy share the lock and handle so it starts equal; one change must then be
    // enough to make it differ. The body limit and the lock count in Equals although neither is
    // written to the stream.
    for (const Case& c : cases) {
        CenWuWangYeFangWenLei copy;
        ASSERT_TRUE(copy.Assign(web));
        EXPECT_TRUE(copy.Equals(web)) << c.name;
        c.change(copy);
        EXPECT_FALSE(copy.Equals(web)) << c.name;
    }
}

}  // namespace

// The reply's Content-Type charset comes before the bytes' own signs; without
// one, a GBK reply without a meta tag is read as GBK ("万" kept).
TEST_F(WebAccessTest, HeaderCharsetFirst) {
    const std::string utf8Page = "<meta charset=\"gbk\"><p>" + kChinesePageTextUtf8 + "</p>";
    server.On("/utf8-says-header", TestReply::Page(utf8Page, "text/html; charset=UTF-8"));
    server.On("/gbk-says-header", TestReply::Page("<p>" + kChinesePageTextGbk + "</p>", "text/html;charset=\"gbk\""));
    // An unknown charset in the header is passed over and GBK is found from the bytes.
    server.On("/odd-header", TestReply::Page("<p>" + kChinesePageTextGbk + "</p>", "text/html; charset=x-nonsense"));
    // A JSONP reply naming no charset anywhere, read as GBK from its bytes.
    server.On("/gbk-jsonp", TestReply::Page("jQuery1({\"CommentCountStr\":\"20\xCD\xF2+\"});", "text/html"));
    struct Case {
        const char* path;
        const char* charset;
        std::u16string text;
    } cases[] = {
        {"/utf8-says-header", "UTF-8", u"中文页面"},
        {"/gbk-says-header", "gbk", u"中文页面"},
        {"/odd-header", "GBK", u"中文页面"},
        {"/gbk-jsonp", "GBK", u"20万+"},
    };
    for (const Case& c : cases) {
        const Text page = AsText(Fetch(c.path, 0));
        EXPECT_GE(page.Find(Text(c.text)), 0) << c.path << " " << page.ToUtf8();
        // Compared upper-cased, since a name from the header is reported as spelled there.
        EXPECT_EQ(charset.ToUpperAscii().ToUtf8(), Text::FromUtf8(c.charset).ToUpperAscii().ToUtf8()) << c.path;
    }
}

// HeaderCharset reads only the headers after the last status line, so the earlier redirect's big5
// is ignored. The parameter may be written in any case, with a quoted value and more parameters
// after it. A last response without a charset gives empty, and so does adding a
// charset=gbk//TRANSLIT line to that response.
TEST(HeaderCharset, LastResponseOnly) {
    TextArray lines;
    lines.Add(u"HTTP/1.1 302 Found");
    lines.Add(u"Content-Type: text/html; charset=big5");
    lines.Add(u"HTTP/1.1 200 OK");
    lines.Add(u"content-type: application/json; Charset='utf-8'; x=1");
    EXPECT_EQ(HeaderCharset(lines).ToUtf8(), "utf-8");
    lines.Add(u"HTTP/1.1 200 OK");
    lines.Add(u"Content-Type: text/html");
    EXPECT_EQ(HeaderCharset(lines).ToUtf8(), "");
    lines.Add(u"Content-Type: text/html; charset=gbk//TRANSLIT");
    EXPECT_EQ(HeaderCharset(lines).ToUtf8(), "");
}
