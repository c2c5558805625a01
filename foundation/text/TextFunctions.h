#pragma once
// Free functions over texts, byte blocks and text lists: cutting marked sections,
// keyword tests, replacing and trimming, joining and deduplicating lists, numbers
// written with Chinese units, sort keys, template placeholders and booleans.
// None of them keeps state; "in place" functions change the text they are given.

#include "platform/core/Arrays.h"
#include "platform/core/Boxed.h"
#include "platform/core/ByteBlock.h"
#include "platform/core/Text.h"

#include <cstdint>
#include <string_view>

class CenWuWeiZhiLei;

// --- Cutting and searching ---

// The text strictly between the first start marker found at or after position and
// the next end marker after it. An empty start marker starts at 0 (position is not
// read); an empty end marker runs to the end. On success the start marker's index
// goes to foundStarts (when given) and position becomes the index after the end
// marker; when a marker is missing the result is empty and position becomes -2.
Text TextBetween(const Text& text, const Text& startMarker, const Text& endMarker,
                 BoxedInt& position, bool ignoreCase, IntArray* foundStarts = nullptr);
Text TextBetween(const Text& text, const Text& startMarker, const Text& endMarker,
                 int& position, bool ignoreCase, IntArray* foundStarts = nullptr);

// Every non-empty section between the markers (case ignored), from position on.
// Clears out and foundStarts first. A null or null-flagged position starts at 0 and
// is made present; a negative one returns at once. Dispatches no messages. Stops
// when a section does not move the position on (an empty start marker finds only
// the first section).
void CollectAllBetween(TextArray& out, const Text& text, const Text& startMarker,
                       const Text& endMarker, BoxedInt* position = nullptr,
                       IntArray* foundStarts = nullptr);

// How a value written after "key=" may end when it is not in quotes.
enum class UnquotedValue {
    None,           // only a quoted value counts
    ToEnd,          // up to the end of the text
    ToDoubleQuote,  // up to the next '"' (none after it: no value)
};

// The value written after key (a name with its "=", matched without regard to
// case) in text: between the quotes of key"..." or key'...' (firstQuote's
// form tried first), else as unquoted says; each form is looked for from the
// start of text. Empty when no form gives a non-empty value.
Text ValueAfterKey(const Text& text, const Text& key, char16_t firstQuote, UnquotedValue unquoted);

// Index of the first "->", or -1.
int FindArrowMarker(const Text& text);

// Keywords are split at any character of separators, trimmed, empties dropped; a
// non-empty suffix list ("|"-separated) multiplies them keyword-major. Mode 0: true
// when any keyword occurs in text; 1: true when every keyword occurs; 2: true when
// a keyword equals the whole text. ASCII case is ignored throughout.
bool FindAnyKeyword(const Text& text, const Text& keywords, int mode, const Text& suffixes,
                    const Text& separators);

// At most count bytes from offset; empty for an offset outside the block or count < 0.
ByteBlock SubBytes(const ByteBlock& bytes, int offset, int count);

// Removes the first two code units when they equal prefix (always, for an empty prefix).
void StripTwoCharPrefix(Text& text, const Text& prefix);

// --- Replacing and cleaning ---

// A copy with occurrences of search (exact case) from start on replaced, left to
// right, never rescanning a replacement; count < 0 replaces all, 0 none.
Text ReplaceText(const Text& text, const Text& search, const Text& replacement, int start, int count);

// Removes U+0000..U+0020, U+00A0 and U+3000 at both ends.
void TrimBlanks(Text& text);

// Every CR not followed by LF and every LF not preceded by CR becomes replacement;
// CR LF pairs stay as they are.
void NormalizeLineBreaks(Text& text, const Text& replacement);

// The first line that is not empty after trimming and removing every markup tag;
// empty when there is none.
Text FirstCleanLine(const Text& text);

// --- Lists ---

// Joins the items in order. Each item is reduced to its file base name (baseNames)
// and then trimmed with TrimBlanks (trim). The separator goes before every item but
// the first (everyItem), or else only between a non-empty result and a non-empty
// item; prefix and suffix go around every item. With randomSeparators, each item
// first picks one of them at random into separator, which keeps the last pick.
Text JoinTextArray(const TextArray& items, Text& separator, bool everyItem, bool baseNames, bool trim,
                   const TextArray& randomSeparators, const Text& prefix, const Text& suffix);

// Keeps the first item of each key (the whole item, or the part before the first
// keyDelimiter when that is not empty) and adds 1 to counter per kept item. With a
// joiner the kept items come back joined and items is left alone; without one,
// items becomes the kept items and the result is empty.
Text RemoveDuplicateLines(TextArray& items, const Text& joiner, const Text& keyDelimiter,
                          BoxedInt* counter);

// Splits a template at every "#digits" placeholder: pieces gets literal runs and
// placeholders in order, numbers gets -1 for a literal and the placeholder's value
// otherwise. Both arrays are cleared first and always have the same length.
void SplitNumberPlaceholders(const Text& templateText, TextArray& pieces, IntArray& numbers);

// --- Numbers and keys ---

// The leading decimal number: blanks, sign, digits, "." fraction, exponent; 0 when
// none. Locale-free; "inf", "nan" and hexadecimal are not numbers.
double LeadingDecimalNumber(std::u16string_view text);
// The leading integer: blanks, sign, digits; 0 when none; clamped to 64 bits.
int64_t LeadingInteger(const Text& text);
// The same, saturated to the 32-bit range.
int32_t LeadingInt32(const Text& text);
// printf's "%.15G" without the locale: "1", "1.25", "59.9", "1E+20"; "0" when
// the value cannot be written.
Text FormatGeneral15(double value);

// "1.5万" -> "15000", "3亿" -> "300000000", "856+" -> "856", "" -> "0" (64-bit).
void ParseChineseNumber(Text& text);
// The leading decimal number times 1000, truncated ("12.345" -> 12345).
int64_t ParseTimes1000(const Text& text);
// The leading number of the first run of digits and dots; 0 when there is none.
double FirstNumberInText(const Text& text);
// Sum of c / b^(i+1) over the code units, b = 256 below 256, else 65536.
double TextSortWeight(std::u16string_view text);
// 64-bit hash of the text's UTF-16LE bytes.
int64_t TextHash(const Text& text);

// Pixel height of the text wrapped to width: each "\r\n"-separated line (a final
// "\r\n" counts as one more line) takes ceil((its system-code-page bytes + 1) /
// characters per line) rows of the line height. cell holds the character width
// in Value10 and the line height in Value11; a null-flagged cell is filled with
// 6 and 12, a null pointer uses them. At least one character fits on a line.
int EstimateWrappedTextHeight(const Text& text, int width, CenWuWeiZhiLei* cell);

// --- Small conversions ---

Text BoolToDigit(bool value);
// True for "真", "1" and any case of "true" (trimmed of U+0000..U+0020); false for
// anything else, a null pointer or an empty text.
bool TextToBool(const char16_t* text);
inline bool TextToBool(const Text& text) { return TextToBool(text.Data()); }
// The one-character text U+001E.
Text MakeUnitSeparatorText();
