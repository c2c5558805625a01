/*
 * Caches the platform DPI scale for controls and turns scaled doubles into ints without overflow.
 */
#include "controls/ControlDpi.h"

#include "platform/os/DpiScale.h"

#include <climits>
#include <cmath>

namespace {
// 0 marks "not read yet".
double g_factor = 0.0;
}

double ControlDpiFactor() {
    if (g_factor == 0.0) {
        g_factor = GetDpiScale();
        // The negated test also turns NaN into 1.
        if (!(g_factor >= 1.0)) g_factor = 1.0;
    }
    return g_factor;
}

int ScaleByDpi(int n) { return TruncateToIntRange(n * ControlDpiFactor()); }

int TruncateToIntRange(double v) {
    // A double outside the int range has no defined conversion.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

void ResetControlDpiFactor() { g_factor = 0.0; }
