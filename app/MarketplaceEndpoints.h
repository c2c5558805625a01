#pragma once
// Where the marketplace lives: the base addresses (scheme and host, no trailing
// "/") of every service a run talks to, read in one place. The defaults are the
// marketplace's own https hosts; the settings section "商城地址" can point any
// of them elsewhere (a mirror, or the loopback marketplace of the tests).

#include "platform/core/Text.h"

class CenWuNeiCunPeiZhiJiLei;

struct MarketplaceEndpoints {
    Text Home;         // home page the browser view opens
    Text Search;       // search pages ("/Search") and lists ("/s_new.php")
    Text Review;       // review summaries
    Text Item;         // product pages ("/<sku>.html")
    Text Shop;         // shop pages ("/index-<id>.html")
    Text Description;  // description service
    Text Login;        // login page ("/new/login.aspx")
    // Text in front of "/index-" in the shop links of search pages.
    Text MainDomain;

    // The marketplace's own addresses.
    static MarketplaceEndpoints Defaults();
    // The defaults, each replaced by its key of section "商城地址" ("首页", "搜索",
    // "评论", "商品", "店铺", "详情", "登录", "主域名") when that value is an http or
    // https address (trailing "/" dropped); other values are ignored.
    static MarketplaceEndpoints FromSettings(const CenWuNeiCunPeiZhiJiLei& settings);

    // The host (and port) of the login service, as its pages name it.
    Text LoginHost() const;
    // "/index-" preceded by the main domain: the shop id follows it in a link.
    Text ShopLinkMarker() const { return MainDomain + u"/index-"; }
};

// The settings section the table is read from.
extern const char16_t kEndpointsSection[];
