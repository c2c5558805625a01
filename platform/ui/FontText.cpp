/*
 * Parses the comma-separated font text into a FontSpec and builds a QFont from it, mapping the
 * YaHei face names to a Noto CJK face and turning points into a pixel size through the DPI scale.
 * Missing pieces keep the FontSpec defaults.
 */
#include "platform/ui/FontText.h"

#include "platform/core/Arrays.h"
#include "platform/os/DpiScale.h"
#include "platform/ui/QtConvert.h"

#include <cmath>

namespace {

// Skips spaces and tabs, reads an optional sign and then leading digits, and stops adding digits
// once the value reaches 100000000: " 12pt" gives 12, "-3x" gives -3, and a long digit run stays
// within int.
int LeadingInt(const Text& t) {
    int i = 0;
    while (i < t.Length() && (t[i] == u' ' || t[i] == u'\t')) ++i;
    bool neg = false;
    if (t[i] == u'-' || t[i] == u'+') neg = t[i++] == u'-';
    long long v = 0;
    while (i < t.Length() && t[i] >= u'0' && t[i] <= u'9' && v < 100000000) v = v * 10 + (t[i++] - u'0');
    return static_cast<int>(neg ? -v : v);
}

bool FlagOf(const Text& t) {
    return t == u"1" || t.EqualsNoCase(u"true") || t == u"真";
}

}  // namespace

Text DefaultFontText() { return ConstText(u"微软雅黑, 11, 0, 0, 0, 0, 0"); }

FontSpec ParseFontText(const Text& fontText) {
    FontSpec fs;
    fs.Face = ConstText(u"微软雅黑");
    TextArray parts = fontText.Split(u",", true, false);
    // An empty face piece, as in ", 14", keeps the default face; an empty size piece keeps 11.
    if (parts.Count() > 0 && !parts[0].IsEmpty()) fs.Face = parts[0];
    if (parts.Count() > 1 && !parts[1].IsEmpty()) fs.PointSize = LeadingInt(parts[1]);
    if (parts.Count() > 2) fs.Bold = FlagOf(parts[2]);
    if (parts.Count() > 3) fs.Italic = FlagOf(parts[3]);
    if (parts.Count() > 4) fs.Underline = FlagOf(parts[4]);
    if (parts.Count() > 5) fs.StrikeOut = FlagOf(parts[5]);
    if (parts.Count() > 6) fs.Angle = LeadingInt(parts[6]);
    return fs;
}

Text SubstituteFontFace(const Text& face) {
    if (face == u"微软雅黑" || face.EqualsNoCase(u"Microsoft YaHei") || face.EqualsNoCase(u"Microsoft YaHei UI"))
        return ConstText(u"Noto Sans CJK SC");
    return face;
}

int FontPointsToPixels(int points) { return FontPixelsFromPoints(points); }

QFont QFontFromFontText(const Text& fontText) {
    // An empty font text stands for the default one.
    return QFontFromFontSpec(ParseFontText(fontText.IsEmpty() ? DefaultFontText() : fontText));
}

QFont QFontFromFontSpec(const FontSpec& fs) {
    QFont font(ToQString(SubstituteFontFace(fs.Face)));
    // A pixel size rather than a point size, so the font follows the program's own DPI scale
    // instead of Qt's.
    font.setPixelSize(FontPointsToPixels(fs.PointSize));
    font.setBold(fs.Bold);
    font.setItalic(fs.Italic);
    font.setUnderline(fs.Underline);
    font.setStrikeOut(fs.StrikeOut);
    return font;
}
