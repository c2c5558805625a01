/*
 * Checks the cookie manager that mirrors a browser engine's cookie store. Cookies arrive through
 * OnCookieAdded and OnCookieRemoved. GetCookies builds a "name=value; name=value" string for an
 * address at a given time, and SaveKept and LoadKept carry cookies with a future expiry from one
 * run to the next. The expected strings also fix the order: longer paths first, then older cookies
 * before newer ones. Clone, Equals and the delete-all hook are checked for what a copy shares with
 * its original.
 */
#include "platform/browser/WebViewCookieManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a cookie with a root path, not secure, and expiry 0. The tests treat expiry 0 as a
// session cookie: GetCookies sends it while it lives, but SaveKept never keeps it.
BrowserCookie Cookie(const char16_t* name, const char16_t* value, const char16_t* domain,
                     const char16_t* path = u"/", bool secure = false, int64_t expires = 0) {
    BrowserCookie c;
    c.Name = name;
    c.Value = value;
    c.Domain = domain;
    c.Path = path;
    c.Secure = secure;
    c.Expires = expires;
    return c;
}

// One fixed clock for every call, so expiry checks give the same result on each run; the test
// cookies expire just before or just after it.
constexpr int64_t kNow = 1'800'000'000;

// One address to look up in the shared jar, and the exact string it must produce; name labels a
// failure.
struct MatchCase {
    const char* name;
    const char16_t* address;
    const char16_t* expected;
};

// One jar, many addresses: domain, path, secure and expiry rules.
TEST(WebViewCookieManagerTest, MatchesAsBrowsersDo) {
    WebViewCookieManager jar;
    // No leading dot makes it host-only, so x.shop.example.com must not get it, while the dotted
    // .example.com cookie reaches the bare domain and every sub-domain.
    jar.OnCookieAdded(Cookie(u"host", u"1", u"shop.example.com"));
    jar.OnCookieAdded(Cookie(u"dom", u"2", u".example.com"));
    jar.OnCookieAdded(Cookie(u"sec", u"3", u"shop.example.com", u"/", true));
    // /a and /a/ are different paths: /a matches /a itself and /a/b but not /ab, and the longer
    // /a/ comes first when both match.
    jar.OnCookieAdded(Cookie(u"deep", u"4", u"shop.example.com", u"/a"));
    jar.OnCookieAdded(Cookie(u"slash", u"5", u"shop.example.com", u"/a/"));
    // Expired one second before kNow, so no case returns it; live, a minute after kNow, is
    // returned like a session cookie.
    jar.OnCookieAdded(Cookie(u"old", u"6", u"shop.example.com", u"/", false, kNow - 1));
    jar.OnCookieAdded(Cookie(u"live", u"7", u"shop.example.com", u"/", false, kNow + 60));
    jar.OnCookieAdded(Cookie(u"other", u"8", u"other.com"));

    // Among cookies with equally long paths, the output keeps the order they were added, which is
    // why dom follows host in every expected string.
    const MatchCase cases[] = {
        {"host-only and domain cookie", u"http://shop.example.com/", u"host=1; dom=2; live=7"},
        {"https adds the secure one", u"https://shop.example.com/x", u"host=1; dom=2; sec=3; live=7"},
        {"host case is folded", u"http://SHOP.Example.com/", u"host=1; dom=2; live=7"},
        {"domain cookie on the bare domain", u"http://example.com/", u"dom=2"},
        {"domain cookie on another sub-domain", u"http://www.example.com/", u"dom=2"},
        {"suffix that is not a sub-domain", u"http://badexample.com/", u""},
        {"host-only is not sent to a sub-domain", u"http://x.shop.example.com/", u"dom=2"},
        {"path /a exactly", u"http://shop.example.com/a", u"deep=4; host=1; dom=2; live=7"},
        {"longer paths first", u"http://shop.example.com/a/b", u"slash=5; deep=4; host=1; dom=2; live=7"},
        {"/ab is not under /a", u"http://shop.example.com/ab", u"host=1; dom=2; live=7"},
        {"query does not count as path", u"http://shop.example.com/?p=/a", u"host=1; dom=2; live=7"},
        {"port is ignored", u"http://shop.example.com:8080/", u"host=1; dom=2; live=7"},
        {"not a web address", u"ftp://shop.example.com/", u""},
        {"empty address", u"", u""},
        {"no scheme", u"shop.example.com/", u""},
    };
    // Each case's name is printed with any mismatch.
    for (const MatchCase& c : cases)
        EXPECT_EQ(jar.GetCookies(c.address, kNow).ToUtf8(), Text(c.expected).ToUtf8()) << c.name;
}

TEST(WebViewCookieManagerTest, ReplaceRemoveAndDeleteAll) {
    WebViewCookieManager jar;
    int deleted = 0;
    // The hook counts calls, so the test can see that DeleteAllCookies reaches it exactly once.
    jar.SetDeleteAllHook([&] { ++deleted; });
    jar.OnCookieAdded(Cookie(u"a", u"1", u"h.test"));
    jar.OnCookieAdded(Cookie(u"b", u"2", u"h.test"));
    // The store reports an overwrite as removed + added: the new one is the newer.
    jar.OnCookieAdded(Cookie(u"a", u"9", u"h.test"));
    // The replaced a counts as the newest cookie, so it moves behind b, and the count stays at 2.
    EXPECT_EQ(jar.GetCookies(u"http://h.test/", kNow), Text(u"b=2; a=9"));
    EXPECT_EQ(jar.Count(), 2);
    // Same name on another path is another cookie; removal matches all three parts.
    jar.OnCookieAdded(Cookie(u"a", u"p", u"h.test", u"/p"));
    // The empty value still removes the root-path a, because only name, domain and path are
    // matched; a on /p stays and, having the longer path, comes first.
    jar.OnCookieRemoved(Cookie(u"a", u"", u"h.test"));
    EXPECT_EQ(jar.GetCookies(u"http://h.test/p", kNow), Text(u"a=p; b=2"));
    // A cookie without a name goes out as its bare value.
    jar.OnCookieAdded(Cookie(u"", u"bare", u"h.test"));
    EXPECT_EQ(jar.GetCookies(u"http://h.test/", kNow), Text(u"b=2; bare"));
    jar.DeleteAllCookies();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(jar.Count(), 0);
    EXPECT_EQ(jar.GetCookies(u"http://h.test/", kNow), Text());
}

// A copy takes the cookies and their age, not the hook into the original's
// store; two managers are equal only when they are one.
TEST(WebViewCookieManagerTest, ACopyTakesTheCookiesNotTheHook) {
    WebViewCookieManager jar;
    int deleted = 0;
    jar.SetDeleteAllHook([&] { ++deleted; });
    jar.OnCookieAdded(Cookie(u"a", u"1", u"h.test"));
    jar.OnCookieAdded(Cookie(u"b", u"2", u"h.test"));
    // Clone returns the base type; the cast holds because the copy is a WebViewCookieManager.
    std::unique_ptr<ObjectBase> copy(jar.Clone());
    auto& c = static_cast<WebViewCookieManager&>(*copy);
    // Newer than both copied cookies, so it goes last.
    c.OnCookieAdded(Cookie(u"a", u"3", u"h.test"));
    EXPECT_EQ(c.GetCookies(u"http://h.test/", kNow), Text(u"b=2; a=3"));
    EXPECT_TRUE(jar.Equals(jar));
    // The copy holds the same cookies but is another object, so Equals is false.
    EXPECT_FALSE(c.Equals(jar));
    c.DeleteAllCookies();
    // The copy has no hook, and deleting its cookies leaves the original's two in place.
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(jar.GetCookies(u"http://h.test/", kNow), Text(u"a=1; b=2"));
}

}  // namespace

namespace {

// What outlives the program: cookies with an expiry ahead, in their order;
// session and expired cookies stay behind.
TEST(WebViewCookieManagerKeptTest, KeptCookiesComeBackAsTheyWere) {
    WebViewCookieManager jar;
    // The value holds '=' and a non-ASCII character, the domain starts with a dot, and the cookie
    // is both secure and HttpOnly, so the round trip must carry all of these.
    BrowserCookie login = Cookie(u"thor", u"甲=1", u".shop.test", u"/", true, kNow + 3600);
    login.HttpOnly = true;
    jar.OnCookieAdded(login);
    jar.OnCookieAdded(Cookie(u"session", u"s", u"shop.test"));
    jar.OnCookieAdded(Cookie(u"gone", u"g", u"shop.test", u"/", false, kNow - 1));
    jar.OnCookieAdded(Cookie(u"pin", u"u1", u"shop.test", u"/", false, kNow + 60));
    // Only thor and pin expire after kNow; session and gone are left out of the bytes.
    ByteBlock bytes = jar.SaveKept(kNow);

    WebViewCookieManager fresh;
    ASSERT_TRUE(fresh.LoadKept(bytes, kNow));
    EXPECT_EQ(fresh.Count(), 2);
    EXPECT_EQ(fresh.GetCookies(u"https://shop.test/", kNow).ToUtf8(), "thor=甲=1; pin=u1");
    // Plain http drops the secure thor.
    EXPECT_EQ(fresh.GetCookies(u"http://shop.test/", kNow).ToUtf8(), "pin=u1");
    // Saved again, the same bytes: nothing was lost on the way.
    EXPECT_EQ(fresh.SaveKept(kNow).View(), bytes.View());

    // Expired by the time they are read back: left out.
    WebViewCookieManager later;
    // Read at kNow+120, pin (expiring at kNow+60) is dropped, while thor, good for an hour, is
    // loaded.
    ASSERT_TRUE(later.LoadKept(bytes, kNow + 120));
    EXPECT_EQ(later.GetCookies(u"https://shop.test/", kNow + 120).ToUtf8(), "thor=甲=1");

    // A cookie the engine reported already is newer than the kept one.
    WebViewCookieManager busy;
    busy.OnCookieAdded(Cookie(u"pin", u"new", u"shop.test", u"/", false, kNow + 60));
    ASSERT_TRUE(busy.LoadKept(bytes, kNow));
    // The engine's pin keeps its value; the kept pin does not overwrite it.
    EXPECT_EQ(busy.GetCookies(u"https://shop.test/", kNow).ToUtf8(), "pin=new; thor=甲=1");
}

TEST(WebViewCookieManagerKeptTest, DamagedBytesAddNothing) {
    WebViewCookieManager jar;
    jar.OnCookieAdded(Cookie(u"a", u"1", u"h.test", u"/", false, kNow + 60));
    jar.OnCookieAdded(Cookie(u"b", u"2", u"h.test", u"/", false, kNow + 60));
    ByteBlock good = jar.SaveKept(kNow);
    // Copies the good bytes and writes count, low byte first, into bytes 8 to 11, where the test
    // places the saved cookie count.
    auto withCount = [&](int32_t count) {
        ByteBlock b = good;
        for (int i = 0; i < 4; ++i) b.Data()[8 + i] = static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i));
        return b;
    };
    ByteBlock longer = good;
    longer.AppendByte(0);
    ByteBlock otherKind = good;
    // Flipping the first byte turns the data into another kind of file.
    otherKind.Data()[0] ^= 0xFF;
    struct Case {
        const char* name;
        ByteBlock bytes;
    };
    const Case cases[] = {
        {"empty", ByteBlock()},
        {"cut inside a cookie", good.Mid(0, good.Size() - 3)},
        {"header only", good.Mid(0, 12)},
        {"bytes after the last cookie", longer},
        {"another kind of file", otherKind},
        {"count larger than the cookies", withCount(3)},
        {"negative count", withCount(-1)},
        {"huge count", withCount(0x7FFFFFFF)},
    };
    // Each case uses a fresh manager: every damaged input must fail and leave the jar empty, so a
    // load never adds only part of its cookies.
    for (const Case& c : cases) {
        WebViewCookieManager fresh;
        EXPECT_FALSE(fresh.LoadKept(c.bytes, kNow)) << c.name;
        EXPECT_EQ(fresh.Count(), 0) << c.name;
    }
}

}  // namespace
