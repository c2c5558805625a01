#pragma once
// The controls' DPI factor: the platform's DPI scale, read once on first use
// and never below 1; every designed pixel size of a control goes through it.

// The factor (read on first use).
double ControlDpiFactor();
// n times the factor, truncated toward zero (held within the int range).
int ScaleByDpi(int n);
// v truncated toward zero, held within the int range; 0 for NaN.
int TruncateToIntRange(double v);
// Forgets the factor so the next use reads the scale again (tests).
void ResetControlDpiFactor();
