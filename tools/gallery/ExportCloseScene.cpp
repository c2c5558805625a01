// The real program during an export that waits on an image host that never
// answers, for tools/close-check.py --export-during: the real start-up, the
// real message boxes and the main loop, closed from outside as a window
// manager closes it. The grid is given four rows (the first image on the
// hanging host, the others served at once), "导出时下载商品图片" is checked
// and the export button is pressed once the window is on the screen, the save
// dialog answered with FOLDER/export.csv. When the hanging host has been
// asked, FOLDER/export-waits is written. The process ends when the window
// closes.
//
//   cenwu_gallery --page program-export-close --folder FOLDER
//
// The settings are FOLDER's (the settings folder), as close-check seeds them.

#include "GalleryPage.h"
#include "SceneSupport.h"

#include "app/ProductColumns.h"
#include "app/startup_class.h"
#include "platform/browser/EdgeBrowserBox.h"
#include "platform/os/Folders.h"
#include "platform/os/MessagePump.h"
#include "platform/os/WindowlessTimer.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommonDialog.h"
#include "tools/testserver/ImageHost.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

int ExportCloseScene(int& argc, char** argv, const char*) {
    std::string folder;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--folder") == 0) folder = argv[i + 1];
    if (folder.empty()) {
        std::fprintf(stderr, "program-export-close needs --folder DIR\n");
        return 2;
    }
    gallery::SetQuietBrowserFlags();
    EdgeBrowserBox::SetProfileFolder(Text::FromUtf8(folder + "/profile"));
    Application::Create(argc, argv);
    int rc = 0;
    {
        ImageHost images({ImageHost::Way::Hangs});
        if (!images.Start()) return 1;
        OverrideSettingsFolder(Text::FromUtf8(folder));
        CommonDialog::SetTestResponder([&folder](CommonDialog& d) {
            d.FileName = Text::FromUtf8(folder + "/export.csv");
            return true;
        });
        startup_class startup;
        if (!App::StartUp(startup)) return 1;
        GuanJianCiShangPinXinXiJieMian& panel = startup.MainWindow.KeywordPanel;
        const char* paths[] = {"/slow/a.jpg", "/b.jpg", "/c.jpg", "/d.jpg"};
        for (const char* path : paths) {
            TextArray cells;
            for (int c = 0; c < 13; ++c) cells.Add(Text());
            cells.Set(ProductColumn::Title, Text::FromUtf8(std::string("商品") + path));
            cells.Set(ProductColumn::Image, Text::FromUtf8(images.Url(path)));
            panel.resultGrid.InsertRow(-1, Text(), -1, 0, cells);
        }
        panel.downloadImagesCheck.SetChecked(1);
        panel.bigImageCheck.SetChecked(0);
        const std::string waits = folder + "/export-waits";
        WindowlessTimer::Start(100, [&](uintptr_t id) {
            if (images.Paths().empty()) return;
            WindowlessTimer::Kill(id);
            std::ofstream(waits) << "asked\n";
        });
        startup.MainWindow.WhenOnScreen([&panel] { panel.OnButtonClick(&panel.exportButton); });
        rc = Application::Run();
        CommonDialog::SetTestResponder(nullptr);
        OverrideSettingsFolder(Text());
    }
    Application::Destroy();
    return rc;
}

}  // namespace

// An export that waits on a hanging image host, closed from outside (close-check).
CENWU_GALLERY_SCENE("program-export-close", ExportCloseScene);
