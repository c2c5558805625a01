#pragma once
// Ready-made pages of the loopback server that many tests use. Later suites
// add their own route sets in files of their own beside this one.
//
//   /utf8-meta     UTF-8 page with <meta charset="utf-8">, text "中文页面"
//   /utf8-plain    UTF-8 page without a charset declaration
//   /gbk-meta      GBK page with <meta charset="gbk">
//   /gbk-plain     GBK page without a charset declaration
//   /empty         200 with an empty body
//   /gzip          the UTF-8 page sent gzip-compressed
//   /set-cookies   two Set-Cookie lines ("a=1; Path=/", "b=2; HttpOnly")
//   /redirect-302  302 to /utf8-plain
//   /meta-refresh  page whose meta refresh points to /utf8-plain
//   /echo          body "<method> <target>" (text/plain)

#include <string>

class TestServer;

void AddStandardPages(TestServer& server);

// The bytes of the pages' text "中文页面" in each encoding.
extern const std::string kChinesePageTextUtf8;
extern const std::string kChinesePageTextGbk;
