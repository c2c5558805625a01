// Dates read to OLE date numbers.
#include "foundation/time/DateTimes.h"

#include <gtest/gtest.h>

namespace {

// Day numbers count from 1899-12-30 as 0, so 1900-01-01 is 2, and the time of day adds its
// fraction: 12:00 adds 0.5 and 06:00 adds 0.25. Before day 0 the fraction moves away from zero, so
// 1899-12-29 06:00 is -1.25, not -0.75.
TEST(DateTimesTest, ReadsDatesAndTimesToOleNumbers) {
    struct Case { const char16_t* text; double value; } cases[] = {
        {u"1899-12-30", 0.0},
        {u"1900-01-01", 2.0},
        {u"2024-05-01", 45413.0},
        {u"2024-05-01 12:00", 45413.5},
        {u" 2024/05/01 06:00:00 ", 45413.25},
        {u"2024-5-1 18:00:00", 45413.75},
        {u"1899-12-29 06:00", -1.25},
        {u"100-01-01", kOleDateMinimum},
        {u"", kOleDateMinimum},
        {u"abc", kOleDateMinimum},
        {u"2024-02-30", kOleDateMinimum},
        {u"2023-02-29", kOleDateMinimum},
        {u"2024-02-29", 45351.0},
        {u"2024-13-01", kOleDateMinimum},
        {u"2024-05-01 25:00", kOleDateMinimum},
        {u"2024-05-01 12", kOleDateMinimum},
        {u"2024-05-01x", kOleDateMinimum},
        {u"99-01-01", kOleDateMinimum},
    };
    // A failing case prints its input as UTF-8.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseDateTime(c.text), c.value) << Text(c.text).ToUtf8();
}

}  // namespace
