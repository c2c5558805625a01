/*
 * Cuts chosen markup out of a text in up to two passes over an ASCII-lowered copy: first whole
 * named elements, then single tags selected by name. Each pass fills parallel start and length
 * arrays and hands them to Rebuild. Rebuild calls NormalizeRanges, which sorts the ranges, drops
 * shorter ranges that share a start and merges overlaps through MergeOverlappingRanges. Both
 * cleanup steps mark dropped entries with a start of -1, and CompactRanges then removes those
 * entries.
 */
#include "foundation/text/TaggedRangeFilter.h"

#include "platform/core/Maps.h"

#include <algorithm>

namespace {

// Names are not lowered here, while the tag names they are compared with are read from lowered
// text.
TextSet NameSet(const Text& list) {
    TextSet set;
    for (const Text& name : list.Split(u",", true, true)) set.Add(name);
    return set;
}

// The text without the ranges, the replacement put once where each range was.
Text Rebuild(const Text& text, IntArray& starts, IntArray& lengths, const Text& replacement) {
    // Sorted, disjoint ranges let one forward walk copy the gaps between them. The clamps keep
    // each cut inside the text and never behind copied. Example: "a<b>c<i>d" with ranges (1,3) and
    // (5,3) and replacement "_" gives "a_c_d".
    NormalizeRanges(starts, lengths);
    Text out;
    out.Reserve(text.Length());
    int copied = 0;
    for (int i = 0; i < starts.Count(); ++i) {
        int start = std::clamp(starts[i], copied, text.Length());
        out.Append(text.Data() + copied, start - copied);
        if (!replacement.IsEmpty()) out.Append(replacement);
        copied = std::clamp(starts[i] + lengths[i], start, text.Length());
    }
    out.Append(text.Data() + copied, text.Length() - copied);
    return out;
}

// Each range runs from "<name" through the end of the next "</name>", and the search resumes after
// it, so a nested element of the same name ends at the inner close. An open with no later close
// ends the search for that name.
void CollectElements(const Text& lowered, const TextArray& names, IntArray& starts, IntArray& lengths) {
    for (const Text& name : names) {
        Text open = u"<" + name;
        Text close = u"</" + name + u">";
        int from = 0;
        for (;;) {
            int p = lowered.Find(open, from);
            if (p < 0) break;
            int e = lowered.Find(close, p + open.Length());
            if (e < 0) break;
            starts.Add(p);
            lengths.Add(e + close.Length() - p);
            from = e + close.Length();
        }
    }
}

void CollectTags(const Text& lowered, const TextSet& removeSet, const TextSet& keepSet,
                 IntArray& starts, IntArray& lengths) {
    int from = 0;
    for (;;) {
        int p = lowered.FindChar(u'<', from);
        if (p < 0) return;
        int firstClose = lowered.FindChar(u'>', p + 1);
        if (firstClose < 0) return;
        // A span may hold nested "<...>": it ends at the first ">" that has no "<"
        // between it and the previous ">" (or the opening "<").
        int end = -1;
        // Example: in "<a <b> c>" a "<" at 3 comes before the first ">" at 5, so the search moves
        // on to the ">" at 8. Nothing opens between 5 and 8, so the span ends at 9 and covers the
        // whole text.
        int previous = p;
        int close = firstClose;
        while (close >= 0) {
            int inner = lowered.FindChar(u'<', previous + 1);
            if (inner < 0 || inner >= close) {
                end = close + 1;
                break;
            }
            previous = close;
            close = lowered.FindChar(u'>', close + 1);
        }
        // When the nesting never closes, the span ends at the first ">".
        if (end < 0) end = firstClose + 1;

        bool remove;
        // A non-empty removeSet decides on its own, and keepSet is then not consulted.
        if (removeSet.Count() == 0 && keepSet.Count() == 0) {
            remove = true;
        } else {
            Text name = lowered.Mid(p, end - p);
            ExtractTagName(name);
            remove = removeSet.Count() > 0 ? removeSet.Contains(name) : !keepSet.Contains(name);
        }
        if (remove) {
            starts.Add(p);
            lengths.Add(end - p);
        }
        from = end;
    }
}

}  // namespace

void FilterTaggedRanges(Text& text, const Text& removeList, const Text& keepList,
                        const Text& elementList, const Text& replacement) {
    // Pass 2 searches the text that pass 1 leaves. Indices found in the lowered copy are used on
    // text itself, so the lowering must keep every unit at its index.
    if (!elementList.IsEmpty()) {
        IntArray starts, lengths;
        starts.Reserve(32);
        lengths.Reserve(32);
        CollectElements(text.ToLowerAscii(), elementList.Split(u",", true, true), starts, lengths);
        if (!starts.IsEmpty()) text = Rebuild(text, starts, lengths, replacement);
    }
    if (removeList == u"-1") return;
    IntArray starts, lengths;
    starts.Reserve(32);
    lengths.Reserve(32);
    CollectTags(text.ToLowerAscii(), NameSet(removeList), NameSet(keepList), starts, lengths);
    if (!starts.IsEmpty()) text = Rebuild(text, starts, lengths, replacement);
}

// Without a "<", a is -1 and the name starts at 0, so "div>" gives "div". A blank before the "<",
// as in " <a>", makes count negative and the result empty.
void ExtractTagName(Text& text) {
    Text t;
    t.Reserve(text.Length());
    for (char16_t c : text.Str()) {
        if (c == u'/') continue;
        t.Append(c == u'\r' || c == u'\n' ? u' ' : c);
    }
    int a = t.FindChar(u'<');
    int end = t.FindChar(u' ');
    if (end < 0) end = t.FindChar(u'>');
    if (end < 0) end = t.Length() + 1;
    int start = std::clamp(a + 1, 0, t.Length());
    int count = std::min(end - a - 1, t.Length() - start);
    text = count > 0 ? t.Mid(start, count) : Text();
}

// The sort moves each length together with its start so the pairs stay matched. Entries past the
// shorter array are cut off by CompactRanges.
void NormalizeRanges(IntArray& starts, IntArray& lengths) {
    int n = std::min(starts.Count(), lengths.Count());
    // Shell sort by start, each length travelling with its start.
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int i = gap; i < n; ++i) {
            int s = starts[i], l = lengths[i];
            int j = i;
            for (; j >= gap && starts[j - gap] > s; j -= gap) {
                starts[j] = starts[j - gap];
                lengths[j] = lengths[j - gap];
            }
            starts[j] = s;
            lengths[j] = l;
        }
    }
    // Of equal starts only the longest stays (the later one on equal lengths).
    int dropped = 0;
    for (int i = 0; i < n;) {
        int j = i;
        int best = i;
        while (j < n && starts[j] == starts[i]) {
            if (lengths[j] >= lengths[best]) best = j;
            ++j;
        }
        for (int k = i; k < j; ++k)
            if (k != best) {
                starts[k] = -1;
                ++dropped;
            }
        i = j;
    }
    CompactRanges(n, dropped, starts, lengths);
    MergeOverlappingRanges(starts, lengths);
}

// Touching ranges join because only a start past currentEnd opens a new range: (0,3), (3,2), (6,1)
// becomes (0,5), (6,1). currentEnd only grows, so a range contained in another changes nothing.
void MergeOverlappingRanges(IntArray& starts, IntArray& lengths) {
    int n = std::min(starts.Count(), lengths.Count());
    int current = -1;
    int currentEnd = -1;
    int dropped = 0;
    for (int i = 0; i < n; ++i) {
        int end = starts[i] + lengths[i];
        if (current < 0 || starts[i] > currentEnd) {
            current = i;
            currentEnd = end;
            continue;
        }
        if (end > currentEnd) currentEnd = end;
        lengths[current] = currentEnd - starts[current];
        starts[i] = -1;
        ++dropped;
    }
    CompactRanges(n, dropped, starts, lengths);
}

// dropCount only sizes the reservation. Entries at or past count are not copied, so both arrays
// end up the same length.
void CompactRanges(int count, int dropCount, IntArray& starts, IntArray& lengths) {
    count = std::min({count, starts.Count(), lengths.Count()});
    IntArray keptStarts, keptLengths;
    keptStarts.Reserve(count - dropCount);
    keptLengths.Reserve(count - dropCount);
    for (int i = 0; i < count; ++i) {
        if (starts[i] == -1) continue;
        keptStarts.Add(starts[i]);
        keptLengths.Add(lengths[i]);
    }
    starts = std::move(keptStarts);
    lengths = std::move(keptLengths);
}
