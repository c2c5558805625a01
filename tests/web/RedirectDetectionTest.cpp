/*
 * Tests the redirect finder and the URL helpers it uses. A table of named cases runs through one
 * loop per function, and the name goes into each failure message. FindPageRedirectTarget takes a
 * meta refresh or a location assignment in the first script and resolves it against the page
 * address. RedirectSearchLength bounds how much of the page is searched. RemoveHtmlComments,
 * ResolveRelativeUrl and UrlHostPart are checked on their own.
 */
#include "web/RedirectDetection.h"

#include "platform/core/Limits.h"

#include <gtest/gtest.h>

namespace {

// Compares in UTF-8 so gtest prints mismatches as readable text.
std::string U8(const Text& t) { return t.ToUtf8(); }

// The base address: "/x" resolves to the host root and "c.html" to the /a/ folder.
const Text kPage = u"http://h.test/a/b.html";

// The table pins these rules: a meta tag counts only in the head, outside noscript, unless the
// page has no head; only the first script is read, and only when its assignment is unconditional;
// commented markup is ignored; "//" gets https; and any scheme other than http or https, in any
// case, yields no redirect.
TEST(FindPageRedirectTarget, Cases) {
    struct Case { const char* name; const char16_t* page; const char16_t* target; } cases[] = {
        {"meta url= in lower case",
         u"<html><head><meta http-equiv=\"refresh\" content=\"0; url=/next.html\"></head></html>",
         u"http://h.test/next.html"},
        // An attribute's references are decoded once: "&amp;amp;" is "&amp;".
        {"meta address with references",
         u"<head><meta http-equiv=refresh content=\"0;url=/n.html?a=1&amp;b=2&amp;amp;c=&#51;\"></head>",
         u"http://h.test/n.html?a=1&b=2&amp;c=3"},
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
        // Another scheme is no redirect, not a path on the page's host.
        {"javascript: in a meta", u"<head><meta http-equiv=refresh content=\"0;url=javascript:location.reload()\"></head>", u""},
        {"JavaScript: in a script", u"<script> location.href='JavaScript:void(0)'</script>", u""},
        {"file: with one slash", u"<script> location.href='file:/etc/passwd'</script>", u""},
        {"data: target", u"<head><meta http-equiv=refresh content=\"0;url=data:text/html,x\"></head>", u""},
        {"a colon in the query is no scheme", u"<script> location.href='c.html?t=a:b'</script>",
         u"http://h.test/a/c.html?t=a:b"},
        {"HTTPS in capitals", u"<script> location.href='HTTPS://g.test/'</script>", u"HTTPS://g.test/"},
    };
    for (const auto& c : cases) EXPECT_EQ(U8(FindPageRedirectTarget(c.page, kPage)), U8(c.target)) << c.name;

    const Text meta = u"<head><meta http-equiv=refresh content=\"0;url=/x.html\"></head>";
    // With a base that has no scheme, the result keeps the same host-and-path form instead of
    // gaining a scheme.
    EXPECT_EQ(FindPageRedirectTarget(meta, u"h.test/a/b.html"), u"h.test/x.html");
    // The scheme is refused even in capitals, just as HTTPS in capitals is accepted and returned
    // as written.
    EXPECT_EQ(FindPageRedirectTarget(u"<script> location.href='FILE:///etc/passwd'</script>", u"h.test/a"), u"");
}

// Checks the prefix that the redirect search covers: through the head's end and the first script,
// otherwise the whole page.
TEST(RedirectSearchLength, EndsAfterTheHeadAndTheFirstScript) {
    struct Case { const char* name; const char16_t* page; const char16_t* searched; } cases[] = {
        {"empty page", u"", u""},
        {"script in the head", u"<head><script>a</script></head><body>rest", u"<head><script>a</script></head>"},
        {"first script in the body", u"<head></head><p>x</p><script>s</script><p>rest",
         u"<head></head><p>x</p><script>s</script>"},
        {"no script: the whole page", u"<head></head><body>text", u"<head></head><body>text"},
        {"no head: the whole page", u"<body><script>s</script>text", u"<body><script>s</script>text"},
        {"header is no head", u"<header><script>s</script></header>text", u"<header><script>s</script></header>text"},
        {"markup in comments does not count", u"<!-- <script>x</script></head> --><head><script>y</script></head>rest",
         u"<!-- <script>x</script></head> --><head><script>y</script></head>"},
        {"a head end inside the script does not count", u"<head><SCRIPT>'</head>'</SCRIPT ></HEAD>rest",
         u"<head><SCRIPT>'</head>'</SCRIPT ></HEAD>"},
        {"unterminated comment is searched", u"<head><!-- <script>s</script></head>rest",
         u"<head><!-- <script>s</script></head>"},
    };
    for (const auto& c : cases) {
        const std::u16string_view page(c.page);
        // The length is applied as a prefix, so a failure shows exactly where the search was cut.
        EXPECT_EQ(U8(Text(page.substr(0, static_cast<size_t>(RedirectSearchLength(page))))), U8(c.searched)) << c.name;
    }

    // A long page is searched only at its start, never cut inside a tag, a
    // comment or an unfinished first script.
    const std::u16string filler(kMaxRedirectSearchChars, u'x');
    // A page with neither a head nor a script is cut at the limit itself.
    EXPECT_EQ(RedirectSearchLength(u"<body>" + filler), kMaxRedirectSearchChars);
    // The first script does not close before the limit, so the cut falls back to 6, the length of
    // "<body>", just before the script's start tag.
    EXPECT_EQ(RedirectSearchLength(u"<body><script>" + filler + u"</script>"), 6);
    // A comment that is still open at the limit is likewise cut away from its "<!--" at offset 6.
    EXPECT_EQ(RedirectSearchLength(u"<body><!--" + filler + u"-->"), 6);
    const std::u16string tagAtTheCut = u"<body>" + filler.substr(0, kMaxRedirectSearchChars - 16) +
                                       u"<meta http-equiv=refresh content=\"0;url=/x\">";
    // "<body>" (6) plus kMaxRedirectSearchChars - 16 x's puts the meta's "<" at
    // kMaxRedirectSearchChars - 10, and the tag runs past the limit, so the cut lands just before
    // it.
    EXPECT_EQ(RedirectSearchLength(tagAtTheCut), kMaxRedirectSearchChars - 10);
    // So a redirect far down a big page is not followed.
    EXPECT_EQ(FindPageRedirectTarget(Text(u"<body>" + filler + u"<script> location.href='/far'</script>"), kPage), u"");
}

// Closed comments are removed even across CR LF line breaks, while an unterminated comment is left
// as written.
TEST(RemoveHtmlComments, RemovesEveryCommentAcrossLines) {
    Text t = u"a<!-- one -->b<!--\r\ntwo\r\n-->c<!-- open";
    RemoveHtmlComments(t);
    EXPECT_EQ(t, u"abc<!-- open");
}

// Beyond the folder rule: a fragment is dropped, surrounding blanks and line breaks are trimmed,
// ".." never climbs above the host root, "//" gets https, and another absolute scheme such as ftp
// is returned unchanged.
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
    // The link argument is rewritten in place to its trimmed, fragment-free form, not to the
    // resolved address.
    EXPECT_EQ(link, u"x.html");
}

TEST(UrlHostPart, Cases) {
    // The flag decides whether the scheme is kept. An input without a scheme gives only the host,
    // and a leading "//" is dropped.
    EXPECT_EQ(UrlHostPart(u"https://h.test/a", true), u"https://h.test");
    EXPECT_EQ(UrlHostPart(u"https://h.test/a", false), u"h.test");
    EXPECT_EQ(UrlHostPart(u"https://h.test", true), u"https://h.test");
    EXPECT_EQ(UrlHostPart(u"h.test/a/b", true), u"h.test");
    EXPECT_EQ(UrlHostPart(u"//h.test/a", true), u"h.test");
}

}  // namespace
