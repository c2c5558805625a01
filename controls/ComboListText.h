#pragma once
// The combo box's list text: one item per CR LF line, up to five fields split
// at the value separator (text, value, image index, extra value, state). A
// first line starting with "{参数分隔符}" sets the separator for the lines that
// follow; "{124}" in a text stands for "|".

#include "platform/core/Arrays.h"
#include "platform/core/Text.h"

// Appends one CenWuXiangMu per line to items. separator is read and, when the
// first line is the directive, replaced (an empty separator splits nothing).
// Absent fields give value 0, image index 0 with itemsUseFirstImage (else -1),
// extra value -1 and state 0. An empty text gives one empty item.
void ParseComboListText(const Text& text, Text& separator, bool itemsUseFirstImage, ObjectArray& items);
// A text whose lines (split at CR and at LF) alternate display text and value,
// joined pairwise with the separator into CR LF lines; an odd last line is dropped.
Text JoinLinePairs(const Text& text, const Text& separator);
