// The login state's owner: what it takes from the browser view, what it reads
// from and writes to the settings.
#include "app/LoginSession.h"

#include "foundation/settings/CenWuPeiZhiLei.h"
#include "tests/app/FetchDoubles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Restore replaces a field only when the current section has its key, and an empty value still
// replaces it. In the second case only UA is present, so the cookies stay "old=1" and the user
// agent becomes "New/2".
TEST(LoginSessionTest, RestoreKeepsWhatTheSettingsLack) {
    struct Case {
        const char* ini;
        std::string cookies, userAgent;
    };
    const Case cases[] = {
        {"[主界面]\r\n", "old=1", "Old/1"},
        {"[主界面]\r\nUA=New/2\r\n", "old=1", "New/2"},
        {"[主界面]\r\nCookies=\r\nUA=New/2\r\n", "", "New/2"},
        // Stored line breaks come back as CR LF.
        {"[主界面]\r\nCookies=a=1\x1e" "b=2\r\nUA=New/2\r\n", "a=1\r\nb=2", "New/2"},
        // Another section's keys are not the window's.
        {"[其他]\r\nCookies=x=9\r\nUA=X/9\r\n", "old=1", "Old/1"},
    };
    for (const Case& c : cases) {
        CenWuPeiZhiLei config;
        config.ParseText(Text::FromUtf8(c.ini));
        // Restore reads only CurrentSection, so the last case's keys under another section leave
        // both fields as they were.
        config.CurrentSection = u"主界面";
        LoginSession login;
        login.Cookies = u"old=1";
        login.UserAgent = u"Old/1";
        login.Restore(config);
        EXPECT_EQ(login.Cookies.ToUtf8(), c.cookies) << c.ini;
        EXPECT_EQ(login.UserAgent.ToUtf8(), c.userAgent) << c.ini;
    }
}

TEST(LoginSessionTest, StoreWritesBothKeysOfTheCurrentSectionOnly) {
    CenWuPeiZhiLei config;
    config.ParseText(u"[主界面]\r\n窗口=1\r\n");
    config.CurrentSection = u"主界面";
    LoginSession login;
    login.Cookies = u"a=1\r\nb=2";
    login.UserAgent = u"UA/1";
    login.Store(config);
    // Store puts both keys ahead of the section's existing key, and line breaks are written as the
    // 0x1e byte.
    EXPECT_EQ(config.BuildText().ToUtf8(), "[主界面]\r\nCookies=a=1\x1e" "b=2\r\nUA=UA/1\r\n窗口=1\r\n");
    LoginSession again;
    again.Restore(config);
    EXPECT_EQ(again.Cookies, login.Cookies);
    EXPECT_EQ(again.UserAgent, login.UserAgent);
}

TEST(LoginSessionTest, TakeFromBrowserReplacesBothEvenWithoutAView) {
    BrowserDouble browser;
    LoginSession login;
    login.Cookies = u"old=1";
    login.UserAgent = u"Old/1";
    login.TakeFromBrowser(&browser);
    EXPECT_EQ(login.Cookies.ToUtf8(), "");
    EXPECT_EQ(login.UserAgent.ToUtf8(), "BrowserDouble/1.0");
    login.Cookies = u"old=1";
    // A null browser clears both fields rather than keeping the earlier values.
    login.TakeFromBrowser(nullptr);
    EXPECT_TRUE(login.Cookies.IsEmpty());
    EXPECT_TRUE(login.UserAgent.IsEmpty());
}

}  // namespace
