// One long run of the whole program against the loopback marketplace, for
// the soak script (tools/soak.sh): the real start-up with the settings file
// pointing every marketplace address at a server on 127.0.0.1, the keyword
// list typed into the panel, the start button's click, and the export button
// with the save dialog answered. Nothing is shot; the folder receives
//   served-pages.tsv   every search reply: keyword, result page, form
//                      (complete, empty, incomplete, other)
//   served-skus.tsv    the products the complete replies held: sku, keyword, page
//   export.csv         the grid as the export button wrote it
//   messages.txt       the message boxes, one a line (the run's end first)
//   titles.txt         the window titles seen during the run, one a line
//   summary.txt        rows in the grid, the run's seconds, the export's
//                      seconds and the image files it wrote
//
//   cenwu_gallery --page program-soak --soak-folder DIR --keywords "a,b" [--interval S] [--review URL]
//                 [--detail URL] [--images WAY] [--stall-first-description]
//
// --review points the review service ("评论") elsewhere, e.g. at a server
// that never answers; --detail the description service ("详情"), with
// "详情内容#" checked. --images checks "导出时下载商品图片" and names the
// products' images on one image host on 127.0.0.1: "whole" serves every
// image at once; "trickle", "stall" and "slowbody" serve the first image
// asked for that way (1 byte a second; headers, then nothing; 2 MB at
// 30 KB a second) and the others at once; "hang", "reset" and "refuse" give
// no image a reply. --stall-first-description checks "详情内容#" and has the
// marketplace's description of the first product begin and then stall.

#include "GalleryPage.h"
#include "SceneSupport.h"

#include "app/startup_class.h"
#include "platform/browser/EdgeBrowserBox.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/os/MessagePump.h"
#include "platform/os/WindowlessTimer.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/MessagePump.h"
#include "tests/support/doubles/FakeShell.h"
#include "tools/testserver/DeadHost.h"
#include "tools/testserver/FixtureMarketplace.h"
#include "tools/testserver/ImageHost.h"
#include "tools/testserver/TestServer.h"

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

using gallery::PumpUntil;
using gallery::WriteUtf16Ini;

const char* OptionValue(int argc, char** argv, const char* name, const char* fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
    return fallback;
}

const char* FormName(FixtureMarketplace::Served form) {
    switch (form) {
    case FixtureMarketplace::Served::Complete: return "complete";
    case FixtureMarketplace::Served::Empty: return "empty";
    case FixtureMarketplace::Served::Incomplete: return "incomplete";
    case FixtureMarketplace::Served::Other: break;
    }
    return "other";
}

// The image host of --images: an ImageHost or a refusing DeadHost; false for an unknown way.
struct ImageHosts {
    std::unique_ptr<ImageHost> serving;
    std::unique_ptr<DeadHost> refusing;

    bool Start(const std::string& way) {
        if (way == "refuse") {
            refusing = std::make_unique<DeadHost>(DeadHost::Kind::Refuses);
            return refusing->Start();
        }
        const std::map<std::string, ImageHost::Way> ways = {
            {"whole", ImageHost::Way::Whole},       {"trickle", ImageHost::Way::Trickles},
            {"stall", ImageHost::Way::StallsAfterHeaders}, {"slowbody", ImageHost::Way::SlowBody},
            {"hang", ImageHost::Way::Hangs},        {"reset", ImageHost::Way::Resets},
        };
        const auto it = ways.find(way);
        if (it == ways.end()) return false;
        const bool firstOnly = way == "trickle" || way == "stall" || way == "slowbody";
        // The first image asked for is the slow one, on its retry too.
        auto slowPath = std::make_shared<std::optional<std::string>>();
        serving = std::make_unique<ImageHost>(std::vector<ImageHost::Way>{it->second},
                                              [firstOnly, slowPath](const std::string& path) {
                                                  if (!firstOnly) return true;
                                                  if (!*slowPath) *slowPath = path;
                                                  return **slowPath == path;
                                              });
        return serving->Start();
    }
    std::string BaseUrl() const { return serving ? serving->BaseUrl() : refusing->BaseUrl(); }
};

int CountFiles(const std::string& folder) {
    int count = 0;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++count;
        closedir(d);
    }
    return count;
}

// Line breaks inside a message would split its line in the file.
std::string OneLine(const Text& text) { return text.Replace(u"\r", Text()).Replace(u"\n", u" ").ToUtf8(); }

int SoakScene(int& argc, char** argv, const char*) {
    const std::string folder = OptionValue(argc, argv, "--soak-folder", "");
    const std::string keywords = OptionValue(argc, argv, "--keywords", "");
    const std::string interval = OptionValue(argc, argv, "--interval", "0");
    const std::string review = OptionValue(argc, argv, "--review", "");
    const std::string detail = OptionValue(argc, argv, "--detail", "");
    const std::string images = OptionValue(argc, argv, "--images", "");
    bool stallDescription = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--stall-first-description") == 0) stallDescription = true;
    if (folder.empty() || keywords.empty()) {
        std::fprintf(stderr, "program-soak needs --soak-folder DIR and --keywords \"a,b\"\n");
        return 2;
    }
    gallery::SetQuietBrowserFlags();
    EdgeBrowserBox::SetProfileFolder(Text::FromUtf8(folder + "/profile"));
    Application::Create(argc, argv);
    int rc = 0;
    {
        TestServer server;
        FixtureMarketplace market(server, std::string(CENWU_SOURCE_DIR) + "/tests/data/marketplace-real");
        if (!server.Start()) return 1;
        if (stallDescription) market.StallFirstDescription();
        ImageHosts imageHosts;
        if (!images.empty()) {
            if (!imageHosts.Start(images)) {
                std::fprintf(stderr, "program-soak: --images %s is no way it knows\n", images.c_str());
                return 2;
            }
            market.SetImageBase(imageHosts.BaseUrl());
        }
        const std::string settings = folder + "/settings";
        if (!CreateDirectoryTree(Text::FromUtf8(settings))) return 1;
        OverrideSettingsFolder(Text::FromUtf8(settings));
        std::string ini = "[商城地址]\r\n主域名=mall.jd.com\r\n";
        for (const char* key : {"首页", "搜索", "评论", "商品", "店铺", "详情", "登录"}) {
            std::string address = server.BaseUrl();
            if (key == std::string("评论") && !review.empty()) address = review;
            if (key == std::string("详情") && !detail.empty()) address = detail;
            ini += std::string(key) + "=" + address + "\r\n";
        }
        ini += "[主界面.关键词商品信息]\r\n编辑框间隔秒=" + interval + "\r\n";
        if (!WriteUtf16Ini(settings + "/软件配置.ini", ini)) return 1;
        ScopedFakeShell shell;
        CommonDialog::SetTestResponder([&folder](CommonDialog& d) {
            d.FileName = Text::FromUtf8(folder + "/export.csv");
            return true;
        });
        {
            startup_class startup;
            ZhuChuangKou1& w = startup.MainWindow;
            if (!App::StartUp(startup)) return 1;
            GuanJianCiShangPinXinXiJieMian& panel = w.KeywordPanel;
            PumpUntil(20000, [&] { return !server.RequestsTo("/").empty(); });
            server.ClearRequests();
            panel.keywordEdit.SetText(Text::FromUtf8(keywords).Replace(u",", u"\r\n"));
            if (!detail.empty() || stallDescription) panel.detailContentCheck.SetChecked(1);
            if (!images.empty()) panel.downloadImagesCheck.SetChecked(1);

            // The title carries the run's progress and its notes; keep every one seen.
            std::ofstream titles(folder + "/titles.txt");
            Text lastTitle;
            const uintptr_t titleWatch = WindowlessTimer::Start(20, [&](uintptr_t) {
                const Text title = w.GetText();
                if (title == lastTitle) return;
                lastTitle = title;
                titles << OneLine(title) << "\n";
            });
            const uint64_t start = GetTickCount64();
            panel.OnButtonClick(&panel.startButton);
            const uint64_t runMs = GetTickCount64() - start;
            WindowlessTimer::Kill(titleWatch);
            const int32_t rows = panel.resultGrid.RowCount();

            const uint64_t exportStart = GetTickCount64();
            panel.OnButtonClick(&panel.exportButton);
            const uint64_t exportMs = GetTickCount64() - exportStart;

            std::ofstream pages(folder + "/served-pages.tsv");
            for (const FixtureMarketplace::ServedPage& p : market.ServedPages())
                pages << p.Keyword << "\t" << p.Page << "\t" << FormName(p.Form) << "\n";
            std::ofstream skus(folder + "/served-skus.tsv");
            for (const FixtureMarketplace::ServedPage& p : market.ServedPages()) {
                if (p.Form != FixtureMarketplace::Served::Complete) continue;
                for (int k = 0; k < FixtureMarketplace::kRowsPerPage; ++k)
                    skus << FixtureMarketplace::SkuOf(p.Keyword, p.Page, k) << "\t" << p.Keyword << "\t" << p.Page << "\n";
            }
            std::ofstream messages(folder + "/messages.txt");
            for (const FakeShell::Box& box : shell->boxes) messages << OneLine(box.text) << "\n";
            std::ofstream summary(folder + "/summary.txt");
            const int imageFiles = CountFiles(folder + "/商品图片");
            summary << "rows " << rows << "\nseconds " << runMs / 1000.0 << "\nexport seconds " << exportMs / 1000.0
                    << "\nimage files " << imageFiles << "\n";
            std::printf("program-soak: %d rows in %.1f s, exported in %.1f s with %d image files\n", rows,
                        runMs / 1000.0, exportMs / 1000.0, imageFiles);
            w.Close();
        }
        CommonDialog::SetTestResponder(nullptr);
        OverrideSettingsFolder(Text());
        ClearQuitRequest();
    }
    Application::Destroy();
    return rc;
}

}  // namespace

// A long run and its export for tools/soak.sh (images with --images).
CENWU_GALLERY_SCENE("program-soak", SoakScene);
