// The endpoints table: defaults, and overrides from the settings file.
#include "app/MarketplaceEndpoints.h"

#include "foundation/settings/CenWuNeiCunPeiZhiJiLei.h"

#include <gtest/gtest.h>

// Each web address in the default table must begin with https, and the login host and the shop
// link marker are derived from those defaults.
TEST(MarketplaceEndpoints, DefaultsAreHttps) {
    const MarketplaceEndpoints e = MarketplaceEndpoints::Defaults();
    for (const Text* t : {&e.Home, &e.Search, &e.Review, &e.Item, &e.Shop, &e.Description, &e.Login})
        EXPECT_TRUE(t->StartsWith(u"https://")) << t->ToUtf8();
    EXPECT_EQ(e.LoginHost(), Text(u"passport.jd.com"));
    EXPECT_EQ(e.ShopLinkMarker(), Text(u"jd.com/index-"));
}

TEST(MarketplaceEndpoints, SettingsOverrideOnlyWebAddresses) {
    CenWuNeiCunPeiZhiJiLei settings;
    settings.SetValue(kEndpointsSection, u"搜索", u" http://127.0.0.1:8080/ ");
    settings.SetValue(kEndpointsSection, u"登录", u"http://127.0.0.1:8080");
    settings.SetValue(kEndpointsSection, u"评论", u"file:///etc/passwd");
    settings.SetValue(kEndpointsSection, u"商品", u"https://");
    settings.SetValue(kEndpointsSection, u"主域名", u"127.0.0.1:8080");
    const MarketplaceEndpoints e = MarketplaceEndpoints::FromSettings(settings);
    EXPECT_EQ(e.Search, Text(u"http://127.0.0.1:8080"));
    // The login host is the overridden login address with its scheme removed.
    EXPECT_EQ(e.LoginHost(), Text(u"127.0.0.1:8080"));
    EXPECT_EQ(e.Review, MarketplaceEndpoints::Defaults().Review);
    EXPECT_EQ(e.Item, MarketplaceEndpoints::Defaults().Item);
    EXPECT_EQ(e.Home, MarketplaceEndpoints::Defaults().Home);
    EXPECT_EQ(e.ShopLinkMarker(), Text(u"127.0.0.1:8080/index-"));
}
