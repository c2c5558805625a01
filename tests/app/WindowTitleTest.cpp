// The main window's title owner: status lines built on the base title, and
// the base coming back when a status is cleared.
#include "app/WindowTitle.h"

#include "tests/app/FetchDoubles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WindowTitleTest, StatusLinesOnTheBase) {
    struct Case {
        const char16_t* status;
        const char16_t* seconds;
        std::string shown;
    };
    const Case cases[] = {
        {u"采集下一页", u"2", "主标题 - 等待 2 秒后，采集下一页"},
        {u"采集下一页", u"0.5", "主标题 - 等待 0.5 秒后，采集下一页"},
        // Seconds that read as 0 or as no number leave the wait out.
        {u"准备采集 >> 手机", u"0", "主标题 - 准备采集 >> 手机"},
        {u"准备采集 >> 手机", u"", "主标题 - 准备采集 >> 手机"},
        {u"准备采集 >> 手机", u"不限", "主标题 - 准备采集 >> 手机"},
        // An empty status shows the base alone, whatever the seconds say.
        {u"", u"2", "主标题"},
    };
    for (const Case& c : cases) {
        WindowDouble window;
        WindowTitle title(&window);
        title.Base = u"主标题";
        title.ShowStatus(c.status, c.seconds);
        EXPECT_EQ(window.Title().ToUtf8(), c.shown) << Text(c.status).ToUtf8() << " / " << Text(c.seconds).ToUtf8();
        EXPECT_EQ(title.Status(), Text(c.status));
    }
}

TEST(WindowTitleTest, AClearedStatusRestoresTheBase) {
    WindowDouble window;
    window.SetTitle(u"岑雾·鹭禾 v2.22.0.0");
    WindowTitle title(&window);
    // The base is taken from the window at the first status, not from the status line.
    title.ShowStatus(u"获取评论数 >> (3) 1,2,3", u"0");
    title.ShowStatus(u"采集下一页", u"2");
    EXPECT_EQ(window.Title().ToUtf8(), "岑雾·鹭禾 v2.22.0.0 - 等待 2 秒后，采集下一页");
    title.ShowStatus(Text());
    EXPECT_EQ(window.Title().ToUtf8(), "岑雾·鹭禾 v2.22.0.0");
    EXPECT_EQ(title.Base.ToUtf8(), "岑雾·鹭禾 v2.22.0.0");
    EXPECT_TRUE(title.Status().IsEmpty());
}

TEST(WindowTitleTest, TakeBaseReadsTheWindowNowAndWithoutWindowNothingIsShown) {
    WindowDouble window;
    WindowTitle title(&window);
    title.Base = u"旧标题";
    window.SetTitle(u"新标题");
    title.TakeBase();
    title.ShowStatus(u"状态");
    EXPECT_EQ(window.Title().ToUtf8(), "新标题 - 状态");

    WindowTitle none(nullptr);
    none.ShowStatus(u"状态", u"2");
    EXPECT_TRUE(none.Base.IsEmpty());
    EXPECT_TRUE(none.Status().IsEmpty());
}

}  // namespace
