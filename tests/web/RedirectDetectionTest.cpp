#include "web/RedirectDetection.h"

#include <gtest/gtest.h>

namespace {

std::string U8(const Text& t) { return t.ToUtf8(); }

const Text kPage = u"http://h.test/a/b.html";

TEST(FindPageRedirectTarget, Cases) {
    struct Case { const char* name; const char16_t* page; const char16_t* target; } cases[] = {
        {"meta url= in lower case",
         u"<html><head><meta http-equiv=\"refresh\" content=\"0; url=/next.html\"></head></html>",
         u"http://h.test/next.html"},
        {"meta URL in single quotes", u"<head><meta http-equiv=refresh content=\"0;URL='c.html'\"></head>",
         u"http://h.test/a/c.html"},
        {"meta delay only: the script decides",
         u"<head><meta http-equiv=\"refresh\" content=\"5\"></head><script> location.href=\"/s.html\";</script>",
         u"http://h.test/s.html"},
        {"meta in noscript of the head",
         u"<head><noscript><meta http-equiv=\"refresh\" content=\"0;url=/n.html\"></noscript></head>", u""},
        {"meta outside the head", u"<head><title>x</title></head><body><meta http-equiv=\"refresh\" content=\"0;url=/o.html\"></body>",
         u""},
        {"no head: meta anywhere, noscript too",
         u"<body><noscript><meta http-equiv=\"refresh\" content=\"0;url=/n.html\"></noscript></body>",
         u"http://h.test/n.html"},
        {"meta in a comment", u"<head><!-- <meta http-equiv=\"refresh\" content=\"0;url=/c.html\"> --></head>", u""},
        {"script in a comment", u"<!--\n<script>location.href='/c.html'</script>\n-->", u""},
        {"conditional script", u"<script>if (x) location.href='/a.html'; location.href='/b.html'</script>", u""},
        {"second script never read", u"<script>var a=1;</script><script>location.href='/b.html'</script>", u""},
        {"location.href after the tag's >", u"<script>location.href='/t.html'</script>", u"http://h.test/t.html"},
        {"window.location.href is none of the names", u"<script> window.location.href='/w.html'</script>", u""},
        {"window.location", u"<script> window.location = \"//g.test/x\"</script>", u"https://g.test/x"},
        {"location.replace", u"<script>window.location.replace(\"/r.html\")</script>", u"http://h.test/r.html"},
        {"exactly //", u"<script> top.location='//'</script>", u""},
        {"file scheme refused", u"<head><meta http-equiv=refresh content=\"0;url=file:///etc/passwd\"></head>", u""},
        {"ftp scheme refused", u"<script> self.location='ftp://x.test/f'</script>", u""},
        {"no redirect", u"<html><body>plain</body></html>", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(U8(FindPageRedirectTarget(c.page, kPage)), U8(c.target)) << c.name;

    const Text meta = u"<head><meta http-equiv=refresh content=\"0;url=/x.html\"></head>";
    EXPECT_EQ(FindPageRedirectTarget(meta, u"h.test/a/b.html"), u"h.test/x.html");
    EXPECT_EQ(FindPageRedirectTarget(u"<script> location.href='FILE:///etc/passwd'</script>", u"h.test/a"), u"");
}

TEST(RemoveHtmlComments, RemovesEveryCommentAcrossLines) {
    Text t = u"a<!-- one -->b<!--\r\ntwo\r\n-->c<!-- open";
    RemoveHtmlComments(t);
    EXPECT_EQ(t, u"abc<!-- open");
}

TEST(ResolveRelativeUrl, Cases) {
    struct Case { const char16_t* base; const char16_t* link; const char16_t* expected; } cases[] = {
        {u"http://h.test/a/b.html", u"c.html", u"http://h.test/a/c.html"},
        {u"http://h.test/a/b.html", u"./c.html", u"http://h.test/a/c.html"},
        // Folders come from the path: a "/" in the base's query or fragment is no folder.
        {u"http://h.test/a/b.html?next=/x/y", u"c.html", u"http://h.test/a/c.html"},
        {u"http://h.test/a/b.html?next=/x/y", u"../c.html", u"http://h.test/c.html"},
        {u"http://h.test?next=/x/y", u"c.html", u"http://h.test/c.html"},
        {u"http://h.test/a/b.html#/x/y", u"./c.html", u"http://h.test/a/c.html"},
        {u"http://h.test/a/b.html", u"../c.html", u"http://h.test/c.html"},
        {u"http://h.test/a/b.html", u"/c.html", u"http://h.test/c.html"},
        {u"http://h.test/a/b.html", u"//g.test/c.html", u"https://g.test/c.html"},
        {u"http://h.test/a/b.html", u"c.html#top", u"http://h.test/a/c.html"},
        {u"http://h.test/a/b.html", u"ftp://x.test/f", u"ftp://x.test/f"},
        {u"http://h.test/a/b.html", u"  c.html \r\n", u"http://h.test/a/c.html"},
        {u"http://h.test/a/b/c.html", u"../../d.html", u"http://h.test/a/d.html"},
        {u"http://h.test/b.html", u"../c.html", u"http://h.test/c.html"},
        {u"https://h.test", u"c.html", u"https://h.test/c.html"},
        {u"https://h.test", u"./c.html", u"https://h.test/c.html"},
        {u"https://h.test", u"../c.html", u"https://h.test/c.html"},
    };
    for (const auto& c : cases) {
        Text link = c.link;
        EXPECT_EQ(U8(ResolveRelativeUrl(c.base, link)), U8(c.expected)) << U8(c.base) << " + " << U8(c.link);
    }
    Text link = u"  x.html#frag ";
    ResolveRelativeUrl(kPage, link);
    EXPECT_EQ(link, u"x.html");
}

TEST(UrlHostPart, Cases) {
    EXPECT_EQ(UrlHostPart(u"https://h.test/a", true), u"https://h.test");
    EXPECT_EQ(UrlHostPart(u"https://h.test/a", false), u"h.test");
    EXPECT_EQ(UrlHostPart(u"https://h.test", true), u"https://h.test");
    EXPECT_EQ(UrlHostPart(u"h.test/a/b", true), u"h.test");
    EXPECT_EQ(UrlHostPart(u"//h.test/a", true), u"h.test");
}

}  // namespace
