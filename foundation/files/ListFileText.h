#pragma once
// The text of a list file: the program writes its lists as UTF-16LE without a
// byte-order mark, an editor may have saved one as UTF-8.

#include "platform/core/ByteBlock.h"
#include "platform/core/Text.h"

#include <string_view>

// The list file's bytes as text. After EF BB BF they are UTF-8, after FF FE
// UTF-16LE (the mark is no part of the text). Without a mark they are UTF-8
// only when they are valid UTF-8 with no control byte but tab, CR and LF, and
// their UTF-16LE reading is no plausible list; else, and whenever both
// readings are plausible, UTF-16LE, read as the program always read it (an odd
// last byte dropped).
Text ListFileText(const ByteBlock& bytes);

// Whether the units can be a list a user keeps: tab, CR, LF, and characters of
// the blocks keyword, price and shop lists use (CJK, kana, Hangul, Latin, Greek,
// Cyrillic, punctuation, symbols, full-width forms, emoji); no other control,
// no private use, no noncharacter, no lone surrogate; and never Hangul beside
// Chinese or Japanese characters, a mix no list holds but UTF-8 read as UTF-16LE
// makes.
bool IsPlausibleListText(std::u16string_view units);
