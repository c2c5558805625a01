#pragma once
// Colour notations of the colour picker. Colours are 0x00BBGGRR (red in the
// low byte); an E/S/L triple is hue, saturation and luminance on 0-240 scales,
// where a hue of 240 gives grey.

#include "platform/core/Arrays.h"
#include "platform/core/Text.h"

#include <cstdint>

// [E, S, L] of a colour, each truncated toward zero (E runs 0..239).
IntArray RgbToHsl(int32_t colour);
// The colour of an E/S/L triple; channels wrap to their low 8 bits. A hue of
// 240 or more (or -40 or less) gives the grey of the luminance.
int32_t HslToRgb(double e, double s, double l);
// "#RRGGBB" in upper-case digits; empty for -1.
Text ColourToHexText(int32_t colour);
// The colour of a hex text: what follows the first "#", else the last six
// characters, read in pairs (an odd last character is ignored; a non-hex digit
// counts as 0xFF before the pair is cut to 8 bits); the first pair is red. Up
// to four bytes are used, missing ones are 0.
int32_t HexTextToColour(const Text& text);
// The colour with red and blue exchanged (the top byte dropped): the decimal
// notation shows 0xRRGGBB.
int32_t SwapRedBlue(int32_t colour);
