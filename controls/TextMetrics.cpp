/*
 * Measures text for controls. Line widths and heights are cached per font text in parallel tables,
 * where one index found through FontCacheIndex picks a width table and a height table. Texts over
 * 5000 characters are estimated from their code-page length. FitTextToWidth uses these measures to
 * cut a text to a pixel width and add "..". MeasureTextBlock runs the per-line cached measures
 * over a whole block.
 */
#include "controls/TextMetrics.h"

#include "platform/os/DpiScale.h"
#include "foundation/GlobalObjects.h"
#include "foundation/containers/OrderedMaps.h"
#include "foundation/text/TextFunctions.h"
#include "platform/core/ByteBlock.h"
#include "platform/os/Charsets.h"
#include "platform/ui/PainterControl.h"

namespace {

// Texts longer than this are estimated, never measured.
constexpr int kMeasureLimit = 5000;

// The cache number of a font description, making its two tables on first use.
int CacheNumber(const Text& fontText) {
    if (const int32_t* n = FontCacheIndex().Find(fontText)) return *n;
    // Both tables are added together, so the same index reaches a font's widths and heights.
    FontWidthCaches().Add(new ChangZhengShuDaoZhengShuHaXiBiao());
    FontHeightCaches().Add(new ChangZhengShuDaoZhengShuHaXiBiao());
    int n = FontWidthCaches().Count() - 1;
    FontCacheIndex().Set(fontText, n);
    return n;
}

// Width (wantWidth) or height of a line, through the caches.
int MeasureCached(PainterControl& painter, const Text& line, const Text& fontText, bool wantWidth) {
    int n = CacheNumber(fontText);
    auto* widths = FontWidthCaches().GetAs<ChangZhengShuDaoZhengShuHaXiBiao>(n);
    auto* heights = FontHeightCaches().GetAs<ChangZhengShuDaoZhengShuHaXiBiao>(n);
    // Without both tables the result is 0.
    if (!widths || !heights) return 0;
    // The key is the line's hash, so lines with equal hashes share one entry.
    int64_t key = TextHash(line);
    auto* table = wantWidth ? widths : heights;
    if (const int32_t* v = table->Find(key)) return *v;
    // One measurement fills both tables, so a later height query for this line is a hit.
    SizeInfo size = painter.MeasureText(line);
    widths->Set(key, size.Width);
    heights->Set(key, size.Height);
    return wantWidth ? size.Width : size.Height;
}

}  // namespace

int MeasureLineWidth(PainterControl& painter, const Text& line, Text& fontText) {
    if (fontText.IsEmpty()) fontText = ConstText(u"微软雅黑, 11, 0, 0, 0, 0, 0");
    return MeasureCached(painter, line, fontText, true);
}

int MeasureLineHeight(PainterControl& painter, const Text& line, const Text& fontText) {
    return MeasureCached(painter, line, fontText, false);
}

int MeasureTextBlock(PainterControl& painter, const Text& fontText, TextArray& lines, IntArray& widths,
                     IntArray& heights, int& totalHeight, const Text& text) {
    if (!text.IsEmpty()) lines = text.SplitByChars(u"\r\n", false, false);
    // The copy takes the default font MeasureLineWidth may write in, and the height call then uses
    // the same cache; the caller's fontText stays unchanged.
    Text font = fontText;
    int widest = 0;
    for (const Text& line : lines) {
        int w = MeasureLineWidth(painter, line, font);
        int h = MeasureLineHeight(painter, line, font);
        widths.Add(w);
        heights.Add(h);
        totalHeight += h;
        if (w > widest) widest = w;
    }
    return widest;
}

int EstimateTextWidth(std::u16string_view text, int pointSize, double factor) {
    double n = static_cast<double>(SystemCodePageLength(text));
    double sf = ControlDpiFactor() * factor;
    // Ten bytes at point size 9, DPI factor 1 and factor 0.6 give 9*10*0.6 + 0.6*3.5*10 = 54 + 21
    // = 75.
    return TruncateToIntRange(pointSize * n * sf + sf * 3.5 * n);
}

int MeasureTextWidth(PainterControl& painter, std::u16string_view text, int pointSize) {
    if (text.size() > static_cast<size_t>(kMeasureLimit)) return EstimateTextWidth(text, pointSize, 0.6);
    return painter.MeasureText(text).Width;
}

bool FitTextToWidth(PainterControl& painter, Text& text, int maxWidth, int dotsWidth, int pointSize) {
    auto w = [&](const Text& t) { return MeasureTextWidth(painter, t, pointSize); };
    if (w(text) <= maxWidth) return false;
    // A zero dotsWidth measures ".." with the same painter.
    int dots = dotsWidth != 0 ? dotsWidth : w(u"..");
    int avail = maxWidth - dots;
    // When ".." alone leaves no room, the text is emptied and false returned.
    if (avail < 0) {
        text.Clear();
        return false;
    }
    // Halve while the first half is still too wide.
    Text half;
    bool exact = false;
    for (;;) {
        // A 100-character text too wide at 50 becomes those 50, and the loop halves again.
        half = text.Left(text.Length() / 2);
        int wh = w(half);
        if (wh > avail) {
            text = half;
            continue;
        }
        // A half exactly as wide as the room is kept without further search.
        if (wh == avail) {
            text = half;
            exact = true;
        }
        break;
    }
    if (!exact) {
        // Grow from the half towards the whole, in shrinking steps.
        int len = text.Length();
        Text last = half;
        for (int l = 3;; ++l) {
            // Candidate lengths for len 10 run 6, 6, 8, 5, 6, 7, 8, 9, then 0 ends the loop. The
            // first candidate at least as wide as the room stops the search, else the 9-character
            // prefix stays.
            int c = len - len / l - len % l;
            if (c < 1) break;
            last = text.Left(c);
            if (w(last) >= avail) break;
        }
        text = last;
        // Trim to what fits.
        int n = text.Length();
        while (n > 0 && w(text.Left(n)) > avail) --n;
        text = text.Left(n);
    }
    // Dots are appended even to an emptied text, giving "..".
    text += u"..";
    return true;
}
