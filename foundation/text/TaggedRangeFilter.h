#pragma once
// Removing markup from a text: whole elements of chosen names and single tags,
// all of them or only chosen names, with an optional replacement for each removed
// part. Ranges are (start, length) pairs in two parallel arrays.

#include "platform/core/Arrays.h"
#include "platform/core/Text.h"

// Name lists are ","-separated, each piece trimmed, empties dropped; names match
// only in lower case. Pass 1 (elementList not empty) removes every "<name" up to
// the next "</name>". Pass 2 (removeList not exactly "-1") removes single tags:
// every tag when both lists are empty, else the tags named in removeList, or,
// with an empty removeList, the tags not named in keepList. Touching or
// overlapping removed parts receive one replacement.
void FilterTaggedRanges(Text& text, const Text& removeList, const Text& keepList,
                        const Text& elementList, const Text& replacement);

// Reduces a tag fragment to its name in place: "<div class=x>" -> "div",
// "</div>" -> "div", "<br/>" -> "br"; empty when nothing lies between "<" and the
// first blank.
void ExtractTagName(Text& text);

// Sorts ranges by start, keeps the longest of equal starts and merges
// overlapping or touching ones, leaving sorted disjoint ranges.
void NormalizeRanges(IntArray& starts, IntArray& lengths);
// Merges each range that starts at or before the current range's end into it.
// Expects ranges sorted by start.
void MergeOverlappingRanges(IntArray& starts, IntArray& lengths);
// Drops the entries whose start is -1; dropCount of them are expected among count.
void CompactRanges(int count, int dropCount, IntArray& starts, IntArray& lengths);
