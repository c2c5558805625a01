/*
 * Tests the text codecs and the URL and browser helpers. Each function runs over a table of input
 * and expected rows, and the input goes into the failure message. OpenUrlInBrowser runs under a
 * fake shell that records opened addresses, message boxes and the clipboard instead of acting.
 */
#include "web/UrlEncoding.h"

#include "tests/support/doubles/FakeShell.h"

#include <gtest/gtest.h>

namespace {

std::string U8(const Text& t) { return t.ToUtf8(); }

struct Row {
    const char16_t* input;
    const char16_t* expected;
};

// UTF-8 bytes become uppercase %XX escapes, so one astral character gives four of them. The listed
// punctuation passes through, while '#', '%', '+', '=' and '?' are encoded.
TEST(PercentEncode, Cases) {
    const Row rows[] = {
        {u"a b&中", u"a%20b%26%E4%B8%AD"},
        {u"/:.-_~!*'()", u"/:.-_~!*'()"},
        {u"C#", u"C%23"},  // "#" would end the address's query
        {u"\r\n", u"%0D%0A"},
        {u"\t\x01\x7F", u"%09%01%7F"},
        {u"%+=?", u"%25%2B%3D%3F"},
        {u"", u""},
        {u"\U0001F600", u"%F0%9F%98%80"},
    };
    for (const Row& r : rows) EXPECT_EQ(U8(PercentEncode(r.input)), U8(r.expected)) << U8(r.input);
    Text t = u"x y";
    PercentEncodeInPlace(t);
    EXPECT_EQ(t, u"x%20y");
}

// Hex digits of either case decode. A malformed escape stays literal, '+' stays '+', %00 ends the
// text, and a byte that is not valid UTF-8 becomes U+FFFD.
TEST(PercentDecode, Cases) {
    const Row rows[] = {
        {u"%e4%b8%ad%E6%96%87", u"中文"},
        {u"ends in %", u"ends in %"},
        {u"%4", u"%4"},
        {u"%zz", u"%zz"},
        {u"a+b", u"a+b"},
        {u"中%20文", u"中 文"},
        {u"cut%00here", u"cut"},
        {u"%FF", u"\uFFFD"},
        {u"\U0001F600%21", u"\U0001F600!"},
    };
    for (const Row& r : rows) {
        Text t = r.input;
        PercentDecode(t);
        EXPECT_EQ(U8(t), U8(r.expected)) << U8(r.input);
    }
}

// Mode 1 decodes only HTML references, in one pass, and DecodeHtmlEntities must agree row for row.
// Names are case-sensitive, hex needs a lowercase x, a missing ';' is accepted only at the end of
// the text, and zero or out-of-range numbers stay as written.
TEST(UnescapeText, HtmlReferences) {
    const Row rows[] = {
        {u"&amp;lt;", u"&lt;"},  // one pass
        {u"a&nbsp;b", u"a b"},
        {u"&Aacute;&aacute;", u"\u00C1\u00E1"},
        {u"&circ;", u"\u00C2"},
        {u"&ring;&ieth;", u"\u00C5\u00F0"},
        {u"&ldquo;x&rdquo;", u"\u201Cx\u201D"},
        {u"&euro;", u"&euro;"},
        {u"&AMP;", u"&AMP;"},  // names are case-sensitive
        {u"&#20013;&#x4e2d;&#x4E2D;", u"中中中"},
        {u"&#x27;", u"'"},
        {u"x&#65", u"xA"},
        {u"&#6a5;", u"&#6a5;"},
        {u"&#X41;", u"&#X41;"},
        {u"&#;&#x;", u"&#;&#x;"},
        {u"a&b", u"a&b"},
        {u"&amp", u"&"},
        {u"&amp x;", u"&amp x;"},
        {u"&", u"&"},
        {u"&#0;", u"&#0;"},
        {u"&#128512;", u"\U0001F600"},
        {u"&#99999999999;", u"&#99999999999;"},
        {u"\\n%41", u"\\n%41"},
    };
    for (const Row& r : rows) {
        Text t = r.input;
        UnescapeText(t, 1);
        EXPECT_EQ(U8(t), U8(r.expected)) << U8(r.input);
        EXPECT_EQ(U8(DecodeHtmlEntities(r.input)), U8(r.expected));
    }
}

// Mode 0 decodes only script escapes: \n becomes CR LF, \r\n together gives one CR LF, and
// surrogate pairs join. %u escapes work, incomplete escapes stay, and plain %XX and references are
// untouched.
TEST(UnescapeText, ScriptEscapes) {
    const Row rows[] = {
        {u"\\u4e2d", u"中"},
        {u"%u4E2D", u"中"},
        {u"\\ud83d\\ude00", u"\U0001F600"},
        {u"a\\nb", u"a\r\nb"},
        {u"a\\r\\nb", u"a\r\nb"},
        {u"a\\rb", u"a\rb"},
        {u"\\t", u"\t"},
        {u"\\\\ \\\" \\/", u"\\ \" /"},
        {u"x\\u4e", u"x\\u4e"},
        {u"x%u4e", u"x%u4e"},
        {u"\\uZZZZ", u"\\uZZZZ"},
        {u"end\\", u"end\\"},
        {u"100%", u"100%"},
        {u"%41", u"%41"},
        {u"&amp;", u"&amp;"},
    };
    for (const Row& r : rows) {
        Text t = r.input;
        UnescapeText(t, 0);
        EXPECT_EQ(U8(t), U8(r.expected)) << U8(r.input);
    }
    Text other = u"\\n&amp;";
    // In mode 2 neither kind of escape is decoded.
    UnescapeText(other, 2);
    EXPECT_EQ(other, u"\\n&amp;");
}

TEST(UrlHelpers, SchemeRelativeAndTrailingSlash) {
    // A scheme-relative address gets https, and anything else passes through unchanged.
    EXPECT_EQ(FixSchemeRelativeUrl(u"//item.example.com/1.html"), u"https://item.example.com/1.html");
    EXPECT_EQ(FixSchemeRelativeUrl(u"/path"), u"/path");
    EXPECT_EQ(FixSchemeRelativeUrl(u"http://x/"), u"http://x/");
    // An empty text becomes "/", and a slash is added only when one is missing.
    EXPECT_EQ(EnsureTrailingSlash(u""), u"/");
    EXPECT_EQ(EnsureTrailingSlash(u"http://h"), u"http://h/");
    EXPECT_EQ(EnsureTrailingSlash(u"http://h/"), u"http://h/");
}

TEST(OpenUrlInBrowser, WebAddressesOpenAndEverythingElseIsRefused) {
    ScopedFakeShell shell;
    EXPECT_TRUE(OpenUrlInBrowser(u"https://item.example.com/1.html", u""));
    EXPECT_TRUE(OpenUrlInBrowser(u"https://www.baidu.com/s?wd=x", u""));
    ASSERT_EQ(shell->openedUrls.size(), 2u);
    EXPECT_EQ(shell->openedUrls[0], u"https://item.example.com/1.html");
    EXPECT_EQ(shell->openedUrls[1], u"https://baidu.com/s?wd=x");
    EXPECT_TRUE(shell->boxes.empty());
    shell->openSucceeds = false;  // what the browser does is not looked at
    EXPECT_TRUE(OpenUrlInBrowser(u"http://x.example.com/", u""));

    const char16_t* refused[] = {u"/etc/passwd", u"file:///etc/passwd", u"javascript:alert(1)", u"C:\\a.exe", u""};
    // Each refused address returns false, is copied to the clipboard and brings up exactly one
    // information box naming it. boxes is cleared each round so the count covers only that
    // address.
    for (const char16_t* address : refused) {
        shell->boxes.clear();
        EXPECT_FALSE(OpenUrlInBrowser(address, u"")) << U8(address);
        EXPECT_EQ(shell->clipboard, address);
        ASSERT_EQ(shell->boxes.size(), 1u);
        EXPECT_EQ(shell->boxes[0].caption, u"信息:");
        EXPECT_EQ(shell->boxes[0].style, MB_OK | MB_ICONINFORMATION);
        EXPECT_EQ(shell->boxes[0].text, u"打开失败：" + Text(address) + u"\r\n\r\n已将该地址复制，请手动到我的电脑粘贴打开！");
    }
    // The refused addresses added no openings and nothing was opened as a path.
    EXPECT_EQ(shell->openedUrls.size(), 3u);
    EXPECT_TRUE(shell->openedPaths.empty());
}

TEST(UrlHelpers, ByteToHexChars) {
    // Builds a Text from the returned characters so the digits compare as one string.
    auto hex = [](int v) {
        Text t;
        for (char16_t c : ByteToHexChars(v)) t += c;
        return U8(t);
    };
    EXPECT_EQ(hex(0), "00");
    // Digits are uppercase and padded to two, 256 gives three digits, and a negative value gives
    // none.
    EXPECT_EQ(hex(10), "0A");
    EXPECT_EQ(hex(255), "FF");
    EXPECT_EQ(hex(256), "100");
    EXPECT_EQ(hex(-1), "");
}

}  // namespace
