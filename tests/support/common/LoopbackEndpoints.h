#pragma once
// Points the program at the loopback marketplace: every marketplace address at
// one test server, either in an endpoints table (tests that build the run's
// parts themselves) or as the settings file's section "商城地址" (tests that
// start the whole program).

#include "app/MarketplaceEndpoints.h"
#include "platform/core/Text.h"

#include <string>

// Every base address of the table at `base` ("http://127.0.0.1:<port>"); the
// main domain stays as it is.
inline void PointEndpointsAt(MarketplaceEndpoints& e, const Text& base) {
    e.Home = e.Search = e.Review = e.Item = e.Shop = e.Description = e.Login = base;
}

// The default table with every base address at `base`.
inline MarketplaceEndpoints LoopbackEndpoints(const Text& base) {
    MarketplaceEndpoints e = MarketplaceEndpoints::Defaults();
    PointEndpointsAt(e, base);
    return e;
}

// The section "商城地址" (CRLF lines) with every address at `base` and the main
// domain of the captured marketplace pages, for a settings file.
inline std::string LoopbackEndpointsSection(const std::string& base) {
    std::string section = "[商城地址]\r\n主域名=mall.jd.com\r\n";
    for (const char* key : {"首页", "搜索", "评论", "商品", "店铺", "详情", "登录"})
        section += std::string(key) + "=" + base + "\r\n";
    return section;
}
