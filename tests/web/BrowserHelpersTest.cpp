/*
 * Tests the browser helpers against a fake view and host window, and EnsureEdgeRuntime against a
 * swappable runtime probe and a fake shell. RunBrowserScript, GetBrowserCookies and
 * GetBrowserUserAgent are checked for how they pass calls to the host window, how they unwrap its
 * answers, and for answering empty when no window exists. The EnsureEdgeRuntime cases depend on
 * the global EdgeRuntimeChecked flag and the probe set with SetBrowserRuntimeProbe, so the fixture
 * clears both around every case. The fake shell records message boxes, clipboard text and opened
 * addresses or paths, and hands back queued answers in order.
 */
#include "web/browser/BrowserHelpers.h"

#include "platform/browser/BrowserRuntime.h"
#include "platform/browser/EdgeBrowserBox.h"
#include "platform/browser/WebViewCookieManager.h"
#include "platform/browser/WebViewHostWnd.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/doubles/FakeShell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Comparing as UTF-8 std::string lets gtest print both sides readably when a row fails.
std::string U8(const Text& t) { return t.ToUtf8(); }

// A host window that answers from canned texts and records what it was asked.
class FakeHostWnd : public WebViewHostWnd {
public:
    // Logs every script, reports status 0 and returns the canned scriptResult, so
    // RunBrowserScript's unwrapping works on fixed JSON text.
    Text ExecuteScriptSync(const Text& script, int* status) override {
        scripts.push_back(script);
        if (status) *status = 0;
        return scriptResult;
    }
    // Keeps the manager it was handed and each address in call order; the cookie test checks both.
    Text GetCookiesSync(WebViewCookieManager* manager, const Text& address) override {
        cookieManager = manager;
        cookieAddresses.push_back(address);
        return cookies;
    }
    Text GetUserAgent() const override { return userAgent; }

    // Canned answers that each test sets before it calls a helper.
    Text scriptResult, cookies, userAgent;
    // Call logs; scripts staying empty shows a helper stopped before it reached the host.
    std::vector<Text> scripts, cookieAddresses;
    WebViewCookieManager* cookieManager = nullptr;
};

// A view whose window "exists" without any engine behind it.
class FakeBrowserBox : public EdgeBrowserBox {
public:
    bool IsWindowCreated() const override { return created; }
    // With created false no host window is handed out, which is what makes every helper answer
    // empty in NoWindowNoCall.
    WebViewHostWnd* GetHostWnd() override { return created ? &host : nullptr; }
    WebViewCookieManager* GetCookieManager() override { return &jar; }

    bool created = true;
    FakeHostWnd host;
    WebViewCookieManager jar;
};

// Each row sets the host's JSON and checks what RunBrowserScript returns. The number rows show
// that the first and last characters are cut whatever the JSON type: "42" leaves nothing and "123"
// leaves "2", while a single character such as "7" is kept whole. An empty answer stays empty.
TEST(RunBrowserScriptTest, UnwrapsTheJsonResult) {
    struct Case {
        const char* name;
        const char16_t* json;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"string loses its quotes", u"\"abc\"", u"abc"},
        {"escaped quote and backslash", u"\"a\\\"b\\\\c\"", u"a\"b\\c"},
        {"escaped line break gives CR LF", u"\"x\\ny\"", u"x\r\ny"},
        {"unicode escape", u"\"\\u4e2d\"", u"中"},
        {"raw non-ASCII", u"\"中文\"", u"中文"},
        {"two-character number", u"42", u""},
        {"three-character number keeps its middle", u"123", u"2"},
        {"object loses its braces", u"{\"a\":1}", u"\"a\":1"},
        {"one character stays", u"7", u"7"},
        {"null, failure or time-out", u"", u""},
    };
    FakeBrowserBox view;
    // The same view serves every row, so only the last script sent can be checked at the end.
    for (const Case& c : cases) {
        view.host.scriptResult = c.json;
        EXPECT_EQ(U8(RunBrowserScript(view, u"document.title")), U8(c.expected)) << c.name;
    }
    EXPECT_EQ(view.host.scripts.back(), Text(u"document.title"));
}

TEST(RunBrowserScriptTest, NoWindowNoCall) {
    FakeBrowserBox view;
    view.created = false;
    view.host.scriptResult = u"\"abc\"";
    view.host.cookies = u"a=1";
    view.host.userAgent = u"UA";
    // The canned values set above must not leak through when there is no window.
    EXPECT_EQ(RunBrowserScript(view, u"1"), Text());
    EXPECT_EQ(GetBrowserCookies(view), Text());
    EXPECT_EQ(GetBrowserUserAgent(view), Text());
    // No script reached the host, so the window check comes before the call and does not only drop
    // its result.
    EXPECT_TRUE(view.host.scripts.empty());

    // A real box whose window was never made answers empty too.
    EdgeBrowserBox real;
    // No override is involved here: the real box's own window check gives the empty answers.
    EXPECT_EQ(RunBrowserScript(real, u"1"), Text());
    EXPECT_EQ(GetBrowserCookies(real), Text());
    EXPECT_EQ(GetBrowserUserAgent(real), Text());
}

TEST(GetBrowserCookiesTest, AsksTheProfileManagerForTheAddress) {
    FakeBrowserBox view;
    view.host.cookies = u"a=1; b=2";
    view.host.userAgent = u"Mozilla/5.0 Test";
    // Without an address the manager is asked with an empty Text; a given address is passed on
    // unchanged.
    EXPECT_EQ(GetBrowserCookies(view), Text(u"a=1; b=2"));
    EXPECT_EQ(GetBrowserCookies(view, u"https://shop.test/x"), Text(u"a=1; b=2"));
    ASSERT_EQ(view.host.cookieAddresses.size(), 2u);
    EXPECT_EQ(view.host.cookieAddresses[0], Text());
    EXPECT_EQ(view.host.cookieAddresses[1], Text(u"https://shop.test/x"));
    // The helper hands over the box's own cookie manager.
    EXPECT_EQ(view.host.cookieManager, &view.jar);
    EXPECT_EQ(GetBrowserUserAgent(view), Text(u"Mozilla/5.0 Test"));
}

// Each case starts with the flag cleared and walks a few calls in a row.
class EnsureEdgeRuntimeTest : public ::testing::Test {
protected:
    // EdgeRuntimeChecked is global, so one case's outcome would otherwise decide the next.
    void SetUp() override { EdgeRuntimeChecked = 0; }
    void TearDown() override {
        // The probe is set back to null so no fake answer reaches later tests.
        SetBrowserRuntimeProbe(nullptr);
        EdgeRuntimeChecked = 0;
    }
    void EngineInstalled(bool yes) {
        // Any non-empty probe answer counts as an installed engine, an empty Text as a missing
        // one.
        SetBrowserRuntimeProbe([yes] { return yes ? Text(u"6.4.2 (Chromium 102)") : Text(); });
    }
    ScopedFakeShell shell_;
};

TEST_F(EnsureEdgeRuntimeTest, PresentEngineShowsNothing) {
    EngineInstalled(true);
    // Found once, the flag is set and later calls return 1 without asking the probe again, as the
    // swap to a missing engine shows.
    EXPECT_EQ(EnsureEdgeRuntime(), 1);
    EXPECT_EQ(EdgeRuntimeChecked, 1);
    EngineInstalled(false);  // later calls do not look again
    EXPECT_EQ(EnsureEdgeRuntime(), 1);
    EXPECT_TRUE(shell_->boxes.empty());
    EXPECT_EQ(shell_->clipboardWrites, 0);
}

TEST_F(EnsureEdgeRuntimeTest, MissingEngineCancelledIsNotAskedAgain) {
    EngineInstalled(false);
    // Cancel is final: 1 is returned and the flag is set, so a later call shows no second box.
    shell_->answers = {IDCANCEL};
    EXPECT_EQ(EnsureEdgeRuntime(), 1);
    EXPECT_EQ(EdgeRuntimeChecked, 1);
    // The manual page address is put on the clipboard even when the user cancels.
    EXPECT_EQ(shell_->clipboard, Text(kEdgeRuntimeManualPage));
    ASSERT_EQ(shell_->boxes.size(), 1u);
    const FakeShell::Box& box = shell_->boxes[0];
    EXPECT_EQ(U8(box.caption), "下载地址已复制");
    EXPECT_TRUE(box.text.StartsWith(u"本机缺少Edge运行时组件，是否弹出下载，再手动安装？\r\n安装后才能使用软件的浏览器功能！"));
    EXPECT_TRUE(box.text.Contains(u"libqt6webenginecore6-bin"));
    EXPECT_TRUE(box.text.Contains(u"libqt6webengine6-data"));
    // An OK/Cancel question box; the answer decides between opening the page and giving up.
    EXPECT_EQ(box.style, MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_TRUE(shell_->openedUrls.empty());
    EXPECT_EQ(EnsureEdgeRuntime(), 1);
    EXPECT_EQ(shell_->boxes.size(), 1u);
}

TEST_F(EnsureEdgeRuntimeTest, MissingEngineAcceptedOpensTheManualPageAndAsksAgainLater) {
    EngineInstalled(false);
    shell_->answers = {IDOK, IDOK};
    // OK opens the manual page, returns 0 and leaves the flag clear, so the next call probes again
    // and shows a second box, taking the second queued IDOK.
    EXPECT_EQ(EnsureEdgeRuntime(), 0);
    EXPECT_EQ(EdgeRuntimeChecked, 0);
    ASSERT_EQ(shell_->openedUrls.size(), 1u);
    EXPECT_EQ(shell_->openedUrls[0], Text(kEdgeRuntimeManualPage));
    EXPECT_EQ(EnsureEdgeRuntime(), 0);
    EXPECT_EQ(shell_->boxes.size(), 2u);
    // Installed meanwhile: found, and never asked again.
    EngineInstalled(true);
    // Once the probe finds the engine, 1 comes back and the box count stays at 2.
    EXPECT_EQ(EnsureEdgeRuntime(), 1);
    EXPECT_EQ(shell_->boxes.size(), 2u);
}

// An installer-named file sits in the folder TMPDIR points at; the check is that EnsureEdgeRuntime
// still only offers the manual page and opens no path.
TEST_F(EnsureEdgeRuntimeTest, AnInstallerInTheTemporaryFolderIsNeverStarted) {
    TempDir tmp;
    std::string installer = tmp.File("MicrosoftEdgeSetupDev.exe");
    ASSERT_TRUE(WriteWholeFile(installer, std::string(200000, 'M')));
    // The old TMPDIR is kept so it can be put back, or removed if it was unset.
    const char* old = getenv("TMPDIR");
    std::string saved = old ? old : "";
    setenv("TMPDIR", tmp.Path().c_str(), 1);
    EngineInstalled(false);
    shell_->answers = {IDOK};
    EXPECT_EQ(EnsureEdgeRuntime(), 0);
    // Restored before the assertions, because a failing ASSERT returns from the test at once and
    // would leave TMPDIR changed.
    if (old) setenv("TMPDIR", saved.c_str(), 1); else unsetenv("TMPDIR");
    // Only the manual page was offered; nothing was started.
    ASSERT_EQ(shell_->boxes.size(), 1u);
    EXPECT_EQ(U8(shell_->boxes[0].caption), "下载地址已复制");
    EXPECT_TRUE(shell_->openedPaths.empty());
    ASSERT_EQ(shell_->openedUrls.size(), 1u);
    EXPECT_EQ(shell_->openedUrls[0], Text(kEdgeRuntimeManualPage));
}

}  // namespace
