#pragma once
// Dates as OLE date numbers: days since 1899-12-30, the time of day as the
// fraction (for days before that date the fraction counts away from zero).

#include "platform/core/Text.h"

// The smallest OLE date (100-01-01), given for texts that are not dates.
constexpr double kOleDateMinimum = -657434.0;

// Reads "YYYY-MM-DD[ hh:mm[:ss]]" ("/" also separates the date; blanks around
// are ignored) to an OLE date. An empty or unreadable text, or a date outside
// the years 100 to 9999, gives kOleDateMinimum.
double ParseDateTime(const Text& text);
