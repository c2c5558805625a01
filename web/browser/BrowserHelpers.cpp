/*
 * Reaches the embedded browser view through its host window: each view helper gets the host only
 * once the view's window exists, and returns an empty value otherwise. EnsureEdgeRuntime tests for
 * the engine once and keeps the outcome in EdgeRuntimeChecked.
 */
#include "web/browser/BrowserHelpers.h"

#include "platform/browser/BrowserRuntime.h"
#include "platform/browser/EdgeBrowserBox.h"
#include "platform/browser/WebViewHostWnd.h"
#include "platform/os/ShellServices.h"
#include "web/UrlEncoding.h"

int32_t EdgeRuntimeChecked = 0;

namespace {
// The view's host window once the browser runs in it; null before.
WebViewHostWnd* ReadyHost(EdgeBrowserBox& view) { return view.IsWindowCreated() ? view.GetHostWnd() : nullptr; }
}  // namespace

const char16_t kEdgeRuntimeManualPage[] = u"https://www.cenwu.net/go.html?Edge64";

int32_t EnsureEdgeRuntime() {
    if (EdgeRuntimeChecked == 1) return 1;
    // An empty version string means the engine is absent.
    if (!GetBrowserRuntimeVersion().IsEmpty()) {
        EdgeRuntimeChecked = 1;
        return 1;
    }
    // The engine is part of the distribution's packages: name them and point
    // to the manual page. Fetching and starting an installer is never done.
    Text page(kEdgeRuntimeManualPage);
    // Copied before the box is shown, since the box's title says the address was copied.
    SetClipboardText(page);
    Text message = ConstText(u"本机缺少Edge运行时组件，是否弹出下载，再手动安装？\r\n安装后才能使用软件的浏览器功能！") +
                   u"\r\n缺少的组件在软件包 " + BrowserRuntimePackages() + u" 中。";
    int answer = MessageBoxW(nullptr, message, ConstText(u"下载地址已复制"), MB_OKCANCEL | MB_ICONQUESTION);
    if (answer == IDOK) {
        // EdgeRuntimeChecked stays 0 here, so a later call tests again.
        OpenUrlInBrowser(page, Text());
        return 0;
    }
    EdgeRuntimeChecked = 1;
    return 1;
}

Text RunBrowserScript(EdgeBrowserBox& view, const Text& script) {
    WebViewHostWnd* host = ReadyHost(view);
    if (!host) return Text();
    Text result = host->ExecuteScriptSync(script);
    UnescapeText(result, 0);
    // A script giving the string ab yields "ab" (4 characters), and Mid(1, 2) keeps ab. Results
    // shorter than 2 characters are kept whole.
    if (result.Length() >= 2) result = result.Mid(1, result.Length() - 2);
    return result;
}

BrowserDocument ReadBrowserDocument(EdgeBrowserBox& view) {
    WebViewHostWnd* host = ReadyHost(view);
    return host ? host->ReadDocument() : BrowserDocument();
}

Text GetBrowserCookies(EdgeBrowserBox& view, const Text& address) {
    WebViewHostWnd* host = ReadyHost(view);
    if (!host) return Text();
    return host->GetCookiesSync(view.GetCookieManager(), address);
}

Text GetBrowserUserAgent(EdgeBrowserBox& view) {
    WebViewHostWnd* host = ReadyHost(view);
    return host ? host->GetUserAgent() : Text();
}
