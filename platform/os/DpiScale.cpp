#include "platform/os/DpiScale.h"

#include <atomic>
#include <cmath>

namespace {
std::atomic<double> g_scale{1.0};
}

double GetDpiScale() { return g_scale.load(std::memory_order_relaxed); }

void SetDpiScale(double scale) {
    if (std::isfinite(scale) && scale > 0) g_scale.store(scale, std::memory_order_relaxed);
}

double DpiScaleFromDpi(double dpi) {
    if (!std::isfinite(dpi) || dpi <= 0) return 1.0;
    double s = dpi / 96.0;
    return s < 1.0 ? 1.0 : s;
}
