#pragma once
// The text of a list file: the program writes its lists as UTF-16LE, with
// UTF-16LE's byte-order mark where the bare bytes could be read otherwise; an
// editor may have saved one as UTF-8 or UTF-16LE, with or without a mark.

#include "platform/core/ByteBlock.h"
#include "platform/core/Text.h"

#include <cstdint>
#include <string_view>

// The form a list file's bytes were read in.
enum class ListForm : uint8_t { Utf16, Utf8 };

// What the program knew of a list file before reading it: nothing (a first
// start, a folder from elsewhere), that it holds the very bytes the program
// last wrote or read there, and in which form, or that it changed since.
struct ListHistory {
    enum Kind : uint8_t { None, Unchanged, Changed };
    Kind kind = None;
    ListForm form = ListForm::Utf16;  // Unchanged only
};

// Whether the reading of these bytes can depend on their history: no mark,
// not empty, valid UTF-8 without a zero byte. Any other bytes are read alike
// whatever is known of them (the program's lists with ASCII, a space or a
// line break in them hold a zero byte).
bool ListReadingDependsOnHistory(const ByteBlock& bytes);

// The bytes the program writes for a list: UTF-16LE, after FF FE where the
// bare bytes could be read as anything but the list: bytes that could also be
// UTF-8 (ListReadingDependsOnHistory) and bytes that begin like a mark (EF BB
// BF or FF FE). So the file says its form itself and nothing kept beside it
// can change its reading. Other lists, and the empty one, go without the mark.
ByteBlock ListFileBytes(const Text& list);

// The list file's bytes as text. After EF BB BF they are UTF-8, after FF FE
// UTF-16LE (the mark is no part of the text), whatever the history. Without a
// mark, bytes of no history are UTF-8 only when they are valid UTF-8 with no
// control byte but tab, CR and LF, and their length is odd or their UTF-16LE
// reading no plausible list; else, and whenever both readings are plausible,
// UTF-16LE, read as the program always read it (an odd last byte dropped).
// Bytes unchanged since the program last read them as UTF-16LE keep that
// form. Changed ones, and those read as UTF-8 before, that are valid UTF-8
// without a zero byte are read as of no history when their UTF-8 reading
// holds what no editor writes (HoldsWhatNoEditorWrites). When it holds a
// control (HoldsControl) they are UTF-16LE where that reading can be the
// program's list (an even length, plausible once zero-width characters are
// set aside, Korean syllables beside Chinese too where the controls are all
// C0, or a word of one alphabet below U+2000; beside a DEL or a C1 control,
// every ideograph common Chinese as well), else UTF-8: an editor's list with
// a stray control. Else UTF-16LE when that reading is all common
// Chinese characters (IsCommonChineseText: a list in the program's form
// copied or saved there without its mark) and the bytes are not four or more
// ASCII letters, digits and spaces alone (a word such as "nike", 楮敫 as
// UTF-16LE), else UTF-8 (an editor's). Any other bytes are read as of no
// history. formRead, when given, receives the form used.
Text ListFileText(const ByteBlock& bytes, ListHistory history = {}, ListForm* formRead = nullptr);

// Whether the units are one or more common Chinese characters: the hanzi of
// GB2312 (in GBK, lead bytes B0-F7 with trail bytes A1-FE), and nothing else.
bool IsCommonChineseText(std::u16string_view units);

// Whether the units can be a list a user keeps: tab, CR, LF, and characters of
// the blocks keyword, price and shop lists use (CJK, kana, Hangul, Latin, Greek,
// Cyrillic, punctuation, symbols, full-width forms, emoji); no other control,
// no private use, no noncharacter, no lone surrogate; and never Hangul beside
// Chinese or Japanese characters, a mix no list holds but UTF-8 read as UTF-16LE
// makes.
bool IsPlausibleListText(std::u16string_view units);

// Whether the units hold what no editor's list holds, while the program's form
// read as UTF-8 often does: a private-use character or a noncharacter. Any
// script or sign is an editor's.
bool HoldsWhatNoEditorWrites(std::u16string_view units);

// Whether the units hold a control but tab, LF and CR (C0, DEL, C1): what the
// program's form read as UTF-8 often holds, and an editor's list now and then
// (a stray VT, a Windows-1252 "€" converted as Latin-1).
bool HoldsControl(std::u16string_view units);
