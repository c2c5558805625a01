/*
 * Keeps the process DPI scale and converts sizes by it. DpiScaleFromDpi derives a scale from a DPI
 * value, and SetDpiScale stores it after rejecting bad values. Control sizes use a factor cached
 * at first use, which ResetControlDpiFactor clears.
 */
#include "platform/os/DpiScale.h"

#include <atomic>
#include <climits>
#include <cmath>

namespace {
std::atomic<double> g_scale{1.0};
// Not atomic and read only once; a later SetDpiScale does not change it until
// ResetControlDpiFactor.
double g_controlFactor = 0.0;  // 0 = not read yet
}  // namespace

double GetDpiScale() { return g_scale.load(std::memory_order_relaxed); }

void SetDpiScale(double scale) {
    if (std::isfinite(scale) && scale > 0) g_scale.store(scale, std::memory_order_relaxed);
}

double DpiScaleFromDpi(double dpi) {
    if (!std::isfinite(dpi) || dpi <= 0) return 1.0;
    // 96 DPI is scale 1; 144 gives 1.5, while 72 gives 0.75 and is raised to 1.
    double s = dpi / 96.0;
    return s < 1.0 ? 1.0 : s;
}

double ControlDpiFactor() {
    if (g_controlFactor == 0.0) {
        g_controlFactor = GetDpiScale();
        if (!(g_controlFactor >= 1.0)) g_controlFactor = 1.0;
    }
    return g_controlFactor;
}

int ScaleByDpi(int n) { return TruncateToIntRange(n * ControlDpiFactor()); }

void ResetControlDpiFactor() { g_controlFactor = 0.0; }

// Adding 0.5 then truncating rounds halves up for positive results: 3 at scale 1.5 is 4.5, giving
// 5.
int32_t ScaleByDpiRounded(int32_t value) { return TruncateToIntRange(std::trunc(value * GetDpiScale() + 0.5)); }

int FontPixelsFromPoints(int points) {
    if (points <= 0) points = 11;
    // 96/72 turns points into pixels at scale 1: the default 11 points is 14.67, rounded to 15.
    int px = TruncateToIntRange(std::round(points * 96.0 * GetDpiScale() / 72.0));
    return px < 1 ? 1 : px;
}

int TruncateToIntRange(double v) {
    // A double outside the int range has no defined conversion.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}
