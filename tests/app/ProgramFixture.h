#pragma once
// The program's start-up on a settings folder of its own, at DPI scale 1, with
// a main window that has no browser engine; the fake shell keeps the desktop
// out of it. TearDown leaves no quit request, input box or settings behind.

#include "app/startup_class.h"
#include "controls/CenWuMFCZuJianPeiZhiLei.h"
#include "foundation/GlobalObjects.h"
#include "grid/CenWuShuRuKuangLei.h"
#include "platform/os/DpiScale.h"
#include "platform/os/Folders.h"
#include "platform/os/MessagePump.h"
#include "platform/ui/CommonDialog.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/doubles/FakeShell.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <memory>

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override {
        OverrideSettingsFolder(Text::FromUtf8(dir.Path()));
        SetDpiScale(1);
        ResetControlDpiFactor();
    }
    void TearDown() override {
        CommonDialog::SetTestResponder(nullptr);
        startup.reset();
        // Closing the main window asks every loop to end; later tests wait in loops.
        TestInput::ForgetQuit();
        ReleaseGlobalInputBox();
        OverrideSettingsFolder(Text());
        AppConfig().Clear();
    }

    // Runs the start-up anew; false when it failed.
    bool StartProgram() {
        startup.reset();
        startup = std::make_unique<startup_class>();
        startup->MainWindow.CreateBrowserView = 0;
        const bool started = App::StartUp(*startup);
        for (int i = 0; i < 5; ++i) ProcessPendingMessages();
        return started;
    }
    ZhuChuangKou1& Window() { return startup->MainWindow; }
    GuanJianCiShangPinXinXiJieMian& Panel() { return startup->MainWindow.KeywordPanel; }

    TempDir dir;
    ScopedFakeShell shell;
    std::unique_ptr<startup_class> startup;
};
