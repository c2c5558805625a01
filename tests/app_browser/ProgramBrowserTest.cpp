// The whole program under Xvfb: start-up with the settings file pointing the
// marketplace at the loopback server, the main window with its browser page,
// and the settings written when it closes.

#include "app/startup_class.h"
#include "foundation/settings/CenWuPeiZhiLei.h"
#include "grid/CenWuShuRuKuangLei.h"
#include "platform/os/Folders.h"
#include "platform/ui/WindowlessTimer.h"
#include "tests/support/common/BrowserTestSupport.h"
#include "tests/support/common/LoopbackEndpoints.h"
#include "tests/support/doubles/FakeShell.h"
#include "tests/support/input/TestInput.h"
#include "tools/testserver/FixtureMarketplace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

std::string U8(const Text& t) { return t.ToUtf8(); }

void WriteUtf16Ini(const std::string& path, const std::string& utf8) {
    std::string bytes = "\xFF\xFE";
    const Text text = Text::FromUtf8(utf8);
    for (char16_t c : text.Str()) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    ASSERT_TRUE(WriteWholeFile(path, bytes));
}

TEST(ProgramBrowserTest, MainWindowOpensTheHomePageAndClosingSavesTheSettings) {
    TestServer server;
    server.On("/", ClosingPage("<html><head><title>home</title></head><body>LOOPBACK-HOME</body></html>"));
    server.On("/favicon.ico", ClosingPage("", "image/x-icon"));
    ASSERT_TRUE(server.Start());

    TempDir dir;
    OverrideSettingsFolder(Text::FromUtf8(dir.Path()));
    const std::string ini = dir.File("软件配置.ini");
    WriteUtf16Ini(ini, "[商城地址]\r\n首页=" + server.BaseUrl() + "\r\n[主界面]\r\nCookies=c0\r\n");
    ScopedFakeShell shell;
    {
        startup_class startup;
        ZhuChuangKou1& w = startup.MainWindow;
        ASSERT_TRUE(App::StartUp(startup));
        EXPECT_TRUE(w.IsWindowVisible());
        EXPECT_TRUE(w.BrowserBox.IsWindowCreated());
        EXPECT_EQ(U8(w.CookieText), "c0");
        ASSERT_TRUE(PumpUntil(kHangMs, [&] { return !server.RequestsTo("/").empty(); }));
        EXPECT_TRUE(PumpUntil(kHangMs, [&] { return w.BrowserAccess.PageHtml().Contains(u"LOOPBACK-HOME"); }));
        EXPECT_TRUE(shell->boxes.empty());

        EXPECT_TRUE(w.Close());
        EXPECT_FALSE(w.HasWindow());
    }
    CenWuPeiZhiLei saved;
    saved.LoadFromFile(Text::FromUtf8(ini), 0);
    EXPECT_NE(saved.FindValue(u"主界面", u"岑雾选择夹岑雾选择夹1"), nullptr);
    EXPECT_NE(saved.FindValue(u"主界面.关键词商品信息", u"编辑框间隔秒"), nullptr);
    EXPECT_EQ(U8(*saved.FindValue(u"主界面", u"Cookies")), "c0");
    EXPECT_EQ(U8(saved.GetValue(u"商城地址", u"首页", Text())), server.BaseUrl());
    OverrideSettingsFolder(Text());
    // Closing the main window asked the message loop to end.
    ClearQuitRequest();
}

TEST(ProgramBrowserTest, StartButtonRunsTheCollectorIntoTheGrid) {
    TestServer server;
    FixtureMarketplace market(server, TestDataPath("marketplace-real"));
    ASSERT_TRUE(server.Start());

    TempDir dir;
    OverrideSettingsFolder(Text::FromUtf8(dir.Path()));
    const std::string endpoints = LoopbackEndpointsSection(server.BaseUrl());
    WriteUtf16Ini(dir.File("软件配置.ini"),
                  endpoints + "[主界面.关键词商品信息]\r\n编辑框间隔秒=0\r\n");
    ScopedFakeShell shell;
    {
        startup_class startup;
        ASSERT_TRUE(App::StartUp(startup));
        GuanJianCiShangPinXinXiJieMian& panel = startup.MainWindow.KeywordPanel;
        ASSERT_TRUE(PumpUntil(kHangMs, [&] { return !server.RequestsTo("/").empty(); }));
        panel.keywordEdit.SetText(u"abc");
        // Each page must come whole however busy the machine: the fetch's own
        // time limit is not what this test is about.
        ASSERT_NE(panel.EnsureCollector(), nullptr);
        panel.EnsureCollector()->FetchTimeLimitMs = static_cast<int32_t>(kHangMs);
        // The run lives inside the click handler.
        panel.OnButtonClick(&panel.startButton);
        EXPECT_EQ(U8(panel.StartCaption()), "开始采集");
        EXPECT_EQ(panel.resultGrid.RowCount(), 2 * FixtureMarketplace::kRowsPerPage);
        EXPECT_EQ(U8(panel.resultGrid.GetCellText(0, 1)), "abc");
        ASSERT_FALSE(shell->boxes.empty());
        EXPECT_NE(U8(shell->boxes.back().text).find("采集完成"), std::string::npos);
        startup.MainWindow.Close();
    }
    OverrideSettingsFolder(Text());
    // Closing the main window asked the message loop to end.
    ClearQuitRequest();
}

// Calls action once the condition holds, from a zero-delay timer of the loop.
void WhenTrue(std::function<bool()> condition, std::function<void()> action) {
    TestInput::PostZeroTimer([condition, action] {
        if (condition()) action();
        else WhenTrue(condition, action);
    });
}

TEST(ProgramBrowserTest, ClosingDuringARunClosesOnceTheRunHasReturned) {
    TestServer server;
    FixtureMarketplace market(server, TestDataPath("marketplace-real"));
    ASSERT_TRUE(server.Start());

    TempDir dir;
    OverrideSettingsFolder(Text::FromUtf8(dir.Path()));
    const std::string endpoints = LoopbackEndpointsSection(server.BaseUrl());
    // An hour between the result pages: the close comes during that wait, and
    // the run returns only if the close cuts it short.
    WriteUtf16Ini(dir.File("软件配置.ini"), endpoints + "[主界面.关键词商品信息]\r\n编辑框间隔秒=3600\r\n");
    ScopedFakeShell shell;
    {
        startup_class startup;
        ZhuChuangKou1& w = startup.MainWindow;
        ASSERT_TRUE(App::StartUp(startup));
        GuanJianCiShangPinXinXiJieMian& panel = w.KeywordPanel;
        panel.keywordEdit.SetText(u"abc");
        // The first page must come whole at its first try, however busy the
        // machine: a second try would wait out the hour first.
        ASSERT_NE(panel.EnsureCollector(), nullptr);
        panel.EnsureCollector()->FetchTimeLimitMs = static_cast<int32_t>(kHangMs);
        bool closedAtOnce = true;
        uint64_t closedAt = 0;
        uintptr_t backstop = 0;
        WhenTrue([&] { return panel.resultGrid.RowCount() > 0; },
                 [&] {
                     closedAtOnce = w.Close();
                     closedAt = GetTickCount64();
                     EXPECT_TRUE(w.ClosePending());
                     EXPECT_TRUE(w.HasWindow());
                     // Should the close leave the wait alone, the test stops
                     // the run at the hang ceiling rather than after the hour.
                     backstop = WindowlessTimer::Start(static_cast<int>(kHangMs), [&](uintptr_t id) {
                         WindowlessTimer::Kill(id);
                         panel.RequestStop();
                     });
                 });
        panel.OnButtonClick(&panel.startButton);
        WindowlessTimer::Kill(backstop);
        EXPECT_FALSE(closedAtOnce);
        ASSERT_NE(closedAt, 0u);
        // Far short of the hour: the close ended the wait.
        EXPECT_LT(GetTickCount64() - closedAt, uint64_t{kHangMs});
        EXPECT_EQ(panel.resultGrid.RowCount(), FixtureMarketplace::kRowsPerPage);
        EXPECT_FALSE(w.HasWindow());
        EXPECT_FALSE(w.Busy().IsBusy());
    }
    OverrideSettingsFolder(Text());
    ClearQuitRequest();
}

// Closing the window while the run waits acts at once: for a read of a host
// that accepts and never answers (the window would stay for the read's
// time-out, twice) and for a hand-over in the browser page. The page's rows
// are kept and reported; a close is no failure, so no "失败代码" box opens.
TEST(ProgramBrowserTest, ClosingDuringAWaitOfTheRunClosesAtOnce) {
    const std::string reviewPath = "/comment/productCommentSummaries.action";
    const struct {
        const char* name;
        const char* keyword;
        // The marketplace's replies that make the wait.
        std::function<void(TestServer&)> serve;
        // Whether the run is in the wait the close comes in.
        std::function<bool(const TestServer&, GuanJianCiShangPinXinXiJieMian&)> waiting;
        size_t rows;
        const char* report;
    } cases[] = {
        {"a review summary that never comes", "abc",
         [&](TestServer& s) { s.On(reviewPath, TestReply::Page("").WithDelay(kHangMs)); },
         [&](const TestServer& s, GuanJianCiShangPinXinXiJieMian&) { return !s.RequestsTo(reviewPath).empty(); },
         FixtureMarketplace::kRowsPerPage, "采集完成！总共已采集 4 个，4 个商品评论数未能读取"},
        {"a verification handed over", "verify",
         [](TestServer& s) {
             s.On("/Search", ClosingPage("<html><head><meta charset=\"utf-8\"><title>京东安全</title></head>"
                                         "<body><p>快速验证</p></body></html>"));
         },
         [](const TestServer&, GuanJianCiShangPinXinXiJieMian& panel) {
             return panel.EnsureCollector()->Phase() == RunPhase::HandingOver;
         },
         0, "采集完成！总共已采集 0 个"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestServer server;
        FixtureMarketplace market(server, TestDataPath("marketplace-real"));
        c.serve(server);
        ASSERT_TRUE(server.Start());
        TempDir dir;
        OverrideSettingsFolder(Text::FromUtf8(dir.Path()));
        WriteUtf16Ini(dir.File("软件配置.ini"), LoopbackEndpointsSection(server.BaseUrl()) +
                                                  "[主界面.关键词商品信息]\r\n编辑框间隔秒=0\r\n");
        ScopedFakeShell shell;
        {
            startup_class startup;
            ZhuChuangKou1& w = startup.MainWindow;
            ASSERT_TRUE(App::StartUp(startup));
            GuanJianCiShangPinXinXiJieMian& panel = w.KeywordPanel;
            panel.keywordEdit.SetText(Text::FromUtf8(c.keyword));
            ASSERT_NE(panel.EnsureCollector(), nullptr);
            panel.EnsureCollector()->FetchTimeLimitMs = static_cast<int32_t>(kHangMs);
            uint64_t closedAt = 0;
            WhenTrue([&] { return c.waiting(server, panel); },
                     [&] {
                         EXPECT_FALSE(w.Close());
                         closedAt = GetTickCount64();
                     });
            // An input box that opens is recorded and closed, so the run can end.
            Text boxShown;
            const uintptr_t watch = WindowlessTimer::Start(50, [&](uintptr_t) {
                if (!InputBox().HasWindow()) return;
                boxShown = InputBox().GetText();
                InputBox().Close();
            });
            panel.OnButtonClick(&panel.startButton);
            WindowlessTimer::Kill(watch);
            ASSERT_NE(closedAt, 0u);
            // Far short of the read's 20 s time-out.
            EXPECT_LT(GetTickCount64() - closedAt, 10000u);
            EXPECT_FALSE(w.HasWindow());
            EXPECT_EQ(U8(boxShown), "");
            EXPECT_EQ(panel.resultGrid.RowCount(), static_cast<int32_t>(c.rows));
            ASSERT_FALSE(shell->boxes.empty());
            EXPECT_EQ(U8(shell->boxes.back().text), c.report);
        }
        OverrideSettingsFolder(Text());
        ClearQuitRequest();
    }
}

// A close while a run's start says what its save lost waits for that box's
// OK; the run it stopped then ends before it asks the marketplace for
// anything: no search page is loaded, the run ends as a stop (no "失败代码"
// box), and the window goes after its end message and the close's own box.
TEST(ProgramBrowserTest, ACloseUnderARunStartsBoxStopsTheRunBeforeItsFirstSearch) {
    TestServer server;
    FixtureMarketplace market(server, TestDataPath("marketplace-real"));
    ASSERT_TRUE(server.Start());
    TempDir dir;
    OverrideSettingsFolder(Text::FromUtf8(dir.Path()));
    WriteUtf16Ini(dir.File("软件配置.ini"), LoopbackEndpointsSection(server.BaseUrl()) +
                                              "[主界面.关键词商品信息]\r\n编辑框间隔秒=0\r\n");
    ScopedFakeShell shell;
    {
        startup_class startup;
        ZhuChuangKou1& w = startup.MainWindow;
        ASSERT_TRUE(App::StartUp(startup));
        ASSERT_TRUE(shell->boxes.empty());
        GuanJianCiShangPinXinXiJieMian& panel = w.KeywordPanel;
        panel.keywordEdit.SetText(u"abc");
        // A folder where the shop list's file goes, made after the start: the
        // run's start is the first to find that the changed list is not kept.
        std::filesystem::create_directories(dir.File("ini/[主界面.关键词商品信息]岑雾按钮过滤店铺名称"));
        panel.shopFilterInputButton.SetName(u"店甲");
        bool closePendingUnderTheBox = false;
        shell->whileShown = [&](const FakeShell::Box& box) {
            if (!box.text.StartsWith(u"列表文件保存失败") || !panel.EnsureCollector() ||
                panel.EnsureCollector()->Idle())
                return;
            for (int i = 0; i < 2; ++i) {
                TestInput::CloseAsTheWindowSystemDoes(w);
                TestInput::ProcessEvents();
            }
            closePendingUnderTheBox = w.HasWindow() && w.ClosePending();
        };
        panel.OnButtonClick(&panel.startButton);
        shell->whileShown = nullptr;
        EXPECT_TRUE(closePendingUnderTheBox);
        EXPECT_TRUE(server.RequestsTo("/Search").empty());
        EXPECT_FALSE(w.HasWindow());
        EXPECT_FALSE(w.Busy().IsBusy());
        // The run start's box, the run's end as a stop, the close's box.
        ASSERT_EQ(shell->boxes.size(), 3u);
        EXPECT_TRUE(shell->boxes[0].text.StartsWith(u"列表文件保存失败"));
        EXPECT_EQ(U8(shell->boxes[1].text), "采集完成！总共已采集 0 个");
        EXPECT_TRUE(shell->boxes[2].text.StartsWith(u"列表文件保存失败"));
    }
    OverrideSettingsFolder(Text());
    ClearQuitRequest();
}

}  // namespace
