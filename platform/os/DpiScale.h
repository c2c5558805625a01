#pragma once
// The process-wide DPI scale: the screen's logical DPI / 96, never below 1.
// Designed pixel sizes are multiplied by it. It is 1 until the application
// object computes it (so headless code sees 1); tests may set any value.

double GetDpiScale();
// Sets the scale; values that are not positive numbers are ignored.
void SetDpiScale(double scale);
// The scale for a logical DPI: max(1, dpi / 96); 1 for a DPI that is not positive.
double DpiScaleFromDpi(double dpi);
