#pragma once
// The DPI scale and the three ways designed sizes are rounded by it, in one
// place. The process-wide scale is the screen's logical DPI / 96, never below
// 1. It is 1 until the application object computes it (platform/ui/Dpi.h), so
// headless code sees 1; tests may set any value.
//
// The three rounding rules:
//  - truncated: a control's designed pixel size times the controls' factor (the
//    scale read once, on first use), cut toward zero: ScaleByDpi;
//  - half up: a layout value times the scale plus 0.5, cut toward zero (the
//    keyword panel and the designed sizes of control hosts): ScaleByDpiRounded;
//  - nearest: a font's point size as pixels, points x 96 x scale / 72, rounded
//    to the nearest whole pixel: FontPixelsFromPoints.
// Every result is held within the int range.

#include <cstdint>

double GetDpiScale();
// Sets the scale; values that are not positive numbers are ignored.
void SetDpiScale(double scale);
// The scale for a logical DPI: max(1, dpi / 96); 1 for a DPI that is not positive.
double DpiScaleFromDpi(double dpi);

// Truncated: the controls' factor (the scale read on first use, never below 1).
double ControlDpiFactor();
// n times the controls' factor, truncated toward zero.
int ScaleByDpi(int n);
// Forgets the controls' factor so the next use reads the scale again (tests).
void ResetControlDpiFactor();

// Half up: value x the scale + 0.5, truncated toward zero.
int32_t ScaleByDpiRounded(int32_t value);

// Nearest: the pixel size of a font of the given points (11 when not
// positive), at least 1.
int FontPixelsFromPoints(int points);

// v truncated toward zero, held within the int range; 0 for NaN.
int TruncateToIntRange(double v);
