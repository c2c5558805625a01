#pragma once
// Pages of a chosen size for the benchmarks, made of the captured marketplace
// pages in tests/data: a head naming the charset, then the bodies of a search
// page and a product page repeated. bench/peers.py builds the same pages.

#include "platform/core/ByteBlock.h"
#include "platform/core/Text.h"

#include <fstream>
#include <sstream>
#include <string>

namespace bench {

inline std::string ReadDataFile(const std::string& name) {
    std::ifstream in(std::string(CENWU_TEST_DATA) + "/marketplace-real/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The text between "<body" and "</body>" of a page.
inline std::string BodyOf(const std::string& page) {
    const size_t start = page.find("<body");
    const size_t end = page.rfind("</body>");
    if (start == std::string::npos || end == std::string::npos || end < start) return page;
    return page.substr(start, end - start);
}

inline std::string Head(const char* charset) {
    return std::string("<!DOCTYPE html><html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=") +
           charset + "\" /><title>手机 - 商品搜索 - 京东</title>\n<script>var pageConfig = {};</script></head>\n";
}

// A page of about bytes bytes (never more) in UTF-8, or in GBK with gbk true.
inline std::string Page(size_t bytes, bool gbk) {
    auto encode = [gbk](const std::string& utf8) {
        return gbk ? std::string(ByteBlock::FromTextAnsi(Text::FromUtf8(utf8)).View()) : utf8;
    };
    const std::string head = encode(Head(gbk ? "gbk" : "utf-8"));
    const std::string unit = encode(BodyOf(ReadDataFile("search-2024.html")) + BodyOf(ReadDataFile("item-1.html")));
    const std::string tail = "</body></html>\n";
    std::string page = head;
    page.reserve(bytes);
    while (page.size() + unit.size() + tail.size() <= bytes) page += unit;
    // The last piece is cut at a tag, so no character is split.
    const size_t room = bytes - page.size() - tail.size();
    const size_t cut = unit.rfind('<', room);
    if (cut != std::string::npos && cut > 0) page.append(unit, 0, cut);
    return page + tail;
}

constexpr size_t kMB = 1024 * 1024;

}  // namespace bench
