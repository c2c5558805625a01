/*
 * Converts between 0x00BBGGRR colours, E/S/L triples on 0-240 scales, and "#RRGGBB" text, and
 * swaps red with blue. Each function stands alone and keeps no state. HslToRgb cuts channels to
 * bytes through ChannelByte, and HexTextToColour reads digits through HexValue.
 */
#include "controls/ColourConversions.h"

#include "foundation/text/TextFunctions.h"

#include <algorithm>
#include <cmath>

IntArray RgbToHsl(int32_t colour) {
    uint32_t c = static_cast<uint32_t>(colour);
    // Red sits in the low byte, so it is the first channel taken.
    double r = (c & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0, b = ((c >> 16) & 0xFF) / 255.0;
    double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    double d = mx - mn;
    double l = (mx + mn) / 2.0, h = 0.0, s = 0.0;
    // With max and min equal the colour is grey, and hue and saturation stay 0.
    if (std::fabs(d) >= 0.000001) {
        s = l <= 0.5 ? d / (mx + mn) : d / (2.0 - mx - mn);
        double dr = (mx - r) / d, dg = (mx - g) / d, db = (mx - b) / d;
        // Hue comes out in sixths of the circle, 0 to 6; a negative result wraps by adding 6.
        if (r == mx) h = db - dg;
        else if (g == mx) h = 2.0 + dr - db;
        else h = 4.0 + dg - dr;
        if (h < 0) h += 6.0;
    }
    // Hue 0..6 times 40 and the others times 240, truncated. Pure red 0x0000FF gives d=1, l=0.5,
    // s=1, h=0, so [0, 240, 120].
    return IntArray{static_cast<int32_t>(h * 40.0), static_cast<int32_t>(s * 240.0), static_cast<int32_t>(l * 240.0)};
}

namespace {

// A channel 0..1 (or beyond) as its low 8 bits after truncation.
uint32_t ChannelByte(double v) {
    double scaled = std::trunc(v * 255.0);
    // NaN or a value outside int32 gives 0 rather than an undefined conversion.
    if (!(scaled >= -2147483648.0 && scaled <= 2147483647.0)) return 0;
    // Only the low byte survives, so 1.0 gives 255 and -1/255 gives 0xFF.
    return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFF;
}

}  // namespace

int32_t HslToRgb(double e, double s, double l) {
    double h = e / 240.0;
    s /= 240.0;
    l /= 240.0;
    double q = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
    double red = l, green = l, blue = l;
    if (q > 0) {
        double h6 = h * 6.0;
        double sectorReal = std::trunc(h6);
        // Any sector outside 0..5 becomes -1 and falls to the grey default.
        int sector = (sectorReal >= 0 && sectorReal <= 5) ? static_cast<int>(sectorReal) : -1;
        double f = h6 - sectorReal;
        double p = 2.0 * l - q;
        // This equals (q - p) * f, the part of the rise already passed in this sector.
        double m = ((q - p) / q) * q * f;
        double rise = m + p, fall = q - m;
        switch (sector) {
        case 0: red = q; green = rise; blue = p; break;
        case 1: red = fall; green = q; blue = p; break;
        case 2: red = p; green = q; blue = rise; break;
        case 3: red = p; green = fall; blue = q; break;
        case 4: red = rise; green = p; blue = q; break;
        case 5: red = q; green = p; blue = fall; break;
        default: break;  // grey
        }
    }
    return static_cast<int32_t>(ChannelByte(red) | (ChannelByte(green) << 8) | (ChannelByte(blue) << 16));
}

Text ColourToHexText(int32_t colour) {
    // -1 gives empty text.
    if (colour == -1) return Text();
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    uint32_t c = static_cast<uint32_t>(colour);
    Text out(u"#");
    // Low byte first puts red first: 0x0000FF gives "#FF0000".
    for (int shift : {0, 8, 16}) {
        uint32_t byte = (c >> shift) & 0xFF;
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0xF];
    }
    return out;
}

namespace {

// A non-digit reads as 0xFF, as stored colour notations always have.
uint32_t HexValue(char16_t ch) {
    const int v = HexDigitValue(ch);
    return v < 0 ? 0xFF : static_cast<uint32_t>(v);
}

}  // namespace

int32_t HexTextToColour(const Text& text) {
    int hash = text.FindChar(u'#');
    // Without a "#", only the last six characters are read.
    Text digits = hash >= 0 ? text.Mid(hash + 1) : text.Right(6);
    uint32_t colour = 0;
    int bytes = 0;
    // The first pair fills the low byte, so "#FF8000" gives 0x0080FF.
    for (int i = 0; i + 1 < digits.Length() && bytes < 4; i += 2, ++bytes) {
        // A non-hex high digit shifts 0xFF to 0xFF0 before the mask, so "G0" gives 0xF0.
        uint32_t byte = ((HexValue(digits[i]) << 4) | HexValue(digits[i + 1])) & 0xFF;
        colour |= byte << (8 * bytes);
    }
    return static_cast<int32_t>(colour);
}

int32_t SwapRedBlue(int32_t colour) {
    uint32_t c = static_cast<uint32_t>(colour);
    // 0x00112233 becomes 0x00332211.
    return static_cast<int32_t>((c & 0xFF00) | ((c >> 16) & 0xFF) | ((c & 0xFF) << 16));
}

