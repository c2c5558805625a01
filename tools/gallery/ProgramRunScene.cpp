// The whole program against the loopback marketplace ("program-run"): the
// real start-up with the settings file pointing every marketplace address at
// a server on 127.0.0.1, one keyword collected over its two result pages, and
// the main window's images:
//   <shot>                after the run (grid, title, button captions)
//   <shot>-running.png    while the run waits between the pages
//   <shot>-right.png      the same after EnsureVisible of the grid's last column
//   <shot>-end.png        the grid's horizontal bar at its end
//   <shot>-home.png       the browser tab with the home page, before the run
//   <shot>-browser.png    the browser tab after the run
// The message boxes, the window title and the grid's rows go to the standard
// output, so what the images cut off can still be read.

#include "GalleryPage.h"
#include "SceneSupport.h"

#include "app/startup_class.h"
#include "grid/CenWuShuRuKuangLei.h"
#include "platform/browser/EdgeBrowserBox.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/os/MessagePump.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePump.h"
#include "tests/support/common/LoopbackEndpoints.h"
#include "tests/support/doubles/FakeShell.h"
#include "tests/support/input/TestInput.h"
#include "tools/testserver/FixtureMarketplace.h"
#include "tools/testserver/TestServer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using gallery::PumpUntil;
using gallery::WriteUtf16Ini;

// "a.png" with "-suffix" before the extension.
std::string WithSuffix(const std::string& path, const std::string& suffix) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

void Shoot(const WinControl& window, const std::string& path) {
    const bool ok = window.SaveScreenshot(Text::FromUtf8(path));
    std::printf("%s %s\n", ok ? "saved" : "NOT SAVED", path.c_str());
}

void PrintWindowState(const char* when, ZhuChuangKou1& w) {
    GuanJianCiShangPinXinXiJieMian& panel = w.KeywordPanel;
    std::printf("[%s] title: %s | start: %s | rows: %d | busy: %d\n", when, w.GetText().ToUtf8().c_str(),
                panel.StartCaption().ToUtf8().c_str(), panel.resultGrid.RowCount(), w.Busy().IsBusy() ? 1 : 0);
}

void PrintGrid(CenWuChaoLieKuang& grid) {
    for (int32_t c = 0; c < grid.ColumnCount(); ++c) std::printf("%s\t", grid.GetColumnTitle(c).ToUtf8().c_str());
    std::printf("\n");
    for (int32_t r = 0; r < grid.RowCount(); ++r) {
        for (int32_t c = 0; c < grid.ColumnCount(); ++c)
            std::printf("%s\t", grid.GetCellText(r, c).ToUtf8().c_str());
        std::printf("\n");
    }
}

enum class Variant { Plain, Details, Stop, NoResult };

int PlayScene(int& argc, char** argv, const char* shot, Variant variant) {
    const std::string image = shot ? shot : "/tmp/program-run.png";
    gallery::SetQuietBrowserFlags();
    std::string folder = (std::filesystem::temp_directory_path() / "cenwu-scene-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
    EdgeBrowserBox::SetProfileFolder(Text::FromUtf8(folder + "/profile"));
    Application::Create(argc, argv);
    int rc = 0;
    {
        TestServer server;
        FixtureMarketplace market(server, std::string(CENWU_SOURCE_DIR) + "/tests/data/marketplace-real");
        if (!server.Start()) return 1;
        OverrideSettingsFolder(Text::FromUtf8(folder));
        std::string ini = LoopbackEndpointsSection(server.BaseUrl());
        // One second between the pages: the "running" image is taken then.
        ini += "[主界面.关键词商品信息]\r\n编辑框间隔秒=1\r\n";
        if (!WriteUtf16Ini(folder + "/软件配置.ini", ini)) return 1;
        ScopedFakeShell shell;
        {
            startup_class startup;
            ZhuChuangKou1& w = startup.MainWindow;
            if (!App::StartUp(startup)) return 1;
            GuanJianCiShangPinXinXiJieMian& panel = w.KeywordPanel;
            PumpUntil(20000, [&] { return !server.RequestsTo("/").empty(); });
            PumpUntil(1000, [] { return false; });
            w.SelectTab(1);
            PumpUntil(1000, [] { return false; });
            Shoot(w, WithSuffix(image, "-home"));
            w.SelectTab(0);
            panel.keywordEdit.SetText(variant == Variant::NoResult ? u"noresult" : u"连衣裙");
            // A run without a product ends in the input box with the last page: its image, then 关闭.
            std::function<void()> watchBox = [&] {
                if (!InputBox().HasWindow() || !InputBox().IsWindowVisible()) {
                    TestInput::PostZeroTimer(watchBox);
                    return;
                }
                PumpUntil(500, [] { return false; });
                PrintWindowState("failure box", w);
                std::printf("failure box text (%d characters): %.200s\n", InputBox().EditArea.GetText().Length(),
                            InputBox().EditArea.GetText().ToUtf8().c_str());
                Shoot(InputBox(), WithSuffix(image, "-box"));
                InputBox().Close();
            };
            if (variant == Variant::NoResult) TestInput::PostZeroTimer(watchBox);
            if (variant == Variant::Details) {
                // Each product's page and description: the rows are filled one at a time.
                for (CenWuXuanZhongKuang1* check : {&panel.productParamsCheck, &panel.detailContentCheck}) {
                    check->checked = 1;
                    panel.OnOptionChecked(check);
                }
            }

            // The run lives inside the click handler: the mid-run image comes from a timer.
            bool runningShot = false;
            std::function<void()> watch = [&] {
                // The wait between the pages: the first page's rows are painted by then.
                if (w.Busy().IsBusy() && w.GetText().Contains(u"采集下一页")) {
                    PrintWindowState("running", w);
                    Shoot(w, WithSuffix(image, "-running"));
                    runningShot = true;
                    if (variant == Variant::Stop) {
                        // The user's second click on the start button.
                        panel.OnButtonClick(&panel.startButton);
                        PrintWindowState("stop clicked", w);
                        Shoot(w, WithSuffix(image, "-stopping"));
                    }
                } else if (w.Busy().IsBusy() || panel.StartCaption() == u"开始采集") {
                    TestInput::PostZeroTimer(watch);
                }
            };
            TestInput::PostZeroTimer(watch);
            const uint64_t start = GetTickCount64();
            panel.OnButtonClick(&panel.startButton);
            std::printf("run took %llu ms; mid-run image %s\n",
                        static_cast<unsigned long long>(GetTickCount64() - start), runningShot ? "taken" : "missed");
            for (const FakeShell::Box& box : shell->boxes)
                std::printf("message box [%s]: %s\n", box.caption.ToUtf8().c_str(), box.text.ToUtf8().c_str());

            PumpUntil(1500, [] { return false; });
            PrintWindowState("after", w);
            PrintGrid(panel.resultGrid);
            Shoot(w, image);
            // The columns beyond the window's width.
            panel.resultGrid.EnsureVisible(0, panel.resultGrid.ColumnCount() - 1);
            PumpUntil(500, [] { return false; });
            Shoot(w, WithSuffix(image, "-right"));
            auto bars = [&](const char* when) {
                CenWuChaoLieKuang& g = panel.resultGrid;
                std::printf("[%s] horizontal bar %d of %d, first column %d\n", when, g.HorizontalBar.Position,
                            g.HorizontalBar.Maximum, g.FirstVisibleColumn);
            };
            bars("last column made visible");
            // The thumb dragged to the end.
            panel.resultGrid.HorizontalBar.SetPosition(panel.resultGrid.HorizontalBar.Maximum);
            PumpUntil(300, [] { return false; });
            bars("bar at its end");
            Shoot(w, WithSuffix(image, "-end"));

            w.SelectTab(1);
            PumpUntil(3000, [] { return false; });
            PrintWindowState("browser tab", w);
            Shoot(w, WithSuffix(image, "-browser"));
            w.Close();
        }
        OverrideSettingsFolder(Text());
        ClearQuitRequest();
    }
    Application::Destroy();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return rc;
}

int ProgramRunScene(int& argc, char** argv, const char* shot) { return PlayScene(argc, argv, shot, Variant::Plain); }
int ProgramDetailsScene(int& argc, char** argv, const char* shot) {
    return PlayScene(argc, argv, shot, Variant::Details);
}
int ProgramNoResultScene(int& argc, char** argv, const char* shot) {
    return PlayScene(argc, argv, shot, Variant::NoResult);
}
int ProgramStopScene(int& argc, char** argv, const char* shot) { return PlayScene(argc, argv, shot, Variant::Stop); }

}  // namespace

CENWU_GALLERY_SCENE("program-run", ProgramRunScene);
// With product parameters and descriptions.
CENWU_GALLERY_SCENE("program-run-details", ProgramDetailsScene);
// A keyword without products: the failure box (<shot>-box.png).
CENWU_GALLERY_SCENE("program-noresult", ProgramNoResultScene);
// Stopped with the start button during the wait after the first page (<shot>-stopping.png).
CENWU_GALLERY_SCENE("program-stop", ProgramStopScene);
