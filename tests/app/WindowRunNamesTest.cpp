// The run's operations reached through the main window and the keyword panel:
// the window's FetchPage and CheckPageState, the title's status line and the
// panel's CollectKeyword and run state, on the offscreen platform.

#include "ProgramFixture.h"

#include "app/startup_class.h"
#include "controls/CenWuMFCZuJianPeiZhiLei.h"
#include "foundation/GlobalObjects.h"
#include "grid/CenWuShuRuKuangLei.h"
#include "platform/os/DpiScale.h"
#include "platform/os/Folders.h"
#include "platform/os/MessagePump.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/doubles/FakeShell.h"
#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::string U8(const Text& t) { return t.ToUtf8(); }

// A main window without a browser engine on a settings folder of its own.
class WindowRunNamesTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(StartProgram());
        ASSERT_TRUE(server.Start());
    }

    Text Url(const std::string& path) const { return Text::FromUtf8(server.Url(path)); }

    TestServer server;
};

}  // namespace

TEST_F(WindowRunNamesTest, WindowFetchPageGoesThroughItsFetcher) {
    server.On("/clean", TestReply::Page("<div id=\"J_topPage\"><i>3</i></div>"));
    server.On("/none", TestReply::Page("<div class=\"item-not-found\"></div>"));
    Panel().runState.State.Value = 1;
    BoxedInt status;
    const Text page = Window().FetchPage(Url("/clean"), u"-1", Text(), status, Panel().runState, 0, Text(), 5000, Text());
    EXPECT_NE(page.Find(u"J_topPage"), -1) << U8(page);
    EXPECT_EQ(status.Value, 0);
    EXPECT_EQ(Window().RequestCount, 1);

    EXPECT_EQ(Window().FetchPage(Url("/none"), u"-1", Text(), status, Panel().runState, 0, Text(), 5000, Text()),
              Text());
    EXPECT_EQ(status.Value, 1);
    EXPECT_EQ(Window().RequestCount, 2);
}

TEST_F(WindowRunNamesTest, WindowCheckPageStateOnItsOwnArguments) {
    struct Case {
        const char16_t* page;
        int32_t browserMode;
        int32_t state;
        std::string target;
    };
    const std::string login = "https://" + U8(Window().Fetcher.Endpoints().LoginHost()) + "/new/login.aspx";
    const std::string search = "https://search.example/Search?keyword=a&page=3";
    const Case cases[] = {
        {u"", 0, 3, ""},
        {u"<title>京东安全</title>", 1, 1, search},
        {u"<title>京东-欢迎登录</title>", 0, 2, login},
        // The redirect reply counts only for an HTTP fetch.
        {u"{\"url\":\"/login.aspx?r=1\"}", 0, 2, "https://search.example/login.aspx?r=1"},
        {u"{\"url\":\"/login.aspx?r=1\"}", 1, 0, ""},
    };
    for (const Case& c : cases) {
        Text target;
        EXPECT_EQ(Window().CheckPageState(u"https://search.example/s_new.php?keyword=a&page=3", c.page, target,
                                          c.browserMode),
                  c.state)
            << U8(c.page);
        EXPECT_EQ(U8(target), c.target) << U8(c.page);
    }
}

TEST_F(WindowRunNamesTest, ErrorReplyWaitsOnThePanelsRunState) {
    // A stopped run ends the minute's wait at once, so the check returns now.
    Panel().runState.State.Value = -1;
    Window().BaseTitle = u"主标题";
    Text target;
    EXPECT_EQ(Window().CheckPageState(u"https://search.example/Search?keyword=a", u"{\"errorCode\":\"605\"}", target, 0),
              0);
    EXPECT_EQ(U8(Window().GetText()), "主标题");
}

TEST_F(WindowRunNamesTest, StatusLineInTheMainWindowsTitle) {
    Window().BaseTitle = Text();
    Window().SetText(u"主标题");
    ShowStatusInTitle(u"采集下一页", u"2");
    EXPECT_EQ(U8(Window().GetText()), "主标题 - 等待 2 秒后，采集下一页");
    ShowStatusInTitle(u"准备采集 >> 手机", u"0");
    EXPECT_EQ(U8(Window().GetText()), "主标题 - 准备采集 >> 手机");
    ShowStatusInTitle(Text(), Text());
    EXPECT_EQ(U8(Window().GetText()), "主标题");
}

TEST_F(WindowRunNamesTest, PanelCollectKeywordDrivesThePanelsRunState) {
    ASSERT_EQ(Panel().Collector(), nullptr);
    // Stopped: the first page's fetch gives up and the line ends at once.
    Panel().runState.State.Value = -1;
    Panel().CollectKeyword(0);
    ASSERT_NE(Panel().Collector(), nullptr);
    EXPECT_EQ(&Panel().Collector()->RunState, &Panel().runState);

    Panel().Collector()->KeywordLines = TextArray{u"手机"};
    Window().BaseTitle = u"主标题";
    ShowStatusInTitle(u"上一步", Text());
    Panel().CollectKeyword(0);
    // The line's steps go to the window's title, and a line that has ended
    // leaves the base title there.
    EXPECT_EQ(U8(Window().GetText()), "主标题");
    EXPECT_EQ(Panel().Collector()->KeywordCollected, 0);
    EXPECT_EQ(Panel().runState.State.Value, -1);
}
