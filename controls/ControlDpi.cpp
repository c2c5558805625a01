#include "controls/ControlDpi.h"

#include "platform/os/DpiScale.h"

namespace {
double g_factor = 0.0;
}

double ControlDpiFactor() {
    if (g_factor == 0.0) {
        g_factor = GetDpiScale();
        if (!(g_factor >= 1.0)) g_factor = 1.0;
    }
    return g_factor;
}

int ScaleByDpi(int n) { return static_cast<int>(n * ControlDpiFactor()); }

void ResetControlDpiFactor() { g_factor = 0.0; }
