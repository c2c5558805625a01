// The main window as the program shows it at start ("mainwindow"), and with
// the settings area opened ("mainwindow-settings"). The browser view stays
// empty, so a screenshot loads nothing from the network.

#include "GalleryPage.h"

#include "app/ZhuChuangKou1.h"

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

}  // namespace

CENWU_GALLERY_PAGE("mainwindow", MainWindowPage);
CENWU_GALLERY_PAGE("mainwindow-settings", MainWindowSettingsPage);
