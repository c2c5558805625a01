#pragma once
// Rounding DPI scaling of designed pixel values (the keyword panel's layout).

#include <cstdint>

// value x the process-wide DPI scale + 0.5, truncated toward zero; results
// beyond the 32-bit range are clamped to it.
int32_t ScaleByDpiRounded(int32_t value);
