/*
 * Builds the table of marketplace base addresses. Defaults fills fixed https bases; FromSettings
 * starts from them and replaces each field whose key in the endpoints section holds a web address.
 * LoginHost is derived from the Login base, so it follows any override of it.
 */
#include "app/MarketplaceEndpoints.h"

#include "foundation/settings/CenWuNeiCunPeiZhiJiLei.h"
#include "platform/core/WebAddress.h"

const char16_t kEndpointsSection[] = u"商城地址";

MarketplaceEndpoints MarketplaceEndpoints::Defaults() {
    MarketplaceEndpoints e;
    e.Home = u"https://www.jd.com";
    e.Search = u"https://search.jd.com";
    e.Review = u"https://club.jd.com";
    e.Item = u"https://item.jd.com";
    e.Shop = u"https://mall.jd.com";
    e.Description = u"https://cd.jd.com";
    e.Login = u"https://passport.jd.com";
    e.MainDomain = u"jd.com";
    return e;
}

namespace {

// An override only counts as an http or https address with a host, so a typo
// cannot send requests (and their cookies) to a file or another scheme.
void Override(const CenWuNeiCunPeiZhiJiLei& settings, const char16_t* key, Text& field) {
    Text value = settings.GetValue(kEndpointsSection, key, Text()).Trimmed();
    while (value.EndsWith(u"/")) value = value.Left(value.Length() - 1);
    if (IsWebAddress(value)) field = value;
}

}  // namespace

MarketplaceEndpoints MarketplaceEndpoints::FromSettings(const CenWuNeiCunPeiZhiJiLei& settings) {
    MarketplaceEndpoints e = Defaults();
    Override(settings, u"首页", e.Home);
    Override(settings, u"搜索", e.Search);
    Override(settings, u"评论", e.Review);
    Override(settings, u"商品", e.Item);
    Override(settings, u"店铺", e.Shop);
    Override(settings, u"详情", e.Description);
    Override(settings, u"登录", e.Login);
    Text domain = settings.GetValue(kEndpointsSection, u"主域名", Text()).Trimmed();
    // The main domain is no address, so it is only screened: an empty value, or one holding a
    // slash, space, tab, quote or angle bracket, keeps the default.
    if (!domain.IsEmpty() && domain.FindAnyOf(u"/ \t\"'<>") < 0) e.MainDomain = domain;
    return e;
}

Text MarketplaceEndpoints::LoginHost() const { return UrlHostPart(Login, false); }
