#include "platform/os/DpiScale.h"

#include <gtest/gtest.h>

// The three rounding rules side by side: one designed value, three results.
TEST(DpiScale, TheThreeRoundingRules) {
    const double saved = GetDpiScale();
    struct Case {
        double scale;
        int value;
        int truncated, halfUp, fontPixels;
    } cases[] = {
        {1.0, 11, 11, 11, 15},     // 11 pt = 14.67 px
        {1.25, 11, 13, 14, 18},    // 13.75; 14.25; 18.33
        {1.25, 26, 32, 33, 43},    // 32.5; 33.0; 43.33
        {1.5, 7, 10, 11, 14},      // 10.5; 11.0; 14.0
        {1.75, 9, 15, 16, 21},     // 15.75; 16.25; 21.0
        {2.0, 5, 10, 10, 13},      // 10; 10.5; 13.33
        {1.25, -26, -32, -32, 18},  // toward zero; a font size below 1 pt counts as 11
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " x " << c.value);
        SetDpiScale(c.scale);
        ResetControlDpiFactor();
        EXPECT_EQ(ScaleByDpi(c.value), c.truncated);
        EXPECT_EQ(ScaleByDpiRounded(c.value), c.halfUp);
        EXPECT_EQ(FontPixelsFromPoints(c.value), c.fontPixels);
    }
    // The controls' factor is read once: a later change of the scale waits for a reset.
    SetDpiScale(2.0);
    ResetControlDpiFactor();
    EXPECT_EQ(ScaleByDpi(10), 20);
    SetDpiScale(1.0);
    EXPECT_EQ(ScaleByDpi(10), 20);
    ResetControlDpiFactor();
    EXPECT_EQ(ScaleByDpi(10), 10);
    // Never below 1, whatever was set.
    SetDpiScale(0.5);
    ResetControlDpiFactor();
    EXPECT_EQ(ControlDpiFactor(), 1.0);
    EXPECT_EQ(DpiScaleFromDpi(72), 1.0);
    EXPECT_EQ(DpiScaleFromDpi(144), 1.5);
    SetDpiScale(saved);
    ResetControlDpiFactor();
}
