#pragma once
// Text metrics of the controls: line widths and heights cached per font
// description text, the width of long texts estimated, and texts cut to a
// pixel width with "..". The painter's current font is what is measured; the
// font description only selects the cache, so callers set the painter's font
// from that same text first.

#include "platform/core/Arrays.h"
#include "platform/core/Text.h"

class PainterControl;

// Splits text at CR and LF (keeping empty pieces; "a\r\nb" gives "a", "", "b")
// into lines (cleared first; an empty text leaves the lines as given, so a
// caller may pass its lines ready), appends each line's width and height to
// widths and heights and adds the heights to totalHeight. Returns the widest
// line's width (0 for no lines).
int MeasureTextBlock(PainterControl& painter, const Text& fontText, TextArray& lines, IntArray& widths,
                     IntArray& heights, int& totalHeight, const Text& text = Text());
// Width of one line; an empty fontText is replaced, in the caller's text, by
// "微软雅黑, 11, 0, 0, 0, 0, 0". Cached per font text and line.
int MeasureLineWidth(PainterControl& painter, const Text& line, Text& fontText);
// Height of one line; an empty fontText is a cache name of its own. Cached.
int MeasureLineHeight(PainterControl& painter, const Text& line, const Text& fontText);
// Width of a text: measured (uncached) up to 5000 characters, estimated beyond.
int MeasureTextWidth(PainterControl& painter, std::u16string_view text, int pointSize);
// trunc(size x n x (s x f) + (s x f) x 3.5 x n): n the text's bytes in the
// system code page, s the control DPI factor, f the factor.
int EstimateTextWidth(std::u16string_view text, int pointSize, double factor);
// When text is wider than maxWidth, cuts it so that it fits with ".." appended
// and returns true. dotsWidth 0 measures "..". When even ".." does not fit the
// text becomes empty and the result is false; a text that fits stays (false).
bool FitTextToWidth(PainterControl& painter, Text& text, int maxWidth, int dotsWidth, int pointSize);
