#pragma once
// The process-wide browser profile every embedded view shares (platform code only).

#include "platform/core/Text.h"

class QWebEngineProfile;
class WebViewCookieManager;

namespace BrowserProfile {

// The named, persistent profile, created on first use with the engine's own
// user agent less its "QtWebEngine/x.y.z" token. Null without an application
// object. Released when the application object ends. As root, the engine runs
// without its sandbox (Chromium will not start otherwise).
QWebEngineProfile* Get();

// The mirror of the profile's cookies (exists before the profile does).
WebViewCookieManager* Cookies();

// The folder that holds the profile's data: set (tests, portable installs)
// before the first view exists, else the user's data folder
// ($XDG_DATA_HOME or ~/.local/share) + "/cenwu/browser". Created owner-only.
void SetFolder(const Text& folder);
Text Folder();

// The file in which the cookie mirror keeps the cookies that outlive the
// program (owner-only); "" before the profile exists.
Text KeptCookiesFile();

// The engine's user agent without its "QtWebEngine/x.y.z" token.
Text StripEngineToken(const Text& userAgent);

}  // namespace BrowserProfile
