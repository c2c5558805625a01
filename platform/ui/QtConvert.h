#pragma once
// Conversions between the program's values and Qt's. Qt types appear here,
// so only platform/ui and platform/browser sources and their tests include this
// header.

#include "platform/core/Text.h"
#include "platform/ui/UiTypes.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

inline QString ToQString(std::u16string_view t) {
    return QString(reinterpret_cast<const QChar*>(t.data()), static_cast<qsizetype>(t.size()));
}
inline Text FromQString(const QString& s) {
    return Text(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int>(s.size()));
}

// Line breaks at the boundary of Qt's text widgets: ours may be CR LF, CR or
// LF, Qt's are LF (and U+2029 between paragraphs of a selection).
inline QString ToQtLines(const Text& t) {
    QString s = ToQString(t);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar(u'\r'), QChar(u'\n'));
    return s;
}
inline Text FromQtLines(QString s) {
    s.replace(QChar(0x2029), QChar(u'\n'));
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return FromQString(s);
}

// 0x00BBGGRR to an opaque QColor; special values resolve through ResolveColor.
inline QColor ToQColor(uint32_t colorRef, uint32_t ownBackground = SystemFaceColorValue) {
    uint32_t c = ResolveColor(colorRef, ownBackground);
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}
inline uint32_t FromQColor(const QColor& c) { return MakeRgb(c.red(), c.green(), c.blue()); }

// A rectangle given by left, top, right, bottom (right and bottom outside).
inline QRect ToQRect(const RectInfo& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }
inline RectInfo FromQRect(const QRect& r) { return RectInfo{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// The Qt font that a font text ("微软雅黑, 11, 0, 0, 0, 0, 0") names, at the
// process's DPI scale (an empty text names the default font); and the same
// from a text already parsed. Defined in FontText.cpp.
QFont QFontFromFontText(const Text& fontText);
struct FontSpec;
QFont QFontFromFontSpec(const FontSpec& fs);
