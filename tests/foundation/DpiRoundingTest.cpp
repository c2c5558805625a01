/*
 * Checks that ScaleByDpiRounded multiplies by the shared DPI scale, adds 0.5 and truncates toward
 * zero, and that results past the int32 range clamp to its ends. The shared scale is changed for
 * each case and set back afterwards.
 */
#include "platform/os/DpiScale.h"

#include <gtest/gtest.h>

#include <climits>

TEST(DpiRounding, ScalesAndRoundsHalfUp) {
    const double saved = GetDpiScale();
    struct Case { double scale; int32_t value; int32_t expected; } cases[] = {
        {1.25, 26, 33},   // 32.5 + 0.5 = 33.0
        {1.0, 26, 26},
        {1.5, 7, 11},     // 10.5 + 0.5
        {1.25, 5, 6},     // 6.25 + 0.5 = 6.75
        {1.25, 0, 0},
        {1.25, -26, -32}, // -32.5 + 0.5, truncated toward zero
        {2.0, INT_MAX, INT_MAX},
        {2.0, INT_MIN, INT_MIN},
    };
    for (const auto& c : cases) {
        SetDpiScale(c.scale);
        EXPECT_EQ(ScaleByDpiRounded(c.value), c.expected) << c.scale << " x " << c.value;
    }
    SetDpiScale(saved);
}
