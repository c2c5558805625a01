// What the application object sets up around itself: the Qt Quick renderer on
// a display without GL.

#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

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

}  // namespace
