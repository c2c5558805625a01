/*
 * Registers fixed replies on a TestServer for charset detection, gzip, cookies, redirects and
 * request echoing; Page wraps each text in a minimal HTML document.
 */
#include "tools/testserver/StandardPages.h"

#include "tools/testserver/TestServer.h"

const std::string kChinesePageTextUtf8 = "\xE4\xB8\xAD\xE6\x96\x87\xE9\xA1\xB5\xE9\x9D\xA2";
const std::string kChinesePageTextGbk = "\xD6\xD0\xCE\xC4\xD2\xB3\xC3\xE6";

namespace {

// head goes inside <head> before the title; an empty head gives a page with no charset
// declaration.
std::string Page(const std::string& head, const std::string& text) {
    return "<html><head>" + head + "<title>t</title></head><body><p>" + text + "</p></body></html>";
}

}  // namespace

void AddStandardPages(TestServer& server) {
    server.On("/utf8-meta", TestReply::Page(Page("<meta charset=\"utf-8\">", kChinesePageTextUtf8)));
    server.On("/utf8-plain", TestReply::Page(Page("", kChinesePageTextUtf8)));
    server.On("/gbk-meta", TestReply::Page(Page("<meta charset=\"gbk\">", kChinesePageTextGbk)));
    server.On("/gbk-plain", TestReply::Page(Page("", kChinesePageTextGbk)));
    server.On("/empty", TestReply::Page(""));
    TestReply gz = TestReply::Page(Page("<meta charset=\"utf-8\">", kChinesePageTextUtf8));
    // TestServer compresses this body when replying and adds Content-Encoding.
    gz.Gzip = true;
    server.On("/gzip", gz);
    // WithHeader appends, so both Set-Cookie headers are sent and neither replaces the other.
    server.On("/set-cookies", TestReply::Page("cookies")
                                  .WithHeader("Set-Cookie", "a=1; Path=/")
                                  .WithHeader("Set-Cookie", "b=2; HttpOnly"));
    server.On("/redirect-302", TestReply::Redirect(302, "/utf8-plain"));
    server.On("/meta-refresh",
              TestReply::Page(Page("<meta http-equiv=\"refresh\" content=\"0; url=/utf8-plain\">", "moved")));
    // Target is the raw request target with its query, so GET /echo?x=1 answers "GET /echo?x=1".
    server.On("/echo", [](const TestRequest& r) { return TestReply::Page(r.Method + " " + r.Target, "text/plain"); });
}
