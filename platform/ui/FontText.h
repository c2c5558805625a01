#pragma once
// Fonts as text: "face, points, bold, italic, underline, strike-out, angle"
// (e.g. "微软雅黑, 11, 0, 0, 0, 0, 0"), the form every control passes around.

#include "platform/core/Text.h"

struct FontSpec {
    Text Face;
    int PointSize = 11;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    int Angle = 0;  // tenths of a degree, counter-clockwise
};

// Missing pieces keep their defaults ("微软雅黑", 11, 0...); a flag is set by
// "1", "true" or "真"; numbers are read as leading decimal digits.
FontSpec ParseFontText(const Text& fontText);

// The face the system actually uses for a face name ("微软雅黑" and
// "Microsoft YaHei" become "Noto Sans CJK SC").
Text SubstituteFontFace(const Text& face);

// Character height in pixels of a point size: points at 96 DPI times the DPI
// scale, rounded; at least 1.
int FontPointsToPixels(int points);

// The default font text of the controls.
Text DefaultFontText();
