// Test main for suites that need the application object (offscreen or Xvfb).
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery only lists names and runs without the suite's environment
    // (no display), so it must not create the application object.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    Application::Create(argc, argv);
    int rc = RUN_ALL_TESTS();
    Application::Destroy();
    return rc;
}
