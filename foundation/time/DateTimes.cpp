/*
 * Parses date texts to OLE date numbers: the calendar date becomes a day count from 1970 with
 * DaysFromCivil, and the count of 1899-12-30 is subtracted. Helpers check month lengths and read
 * bounded runs of digits. For example 1900-01-01 gives 2, and 1899-12-29 12:00 gives -1.5, since
 * the day is -1 and the half day counts away from zero.
 */
#include "foundation/time/DateTimes.h"

#include <cstdint>

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Counts January and February with the year before, so each year starts in March and the leap
    // day falls at its end.
    y -= m <= 2;
    // Rounds the era down for negative years, since C++ division truncates toward zero.
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    // Day of the year counted from March 1: March gives (153*0+2)/5 = 0, April gives (153+2)/5 =
    // 31.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Reads 1..maxDigits digits at pos; -1 when there is none.
int ReadNumber(const Text& t, int& pos, int maxDigits) {
    int value = 0, digits = 0;
    while (digits < maxDigits && pos < t.Length() && t[pos] >= u'0' && t[pos] <= u'9') {
        value = value * 10 + (t[pos] - u'0');
        ++pos;
        ++digits;
    }
    return digits ? value : -1;
}

}  // namespace

double ParseDateTime(const Text& source) {
    Text t = source.Trimmed();
    int pos = 0;
    int year = ReadNumber(t, pos, 4);
    char16_t sep = t[pos];
    // At most four digits are read, so a year below 100 is the only range failure here; a missing
    // year (-1) fails too.
    if (year < 100 || (sep != u'-' && sep != u'/')) return kOleDateMinimum;
    ++pos;
    int month = ReadNumber(t, pos, 2);
    if (t[pos] != sep) return kOleDateMinimum;
    ++pos;
    int day = ReadNumber(t, pos, 2);
    // A missing month or day reads as -1 and fails this range check.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return kOleDateMinimum;
    int hour = 0, minute = 0, second = 0;
    if (pos < t.Length()) {
        if (t[pos] != u' ' && t[pos] != u'T') return kOleDateMinimum;
        while (t[pos] == u' ' || t[pos] == u'T') ++pos;
        hour = ReadNumber(t, pos, 2);
        if (t[pos] != u':') return kOleDateMinimum;
        ++pos;
        minute = ReadNumber(t, pos, 2);
        if (t[pos] == u':') {
            ++pos;
            second = ReadNumber(t, pos, 2);
        }
        // Trailing characters after the time reject the whole text; omitted seconds stay 0.
        if (pos != t.Length() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
            return kOleDateMinimum;
    }
    double days = static_cast<double>(DaysFromCivil(year, month, day) - DaysFromCivil(1899, 12, 30));
    double fraction = (hour * 3600 + minute * 60 + second) / 86400.0;
    return days >= 0 ? days + fraction : days - fraction;
}
