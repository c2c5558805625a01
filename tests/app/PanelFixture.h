#pragma once
// The keyword panel on its own, with its grid and a host double in place of
// the main window: the panel is made in a plain form at DPI scale 1, its
// settings file lies in a folder of its own and the fake shell keeps the
// desktop out of it. A test may make more panels, at another scale or from
// the settings as they stand then. Nothing here builds the main window or the
// start-up object.

#include "app/AppConfig.h"
#include "app/GuanJianCiShangPinXinXiJieMian.h"
#include "app/PanelHost.h"
#include "controls/CenWuMFCZuJianPeiZhiLei.h"
#include "grid/CenWuShuRuKuangLei.h"
#include "platform/os/DpiScale.h"
#include "platform/os/Folders.h"
#include "platform/os/MessagePump.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/WinForm.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/doubles/FakeShell.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The window around the panel: what the panel told it, and counts of what it
// asked of it. It holds no fetcher: a test that runs a keyword lends one.
class PanelHostDouble : public PanelHost {
public:
    PanelHostDouble() {
        Work.OnIdle = [this] { ++WorkEnded; };
    }
    PageFetcher* RunFetcher() override { return Fetcher; }
    MarketplaceEndpoints Endpoints() const override { return Addresses; }
    void ShowStatus(const Text& status) override { Statuses.Add(status); }
    void SetAutoContinue(bool on) override { AutoContinue = on; }
    void BringToFront() override { ++BroughtToFront; }
    BusyWork& Busy() override { return Work; }

    // Not owned; null: the panel runs nothing.
    PageFetcher* Fetcher = nullptr;
    MarketplaceEndpoints Addresses = MarketplaceEndpoints::Defaults();
    TextArray Statuses;
    bool AutoContinue = false;
    int BroughtToFront = 0;
    BusyWork Work;
    // How often the last busy task left.
    int WorkEnded = 0;
};

class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        OverrideSettingsFolder(Text::FromUtf8(dir.Path()));
        // As at a start: a save (a run saves the options) and its side files
        // go to the test's own folder, not to the working directory.
        AppConfig().LoadFromFile(AppConfigPath(), 2);
        SetDpiScale(1);
        ResetControlDpiFactor();
        ASSERT_TRUE(Place(form, panel));
    }
    void TearDown() override {
        CommonDialog::SetTestResponder(nullptr);
        madePanels.clear();
        panel.Host = nullptr;
        ReleaseGlobalInputBox();
        OverrideSettingsFolder(Text());
        AppConfig().Clear();
    }

    // Another panel on the same host in a form of its own, made at the scale
    // and restored from the settings as they are now; it lives until the test
    // ends.
    GuanJianCiShangPinXinXiJieMian& MakePanel() {
        madePanels.push_back(std::make_unique<MadePanel>());
        MadePanel& made = *madePanels.back();
        EXPECT_TRUE(Place(made.form, made.panel));
        return made.panel;
    }

    TempDir dir;
    ScopedFakeShell shell;
    PanelHostDouble host;
    WinForm form;
    GuanJianCiShangPinXinXiJieMian panel;

private:
    struct MadePanel {
        WinForm form;
        GuanJianCiShangPinXinXiJieMian panel;
    };
    bool Place(WinForm& f, GuanJianCiShangPinXinXiJieMian& p) {
        p.Host = &host;
        if (!f.CreateForm() || !p.Create(&f)) return false;
        ProcessPendingMessages();
        return true;
    }
    std::vector<std::unique_ptr<MadePanel>> madePanels;
};
