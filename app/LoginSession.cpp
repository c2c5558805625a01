/*
 * Copies the fetcher browser's cookies and user agent into the session, and stores or restores
 * both in a config under two fixed keys.
 */
#include "app/LoginSession.h"

#include "app/FetcherBrowser.h"
#include "foundation/settings/CenWuPeiZhiLei.h"

namespace {

const char16_t kCookiesKey[] = u"Cookies";
const char16_t kUserAgentKey[] = u"UA";

}  // namespace

void LoginSession::TakeFromBrowser(FetcherBrowser* browser) {
    // A null browser empties both values instead of leaving an earlier login's in place.
    Cookies = browser ? browser->Cookies() : Text();
    UserAgent = browser ? browser->UserAgent() : Text();
}

void LoginSession::Restore(const CenWuPeiZhiLei& config) {
    Cookies = config.GetText(kCookiesKey, Cookies);
    UserAgent = config.GetText(kUserAgentKey, UserAgent);
}

void LoginSession::Store(CenWuPeiZhiLei& config) const {
    config.SetText(kCookiesKey, Cookies);
    config.SetText(kUserAgentKey, UserAgent);
}
