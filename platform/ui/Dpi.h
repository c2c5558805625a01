#pragma once
// Reads the DPI scale from the screen (platform/os/DpiScale.h holds the value).

// Sets the process-wide DPI scale from the primary screen's logical DPI; does
// nothing without an application object or a screen. Returns the scale now set.
double UpdateDpiScaleFromScreen();
