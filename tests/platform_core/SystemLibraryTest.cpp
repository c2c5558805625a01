#include "platform/os/SystemLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

// A library opened at its first use: what it finds works, and what is missing
// is reported by name instead of leaving a null function to call.
TEST(SystemLibrary, FindsFunctionsAndNamesWhatIsMissing) {
    SystemLibrary libc("libc.so.6");
    decltype(&std::strlen) length = nullptr;
    libc.Find("strlen", length);
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("four"), 4u);
    EXPECT_TRUE(libc.Usable());
    EXPECT_EQ(libc.Error(), "");

    void (*missing)() = reinterpret_cast<void (*)()>(1);
    libc.Find("no_such_function_here", missing);
    EXPECT_EQ(missing, nullptr);
    EXPECT_FALSE(libc.Usable());
    EXPECT_NE(libc.Error().find("no_such_function_here"), std::string::npos) << libc.Error();

    SystemLibrary absent("libcenwu-absent.so.9");
    decltype(&std::strlen) none = length;
    absent.Find("strlen", none);
    EXPECT_EQ(none, nullptr);
    EXPECT_FALSE(absent.Usable());
    EXPECT_NE(absent.Error().find("libcenwu-absent.so.9"), std::string::npos) << absent.Error();

    SystemLibrary refused("libc.so.6");
    refused.Fail("set-up failed");
    EXPECT_FALSE(refused.Usable());
    EXPECT_EQ(refused.Error(), "libc.so.6: set-up failed");
}
