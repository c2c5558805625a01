// What the application object sets up around itself: Qt's own Chinese texts
// and the Qt Quick renderer on a display without GL.

#include "platform/os/Files.h"
#include "platform/os/ShellServices.h"
#include "platform/ui/Application.h"
#include "tests/support/common/TestSupport.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The buttons of a Yes/No/Cancel box as it shows.
Text ShownButtons() {
    Text buttons;
    const Text text = u"保存修改吗？";
    TestInput::AnswerMessageBoxWhenShown(IDCANCEL, text, &buttons);
    EXPECT_EQ(MessageBoxW(nullptr, text, u"岑雾", MB_YESNOCANCEL), IDCANCEL);
    return buttons;
}

class QtTranslationsTest : public ::testing::Test {
protected:
    // Back to what the start-up loaded, for the tests after these.
    void TearDown() override { Application::LoadQtTranslations(Application::QtTranslationsFolder()); }
};

TEST_F(QtTranslationsTest, ChineseButtonsWhenTheFilesArePresentEnglishWithout) {
    TempDir empty;
    EXPECT_EQ(Application::LoadQtTranslations(Text::FromUtf8(empty.Path())), 0);
    EXPECT_EQ(ShownButtons().ToUtf8(), "&Yes|&No|Cancel");

    EXPECT_EQ(Application::LoadQtTranslations(Text::FromUtf8(TestDataPath("qt-translations"))), 1);
    const std::string chinese = ShownButtons().ToUtf8();
    EXPECT_EQ(chinese.find("Yes"), std::string::npos) << chinese;
    EXPECT_NE(chinese.find("取消"), std::string::npos) << chinese;

    // Loading again replaces the translation; it does not stack.
    EXPECT_EQ(Application::LoadQtTranslations(Text::FromUtf8(empty.Path())), 0);
    EXPECT_EQ(ShownButtons().ToUtf8(), "&Yes|&No|Cancel");
}

// The start-up loads Qt's translations from Qt's own folder when the package
// that holds them is installed (./dev installs it).
TEST_F(QtTranslationsTest, StartUpLoadsThemFromQtsFolder) {
    const Text folder = Application::QtTranslationsFolder();
    if (!PathExists(folder + u"/qtbase_zh_CN.qm")) GTEST_SKIP() << "qt6-translations-l10n is not installed";
    EXPECT_NE(ShownButtons().ToUtf8().find("取消"), std::string::npos);
}

TEST(QuickBackend, SoftwareOnlyWhenGlIsSwitchedOffAndNoBackendIsNamed) {
    const char* savedGl = getenv("QT_XCB_GL_INTEGRATION");
    const char* savedQuick = getenv("QT_QUICK_BACKEND");
    const std::string gl0 = savedGl ? savedGl : "", quick0 = savedQuick ? savedQuick : "";
    // nullptr: unset.
    struct Case {
        const char* gl;
        const char* quickBefore;
        const char* quickAfter;
    } cases[] = {
        {"none", nullptr, "software"},
        {"NONE", nullptr, "software"},
        {"none", "rhi", "rhi"},  // a backend named in the environment stays
        {"xcb_glx", nullptr, nullptr},
        {nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gl ? c.gl : "(unset)") + " / " + (c.quickBefore ? c.quickBefore : "(unset)"));
        if (c.gl) setenv("QT_XCB_GL_INTEGRATION", c.gl, 1); else unsetenv("QT_XCB_GL_INTEGRATION");
        if (c.quickBefore) setenv("QT_QUICK_BACKEND", c.quickBefore, 1); else unsetenv("QT_QUICK_BACKEND");
        Application::ChooseQuickBackend();
        const char* after = getenv("QT_QUICK_BACKEND");
        if (c.quickAfter) {
            ASSERT_NE(after, nullptr);
            EXPECT_STREQ(after, c.quickAfter);
        } else {
            EXPECT_EQ(after, nullptr);
        }
    }
    if (savedGl) setenv("QT_XCB_GL_INTEGRATION", gl0.c_str(), 1); else unsetenv("QT_XCB_GL_INTEGRATION");
    if (savedQuick) setenv("QT_QUICK_BACKEND", quick0.c_str(), 1); else unsetenv("QT_QUICK_BACKEND");
}

// The renderer names Mesa and Chromium give their software rasterisers, and
// hardware ones (a virtual machine's GPU too) beside them.
TEST(QuickBackend, SoftwareGlRenderersAreToldFromHardwareOnes) {
    struct Case {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI Intel(R) Software Rasterizer", true},
        {"Software Rasterizer", true},
        {"Google SwiftShader", true},
        {"LLVMPIPE", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"SVGA3D; build: RELEASE;  LLVM;", false},
        {"virgl (Mesa)", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer ? c.renderer : "(null)");
        EXPECT_EQ(Application::IsSoftwareGlRenderer(c.renderer), c.software);
    }
}

}  // namespace
