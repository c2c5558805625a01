/*
 * Classifies a fetched page by text markers alone. ClassifyPage tests, in order, for an empty
 * page, login, verification, an error reply and, for HTTP JSON replies, a redirect, and returns at
 * the first hit. IsNoResultPage backs a no-result marker by parsing the product list. Nothing here
 * waits or fetches.
 */
#include "app/PageCheck.h"

#include "app/MarketplaceEndpoints.h"
#include "app/ProductRows.h"
#include "foundation/json/CenWuJSONLei.h"
#include "foundation/text/TextFunctions.h"
#include "platform/core/WebAddress.h"
#include "web/CenWuWangYeJieXiLei.h"

namespace {

// True when any one of the "|"-separated markers occurs in page.
bool Has(const Text& page, const Text& marker) { return FindAnyKeyword(page, marker, 0, Text(), u"|"); }

// A list address such as ".../s_new.php?keyword=x" becomes ".../Search?keyword=x".
Text SearchPageOf(const Text& url) { return url.Replace(u"s_new.php?", u"Search?"); }

}  // namespace

bool IsNoResultPage(const Text& page) {
    if (!Has(page, u"item-not-found|nav combobar-noquery|notice-filter-noresult")) return false;
    // The list is read only for pages that carry a marker: most pages stop above.
    CenWuWangYeJieXiLei parser;
    TextArray items;
    // A page with a marker but at least one product in its list is not a no-result page.
    return ReadProductList(page, parser, items) == 0;
}

PageCheckResult ClassifyPage(const Text& url, const Text& page, int32_t browserMode,
                             const MarketplaceEndpoints& endpoints) {
    PageCheckResult r;
    if (page.IsEmpty()) {
        r.State = kPageEmpty;
        return r;
    }
    // Markers are searched one by one: a marker may hold "|" of its own.
    if (page.Contains(u"window.location.href='" + endpoints.Login, true) ||
        page.Contains(u"<title>京东-欢迎登录</title>", true)) {
        r.State = kPageLogin;
        r.Target = endpoints.Login + u"/new/login.aspx";
        return r;
    }
    if (Has(page, u"<title>京东安全</title>|>快速验证<")) {
        r.State = kPageVerification;
        r.Target = SearchPageOf(url);
        return r;
    }
    const Text errorMarker = u"{\"errorCode\":\"";
    if (page.Contains(errorMarker, true)) {
        r.Target = SearchPageOf(url);
        r.ErrorReply = true;
        int position = 0;
        r.ErrorCode = TextBetween(page, errorMarker, u"\"", position, true);
        return r;
    }
    if (browserMode == 0 && page.Trimmed().StartsWith(u"{")) {
        CenWuJSONLei json;
        json.Load(page);
        Text target = json.GetText(u"url");
        // A JSON reply with no "url" stays clean.
        if (target.IsEmpty()) return r;
        // A relative target such as "/x" gets url's host part in front; "//" and "http" targets
        // are kept.
        if (!target.StartsWith(u"//") && !target.StartsWith(u"http", true)) target = UrlHostPart(url, true) + target;
        r.Target = target;
        const Text loginHost = endpoints.LoginHost();
        // The empty check matters: an empty login host would be contained in every target. Any
        // redirect that names neither the login host nor "login.aspx" is treated as verification.
        r.State = (!loginHost.IsEmpty() && target.Contains(loginHost, true)) || target.Contains(u"login.aspx", true)
                      ? kPageLogin
                      : kPageVerification;
    }
    // Pages that pass every test are clean.
    return r;
}
