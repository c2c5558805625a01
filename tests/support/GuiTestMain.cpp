// Test main for suites that need the application object (offscreen or Xvfb).
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Application::Create(argc, argv);
    int rc = RUN_ALL_TESTS();
    Application::Destroy();
    return rc;
}
