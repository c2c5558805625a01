// The keyword panel built on its own with a host double and its grid, on the
// offscreen platform: what it asks of the window that holds it, and where a
// double-click on the grid leads.

#include "PanelFixture.h"

#include "app/ProductColumns.h"
#include "foundation/time/CenWuYunHangZhuangTaiLei.h"

#include <gtest/gtest.h>

namespace {

std::string U8(const Text& t) { return t.ToUtf8(); }

class PanelTest : public PanelFixture {};

}  // namespace

TEST_F(PanelTest, ReachesItsWindowOnlyThroughTheHost) {
    ASSERT_TRUE(panel.HasWindow());
    // The restored "检测已验证时自动继续" (checked by default) reaches the
    // host's fetcher, and so does every change of it.
    EXPECT_TRUE(host.Fetcher.AutoContinue);
    panel.autoContinueCheck.SetChecked(0);
    panel.OnOptionChecked(&panel.autoContinueCheck);
    EXPECT_FALSE(host.Fetcher.AutoContinue);

    // Search addresses are made from the host fetcher's endpoints.
    host.Fetcher.Endpoints.Search = u"http://127.0.0.1:9";
    EXPECT_EQ(U8(panel.BuildSearchUrl(u"女装", 1, false)).rfind("http://127.0.0.1:9/Search?", 0), 0u);

    // A keyword goes through the host's fetcher: its status shows in the host's title.
    panel.runState.State.Value = CenWuYunHangZhuangTaiLei::kStopped;
    panel.CollectKeyword(0);
    ASSERT_NE(panel.Collector(), nullptr);
    ASSERT_GT(host.Window.Titles.Count(), 0);
    EXPECT_NE(U8(host.Window.Titles[0]).find("准备采集 >> "), std::string::npos);

    // The host hears of the end of the outermost start handler only.
    panel.RunStartHandler([&] {
        panel.RunStartHandler([] {});
        EXPECT_EQ(host.RunsReturned, 0);
    });
    EXPECT_EQ(host.RunsReturned, 1);
    panel.BringWindowToFront();
    EXPECT_EQ(host.BroughtToFront, 1);

    // Without a host the panel runs nothing.
    GuanJianCiShangPinXinXiJieMian alone;
    EXPECT_EQ(alone.EnsureCollector(), nullptr);
}

TEST_F(PanelTest, GridDoubleClickOpensOnlyWebAddresses) {
    GuanJianCiShangPinXinXiJieMian& p = panel;
    struct Case {
        const char16_t* cell;
        const char* opened;  // nullptr: nothing
    } cases[] = {
        {u"https://item.jd.com/1.html", "https://item.jd.com/1.html"},
        {u"//item.jd.com/2.html", "https://item.jd.com/2.html"},
        {u"/etc/passwd", nullptr},
        {u"file:///x", nullptr},
        {u"javascript:x", nullptr},
        // A web scheme without a usable host is no web address either.
        {u"http://", nullptr},
        {u"https:///item.html", nullptr},
        {u"https://item jd.com/3.html", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.cell));
        shell->openedUrls.clear();
        shell->openedPaths.clear();
        shell->boxes.clear();
        shell->clipboardWrites = 0;
        p.resultGrid.ClearRows();
        const int row = p.resultGrid.InsertRow(-1, u"1", -1, 0);
        p.resultGrid.SetCellText(row, ProductColumn::Address, c.cell);
        p.OnGridDoubleClick(&p.resultGrid, 0, row, 5);
        if (c.opened) {
            ASSERT_EQ(shell->openedUrls.size(), 1u);
            EXPECT_EQ(U8(shell->openedUrls[0]), c.opened);
        } else {
            EXPECT_TRUE(shell->openedUrls.empty());
            EXPECT_TRUE(shell->openedPaths.empty());
            EXPECT_TRUE(shell->boxes.empty());
            EXPECT_EQ(shell->clipboardWrites, 0);
        }
    }
    // The shop columns open the shop address, the keyword column its search page.
    shell->openedUrls.clear();
    p.resultGrid.SetCellText(0, ProductColumn::ShopAddress, u"https://mall.jd.com/index-1.html");
    p.resultGrid.SetCellText(0, ProductColumn::Keyword, u"女装");
    p.OnGridDoubleClick(&p.resultGrid, 0, 0, 8);
    p.OnGridDoubleClick(&p.resultGrid, 0, 0, 1);
    ASSERT_EQ(shell->openedUrls.size(), 2u);
    EXPECT_EQ(U8(shell->openedUrls[0]), "https://mall.jd.com/index-1.html");
    EXPECT_EQ(U8(shell->openedUrls[1]).rfind("https://search.jd.com/Search?", 0), 0u);
}
