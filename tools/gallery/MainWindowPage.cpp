// The main window as the program shows it at start ("mainwindow"), and with
// the settings area opened ("mainwindow-settings"). The browser view stays
// empty, so a screenshot loads nothing from the network.
//
// "mainwindow-places" prints where the main window's controls are, as the
// program lays them out for a client area of the size given, one line each:
// "name x y width height" in the window's client coordinates. Scripts that
// drive the real program under X (tools/xprogram.py) click there, so they
// follow the layout and the display's DPI scale; run it on the program's
// display. The settings area's lines are its places once "设置" opened it:
// the list buttons ("proxy-list", "shop-list", "price-list") and the check
// boxes that turn them on ("proxy-check", ...).
//   cenwu_gallery --page mainwindow-places --size 1150x720

#include "GalleryPage.h"
#include "SceneSupport.h"

#include "app/ZhuChuangKou1.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePump.h"

namespace {

class MainWindowPage : public ZhuChuangKou1 {
public:
    MainWindowPage() { CreateBrowserView = 0; }
};

class MainWindowSettingsPage : public MainWindowPage {
public:
    MainWindowSettingsPage() {
        // The panel's window is made when its tab is first shown.
        KeywordPanel.Shown.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
            if (KeywordPanel.settingsButton.GetCaption() == u"设置") KeywordPanel.ToggleSettingsArea();
            return 0;
        }, 0, EventOwner.GetToken());
    }
};

int PrintPlaces(int& argc, char** argv, const char*) {
    int width = 0, height = 0;
    if (!gallery::ReadSizeArgument(argc, argv, width, height)) return 2;
    Application::Create(argc, argv);
    int rc = 0;
    {
        MainWindowPage window;
        if (!window.CreateAsMainWindow()) {
            rc = 1;
        } else {
            if (width > 0 && height > 0) window.Move(window.GetLeft(), window.GetTop(), width, height);
            for (int i = 0; i < 20; ++i) ProcessPendingMessages();
            const RectInfo client = window.GetScreenRect(false);
            GuanJianCiShangPinXinXiJieMian& panel = window.KeywordPanel;
            const struct {
                const char* name;
                const WinControl& control;
            } places[] = {{"paste", panel.pasteButton},   {"keywords", panel.keywordEdit},
                          {"settings", panel.settingsButton}, {"export", panel.exportButton},
                          {"copy", panel.copyButton},     {"start", panel.startButton}},
              settings[] = {{"proxy-check", panel.useProxyCheck},      {"proxy-list", panel.proxyInputButton},
                            {"shop-check", panel.shopFilterCheck},     {"shop-list", panel.shopFilterInputButton},
                            {"price-check", panel.priceFilterCheck}, {"price-list", panel.priceFilterInputButton}};
            for (const auto& p : places) gallery::PrintPlace(p.name, p.control, client);
            // The settings area floats above the button bar: opening it moves nothing else.
            panel.ToggleSettingsArea();
            for (int i = 0; i < 20; ++i) ProcessPendingMessages();
            for (const auto& p : settings) gallery::PrintPlace(p.name, p.control, client);
        }
    }
    Application::Destroy();
    return rc;
}

}  // namespace

CENWU_GALLERY_SCENE("mainwindow-places", PrintPlaces);
CENWU_GALLERY_PAGE("mainwindow", MainWindowPage);
CENWU_GALLERY_PAGE("mainwindow-settings", MainWindowSettingsPage);
