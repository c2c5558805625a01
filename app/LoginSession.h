#pragma once
// The login state the HTTP fetches carry: the browser view's cookies and user
// agent, taken from the view when a run starts and when the user has passed a
// login or verification in it, and kept in the settings ("Cookies", "UA").
// The one holder of both: the fetcher reads them, and the main window restores
// and saves them through this class.

#include "platform/core/Text.h"

class CenWuPeiZhiLei;
class FetcherBrowser;

class LoginSession {
public:
    // Name=value pairs joined by "; "; sent only to the search page's site.
    Text Cookies;
    // The browser's user agent. Kept and saved; the HTTP fetches send their own.
    Text UserAgent;

    // Both from the browser view as it is now (empty without a view).
    void TakeFromBrowser(FetcherBrowser* browser);
    // Both from the current section of config; a missing key keeps the value.
    void Restore(const CenWuPeiZhiLei& config);
    // Both into the current section of config (the file is not written).
    void Store(CenWuPeiZhiLei& config) const;
};
