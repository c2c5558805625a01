/*
 * Pins down the address helpers used on links. It checks which texts count as http or https with a
 * usable host, and how the host, the scheme-and-host part and the folder are cut out. It also
 * checks how a link's scheme is read. Every test runs a case table and prints the address in UTF-8
 * when a case fails.
 */
#include "platform/core/WebAddress.h"

#include <gtest/gtest.h>

namespace {
std::string U8(const char16_t* t) { return Text(t).ToUtf8(); }
}  // namespace

// HasWebScheme only tests the prefix, without regard to case, so an empty host or a space inside
// still passes it. IsWebAddress also needs a real host, but it takes blanks around the address.
TEST(WebAddress, WebSchemesAndWebAddresses) {
    struct Case {
        const char16_t* address;
        bool scheme, web;
    } cases[] = {
        {u"https://search.jd.com/Search?keyword=%E4%B8%AD", true, true},
        {u"http://item.jd.com/1.html", true, true},
        {u"HTTPS://item.jd.com/中文", true, true},
        {u"  https://a.example/  ", false, true},  // the shell trims; the prefix test does not
        {u"https://", true, false},
        {u"https:///path", true, false},
        {u"https://exa mple.com/", true, false},
        {u"https://user@:80/", true, false},
        {u"file:///etc/passwd", false, false},
        {u"javascript:alert(1)", false, false},
        {u"ftp://example.com/x", false, false},
        {u"item.jd.com/1.html", false, false},
        {u"//item.jd.com/1.html", false, false},
        {u"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasWebScheme(c.address), c.scheme) << U8(c.address);
        EXPECT_EQ(IsWebAddress(c.address), c.web) << U8(c.address);
    }
}

// The host is lowercased. It comes after the last '@', stops at a port, a path, '?' or '#', and
// loses a trailing dot. IPv6 brackets stay. Without a scheme the host is empty.
TEST(WebAddress, HostOfUrl) {
    struct Case {
        const char16_t* address;
        const char16_t* host;
    } cases[] = {
        {u"https://Item.JD.com/1.html", u"item.jd.com"},
        {u"http://user:pw@host.example:8080/x", u"host.example"},
        {u"http://a@b@host.example/", u"host.example"},
        {u"https://host.example./", u"host.example"},
        {u"https://host.example?q=/x", u"host.example"},
        {u"https://host.example#frag", u"host.example"},
        {u"http://[::1]:8080/x", u"[::1]"},
        {u"http://127.0.0.1:5/", u"127.0.0.1"},
        {u"host.example/x", u""},
        {u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(HostOfUrl(c.address), Text(c.host)) << U8(c.address);
}

// The host part ends at the first '/' after the scheme, so a '?' before it stays inside, as in
// "h?x=". The folder drops the last path segment and a trailing slash, and it ignores slashes in a
// query or fragment. A text with no slash has an empty folder.
TEST(WebAddress, HostPartAndFolder) {
    struct Case {
        const char16_t* address;
        const char16_t* withScheme;
        const char16_t* hostOnly;
        const char16_t* folder;
    } cases[] = {
        {u"https://h/a/b.html", u"https://h", u"h", u"https://h/a"},
        {u"https://h:81/a/", u"https://h:81", u"h:81", u"https://h:81/a"},
        {u"https://h/", u"https://h", u"h", u"https://h"},
        {u"https://h", u"https://h", u"h", u"https://h"},
        {u"https://h?x=/y/z", u"https://h?x=", u"h?x=", u"https://h"},
        {u"https://h/a/b?next=/c/d", u"https://h", u"h", u"https://h/a"},
        {u"https://h/a/b#/c/d", u"https://h", u"h", u"https://h/a"},
        {u"h/a/b", u"h", u"h", u"h/a"},
        {u"h", u"h", u"h", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(U8(c.address));
        EXPECT_EQ(UrlHostPart(c.address, true), Text(c.withScheme));
        EXPECT_EQ(UrlHostPart(c.address, false), Text(c.hostOnly));
        EXPECT_EQ(UrlFolder(c.address), Text(c.folder));
    }
}

// The scheme is lowercased and may contain '+'. A text gives no scheme when it starts with a digit
// or a slash, when its colon comes after a '?' or '/', or when it has no colon at all.
TEST(WebAddress, LinkScheme) {
    struct Case { const char16_t* link; const char16_t* scheme; } cases[] = {
        {u"http://h/", u"http"},       {u"HTTPS://h/", u"https"},      {u"JavaScript:void(0)", u"javascript"},
        {u"file:/etc/passwd", u"file"}, {u"file:///etc", u"file"},     {u"data:text/html,x", u"data"},
        {u"svn+ssh://h", u"svn+ssh"},  {u"a.html?t=x:y", u""},         {u"/a:b", u""},
        {u"//h/x", u""},               {u"1abc:x", u""},               {u"", u""},
        {u"mailto", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(LinkScheme(c.link), c.scheme) << Text(c.link).ToUtf8();
}
