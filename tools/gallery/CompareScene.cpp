// One whole run of the program whose outputs tools/compare-run.sh compares
// between two builds ("program-compare"): the real start-up against the
// loopback marketplace, three keywords with product parameters and
// descriptions, a login handed over to the browser page and passed there, an
// export as CSV and one through a template (GBK, one file per keyword, with
// descriptions), then the window closed as the user would. The
// folder receives
//   export/                  everything the two exports wrote
//   settings/软件配置.ini    the settings file as the program left it
//   requests.txt             every request the marketplace received, in order:
//                            a line "<method> <path>?<query>", its headers one a
//                            line (indented by a tab), then an empty line
//   messages.txt             the message boxes, one a line
//   port.txt                 the marketplace's port (addresses hold it)
//
//   cenwu_gallery --page program-compare --compare-folder DIR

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
#include "tests/support/common/LoopbackEndpoints.h"
#include "tests/support/doubles/FakeShell.h"
#include "tools/testserver/FixtureMarketplace.h"
#include "tools/testserver/TestServer.h"
#include "web/browser/BrowserHelpers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using gallery::PumpUntil;
using gallery::WriteUtf16Ini;

// "login" sends the browser to the login page until the user has logged in there.
const char16_t kKeywords[] = u"连衣裙\r\nlogin\r\n衬衫-p2-lazy";
// Every column, a tab between.
const char16_t kTemplate[] = u"#1\t#2\t#3\t#4\t#5\t#6\t#7\t#8\t#9\t#10\t#11\t#12";

std::string OneLine(const Text& text) { return text.Replace(u"\r", Text()).Replace(u"\n", u" ").ToUtf8(); }

void WriteRequests(const TestServer& server, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    for (const TestRequest& r : server.Requests()) {
        out << r.Method << " " << r.Path << (r.Query.empty() ? "" : "?") << r.Query << "\n";
        for (const auto& [name, value] : r.Headers) out << "\t" << name << ": " << value << "\n";
        if (!r.Body.empty()) out << "\tbody: " << r.Body << "\n";
        out << "\n";
    }
}

int CompareScene(int& argc, char** argv, const char*) {
    const char* folderArg = nullptr;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--compare-folder") == 0) folderArg = argv[i + 1];
    if (!folderArg) {
        std::fprintf(stderr, "program-compare needs --compare-folder DIR\n");
        return 2;
    }
    const std::string folder = folderArg;
    gallery::SetQuietBrowserFlags();
    EdgeBrowserBox::SetProfileFolder(Text::FromUtf8(folder + "/profile"));
    Application::Create(argc, argv);
    int rc = 0;
    {
        TestServer server;
        FixtureMarketplace market(server, std::string(CENWU_SOURCE_DIR) + "/tests/data/marketplace-real");
        if (!server.Start()) return 1;
        std::ofstream(folder + "/port.txt") << server.Port() << "\n";
        const std::string settings = folder + "/settings";
        const std::string exports = folder + "/export";
        if (!CreateDirectoryTree(Text::FromUtf8(settings)) || !CreateDirectoryTree(Text::FromUtf8(exports))) return 1;
        OverrideSettingsFolder(Text::FromUtf8(settings));
        const std::string ini = LoopbackEndpointsSection(server.BaseUrl()) + "[主界面.关键词商品信息]\r\n编辑框间隔秒=0\r\n";
        if (!WriteUtf16Ini(settings + "/软件配置.ini", ini)) return 1;
        ScopedFakeShell shell;
        std::string exportFile;
        CommonDialog::SetTestResponder([&exportFile](CommonDialog& d) {
            d.FileName = Text::FromUtf8(exportFile);
            return true;
        });
        {
            startup_class startup;
            ZhuChuangKou1& w = startup.MainWindow;
            if (!App::StartUp(startup)) return 1;
            GuanJianCiShangPinXinXiJieMian& panel = w.KeywordPanel;
            // Start once the home page's cookies are in the browser: the run copies
            // them, and a start before they arrive sends the later requests without.
            PumpUntil(20000, [&] { return GetBrowserCookies(w.BrowserBox).Contains(u"hsess=2"); });
            panel.keywordEdit.SetText(kKeywords);
            for (CenWuXuanZhongKuang1* check : {&panel.productParamsCheck, &panel.detailContentCheck}) {
                check->checked = 1;
                panel.OnOptionChecked(check);
            }

            // The user in the browser page: two seconds after the hand-over began
            // (its two navigations of the login page are done by then, so the
            // requests come in one order), submit the login form, and when the
            // login cookie is there, click "continue".
            uint64_t handedOver = 0;
            const uintptr_t user = WindowlessTimer::Start(50, [&](uintptr_t) {
                if (w.TabStrip.GetCurrentIndex() != 1 || w.HandOverAnswer != HandOverReply::None) return;
                if (server.RequestsTo("/login-submit").empty()) {
                    if (handedOver == 0) handedOver = GetTickCount64();
                    if (GetTickCount64() - handedOver < 2000) return;
                    if (RunBrowserScript(w.BrowserBox, u"document.getElementById('f') ? 'y' : 'n';").Contains(u"y"))
                        RunBrowserScript(w.BrowserBox, u"document.getElementById('f').submit(); 'ok';");
                    handedOver = GetTickCount64();
                    return;
                }
                if (GetBrowserCookies(w.BrowserBox).Contains(u"login=ok"))
                    w.OnTabSelecting(&w.TabStrip, w.NormalTabCount);
            });
            panel.OnButtonClick(&panel.startButton);
            WindowlessTimer::Kill(user);
            std::printf("program-compare: %d rows\n", panel.resultGrid.RowCount());

            exportFile = exports + "/全部.csv";
            panel.OnButtonClick(&panel.exportButton);
            panel.formatPresetCombo.SelectIndex(1);
            panel.templateEdit.SetText(kTemplate);
            panel.encodingCombo.SelectIndex(2);
            // Images stay off: their addresses name the default port of 127.0.0.1,
            // where no server of this scene listens.
            for (CenWuXuanZhongKuang1* check : {&panel.perKeywordFileCheck, &panel.saveDetailsCheck}) check->checked = 1;
            exportFile = exports + "/模板.txt";
            panel.OnButtonClick(&panel.exportButton);

            std::ofstream messages(folder + "/messages.txt");
            for (const FakeShell::Box& box : shell->boxes) messages << OneLine(box.text) << "\n";
            w.Close();
            PumpUntil(3000, [&] { return !w.HasWindow(); });
        }
        WriteRequests(server, folder + "/requests.txt");
        CommonDialog::SetTestResponder(nullptr);
        OverrideSettingsFolder(Text());
        ClearQuitRequest();
    }
    Application::Destroy();
    return rc;
}

}  // namespace

// A whole run and its files for tools/compare-run.sh (no image).
CENWU_GALLERY_SCENE("program-compare", CompareScene);
