// Test main for suites that need the application object (offscreen or Xvfb).
#include "platform/os/MessagePump.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery only lists names and runs without the suite's environment
    // (no display), so it must not create the application object.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    // A wait or a box under a held dispatch fails the test that reached it.
    SetHeldDispatchRefusalHandler([](const char* what) {
        ADD_FAILURE() << what << " ran inside a held dispatch: the user's input would run inside another handler";
    });
    Application::Create(argc, argv);
    int rc = RUN_ALL_TESTS();
    Application::Destroy();
    return rc;
}
