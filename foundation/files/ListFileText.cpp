#include "foundation/files/ListFileText.h"

#include "foundation/files/Charsets.h"
#include "platform/core/Utf16Units.h"
#include "platform/os/Charsets.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace {

// Han stands for Chinese and Japanese (kana and bopomofo go with it), Hangul
// for Korean; both mix with the common characters, never with each other.
enum class Script : uint8_t { Common, Han, Hangul };

struct Block {
    char16_t first;
    char16_t last;
    Script script;
};

// The characters lists hold, in order. UTF-8 read as UTF-16LE falls outside
// them: a Chinese character's last byte with the next one's first is private
// use (E000-EFFF), a line break beside another byte is Gurmukhi or Malayalam
// (0A00-0DFF), two-byte letters are Hangul beside Chinese or Yi (A000-ABFF), a
// space after a letter or a Chinese character is a format character, a
// superscript or a currency sign (2060-20C0), all left out.
constexpr Block kListBlocks[] = {
    {0x0009, 0x000A, Script::Common},  // tab, LF
    {0x000D, 0x000D, Script::Common},  // CR
    {0x0020, 0x007E, Script::Common},  // ASCII
    {0x00A0, 0x04FF, Script::Common},  // Latin, pinyin and bopomofo tones, Greek, Cyrillic
    {0x1100, 0x11FF, Script::Hangul},  // jamo
    {0x1E00, 0x1EFF, Script::Common},  // Latin extended additional
    {0x2000, 0x200A, Script::Common},  // spaces (not the zero-width ones)
    {0x2010, 0x2027, Script::Common},  // dashes, quotes, bullet, ellipsis
    {0x2030, 0x203E, Script::Common},  // per mille, primes, reference mark
    {0x2100, 0x218B, Script::Common},  // letterlike (degrees Celsius, trade mark), Roman numerals
    {0x2190, 0x23FF, Script::Common},  // arrows, mathematical and technical signs
    {0x2460, 0x27BF, Script::Common},  // circled numbers, box drawing, shapes, stars, dingbats
    {0x2B00, 0x2B73, Script::Common},  // symbols and arrows
    {0x2E80, 0x2FD5, Script::Han},     // radicals
    {0x3000, 0x303F, Script::Common},  // CJK punctuation
    {0x3041, 0x30FF, Script::Han},     // kana
    {0x3105, 0x312F, Script::Han},     // bopomofo
    {0x3131, 0x318E, Script::Hangul},  // compatibility jamo
    {0x31A0, 0x31E3, Script::Han},     // bopomofo extended, strokes
    {0x31F0, 0x31FF, Script::Han},     // katakana extension
    {0x3200, 0x33FF, Script::Common},  // enclosed CJK, units (square metre, kilogram)
    {0x3400, 0x4DBF, Script::Han},     // extension A
    {0x4E00, 0x9FFF, Script::Han},
    {0xAC00, 0xD7A3, Script::Hangul},  // syllables
    {0xF900, 0xFA6D, Script::Han},     // compatibility ideographs
    {0xFA70, 0xFAD9, Script::Han},
    {0xFE10, 0xFE19, Script::Common},  // vertical forms
    {0xFE30, 0xFE6B, Script::Common},  // compatibility and small forms
    {0xFF01, 0xFF65, Script::Common},  // full-width ASCII, half-width punctuation
    {0xFF66, 0xFF9F, Script::Han},     // half-width katakana
    {0xFFA0, 0xFFDC, Script::Hangul},  // half-width jamo
    {0xFFE0, 0xFFEE, Script::Common},  // full-width signs
    {0xFFFD, 0xFFFD, Script::Common},  // replacement character
};

// The block of a unit; null outside every block.
const Block* ListBlockOf(char16_t unit) {
    const Block* end = std::end(kListBlocks);
    const Block* block =
        std::upper_bound(std::begin(kListBlocks), end, unit, [](char16_t u, const Block& b) { return u < b.first; });
    if (block == std::begin(kListBlocks)) return nullptr;
    --block;
    return unit <= block->last ? block : nullptr;
}

// Beyond the first plane, lists hold emoji (U+1F000-U+1FBFF) and the rarer
// Chinese characters (planes 2 and 3); a pair's high surrogate says which.
bool ScriptOfPair(char16_t high, Script& script) {
    if (high >= 0xD83C && high <= 0xD83E) {
        script = Script::Common;
        return true;
    }
    if (high >= 0xD840 && high <= 0xD8BF) {
        script = Script::Han;
        return true;
    }
    return false;
}

// No control byte but tab, LF and CR: an editor's list holds none (a zero
// byte is UTF-16's ASCII), while UTF-16LE letters below U+2000 make them.
bool HasOnlyTextBytes(std::string_view bytes) {
    for (unsigned char b : bytes)
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') return false;
    return true;
}

bool IsDelOrC1(char16_t u) { return u >= 0x7F && u <= 0x9F; }

// Whether the units are all of the table, Hangul syllables beside Chinese or
// Japanese characters only where syllablesBesideHan.
bool IsListText(std::u16string_view units, bool syllablesBesideHan) {
    bool han = false, hangul = false;
    for (size_t i = 0; i < units.size(); ++i) {
        Script script;
        if (IsSurrogatePairAt(units, i)) {
            if (!ScriptOfPair(units[i], script)) return false;
            ++i;
        } else if (const Block* block = ListBlockOf(units[i])) {
            script = block->script;
        } else {
            return false;
        }
        han = han || script == Script::Han;
        const bool syllable = units[i] >= 0xAC00 && units[i] <= 0xD7A3;
        hangul = hangul || (script == Script::Hangul && !(syllablesBesideHan && syllable));
        if (han && hangul) return false;
    }
    return true;
}

}  // namespace

bool IsPlausibleListText(std::u16string_view units) { return IsListText(units, false); }

bool HoldsControl(std::u16string_view units) {
    return std::any_of(units.begin(), units.end(), [](char16_t u) {
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || IsDelOrC1(u);
    });
}

bool HoldsWhatNoEditorWrites(std::u16string_view units) {
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xE000 && u <= 0xF8FF) return true;                   // private use
        if ((u >= 0xFDD0 && u <= 0xFDEF) || u >= 0xFFFE) return true;  // noncharacters
        // Planes 15 and 16 are private use; the last two of every plane are
        // noncharacters.
        if (IsSurrogatePairAt(units, i)) {
            if (u >= 0xDB80) return true;
            if ((units[i + 1] & 0x3FE) == 0x3FE && (u & 0x3F) == 0x3F) return true;
            ++i;
        }
    }
    return false;
}

namespace {

// The zero-width space, non-joiner and joiner and the word joiner: text copied
// from a page brings them into the program's lists, and their bytes are a
// control and a space (U+200B is 0B 20).
bool IsZeroWidth(char16_t u) { return (u >= 0x200B && u <= 0x200D) || u == 0x2060; }

// A CJK ideograph of any block: the unified ones, extension A, the
// compatibility ones, and a high surrogate of planes 2 and 3.
bool IsIdeograph(char16_t u) {
    return (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xD840 && u <= 0xD8BF);
}

// Whether UTF-16LE units read from bytes whose UTF-8 reading (utf8) holds a
// control can be the program's list: a list of the table once zero-width
// characters are set aside, or a word of one alphabet whose letters' high byte
// is a control or a tab (Greek to Tibetan and on, below U+2000: Arabic,
// Armenian, Thai and Devanagari lists read as UTF-8 are a control or a tab
// every other byte). Beside a C0 control alone, Korean syllables may stand
// beside Chinese (윕撮 is "\x15Ǯd"): an editor's ASCII makes no syllable, and
// its Chinese one rarely without private use. Beside a DEL or a C1 control,
// which an editor's ASCII or Chinese list turns into rare characters as
// UTF-16LE ("air\x7F" is 楡署, "爱\x7F" 裧羱) and whose C2 lead byte makes
// syllables, every ideograph must be common Chinese and no syllable stands
// beside one.
bool CanBeTheProgramsListBesideAControl(std::u16string_view units, std::u16string_view utf8) {
    const bool delOrC1 = std::any_of(utf8.begin(), utf8.end(), IsDelOrC1);
    if (delOrC1 && !std::all_of(units.begin(), units.end(), [](char16_t u) {
            return !IsIdeograph(u) || IsCommonChineseText(std::u16string_view(&u, 1));
        }))
        return false;
    std::u16string rest;
    for (char16_t u : units)
        if (!IsZeroWidth(u)) rest += u;
    if (IsListText(rest, !delOrC1)) return true;
    const char16_t block = units.empty() ? 0 : units.front() >> 8;
    return block >= 0x01 && block < 0x20 &&
           std::all_of(units.begin(), units.end(), [block](char16_t u) { return u >> 8 == block; });
}

// Valid UTF-8 without a zero byte: what an editor's UTF-8 list can be, and
// what the program's own lists are only on one line without ASCII.
bool DecodeUtf8WithoutZero(std::string_view raw, Text& utf8) {
    return raw.find('\0') == std::string_view::npos && DecodeValidUtf8(raw, utf8);
}

// ASCII letters, digits and spaces alone, four or more: words such as "nike"
// or "nike air", whose UTF-16LE readings (楮敫, 楮敫愠物) happen to be common
// Chinese as well.
bool IsAsciiWord(std::string_view raw) {
    return raw.size() >= 4 && std::all_of(raw.begin(), raw.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' ';
           });
}

// The byte-order marks a list file may begin with, and the form each says.
struct Mark {
    std::string_view bytes;
    ListForm form;
};
constexpr Mark kMarks[] = {{kUtf8Mark, ListForm::Utf8}, {kUtf16LeMark, ListForm::Utf16}};

// The mark the bytes begin with; null for none.
const Mark* MarkOf(std::string_view raw) {
    for (const Mark& mark : kMarks)
        if (raw.starts_with(mark.bytes)) return &mark;
    return nullptr;
}

bool HasMark(const ByteBlock& bytes) { return MarkOf(bytes.View()) != nullptr; }

}  // namespace

bool ListReadingDependsOnHistory(const ByteBlock& bytes) {
    Text utf8;
    return !bytes.IsEmpty() && !HasMark(bytes) && DecodeUtf8WithoutZero(bytes.View(), utf8);
}

ByteBlock ListFileBytes(const Text& list) {
    ByteBlock bytes = ByteBlock::FromText(list);
    // Bytes that begin like a mark would lose their first characters to it
    // (믯亿 is EF BB BF 4E, a list that begins with U+FEFF is FF FE ...).
    if (!HasMark(bytes) && !ListReadingDependsOnHistory(bytes)) return bytes;
    ByteBlock marked(kUtf16LeMark);
    marked.Append(bytes);
    return marked;
}

bool IsCommonChineseText(std::u16string_view units) {
    if (units.empty()) return false;
    // GB2312's characters all lie in the main CJK block: most text fails here
    // without a conversion.
    for (char16_t u : units)
        if (u < 0x4E00 || u > 0x9FA5) return false;
    const ByteBlock gbk = WideCharToMultiByte(936, Text(units));
    const std::string_view b = gbk.View();
    if (b.size() != 2 * units.size()) return false;
    for (size_t i = 0; i < b.size(); i += 2) {
        const auto lead = static_cast<unsigned char>(b[i]), trail = static_cast<unsigned char>(b[i + 1]);
        if (lead < 0xB0 || lead > 0xF7 || trail < 0xA1 || trail > 0xFE) return false;
    }
    return true;
}

namespace {

// The reading of bytes without a mark, as the program always read them.
Text ReadWithoutHistory(const ByteBlock& bytes, ListForm& form) {
    const std::string_view raw = bytes.View();
    Text utf8;
    if (HasOnlyTextBytes(raw) && DecodeValidUtf8(raw, utf8)) {
        // The program's own form wins wherever both readings can be lists.
        if (raw.size() % 2 != 0 || !IsPlausibleListText(Text::FromBytes(bytes).View())) {
            form = ListForm::Utf8;
            return utf8;
        }
    }
    form = ListForm::Utf16;
    return Text::FromBytes(bytes);
}

}  // namespace

Text ListFileText(const ByteBlock& bytes, ListHistory history, ListForm* formRead) {
    ListForm unused;
    ListForm& form = formRead ? *formRead : unused;
    const std::string_view raw = bytes.View();
    // A mark decides; it is no part of the first line's keyword.
    if (const Mark* mark = MarkOf(raw)) {
        form = mark->form;
        const std::string_view rest = raw.substr(mark->bytes.size());
        return form == ListForm::Utf8 ? Text::FromUtf8(rest) : Text::FromBytes(rest.data(), rest.size());
    }
    form = ListForm::Utf16;
    if (history.kind == ListHistory::Unchanged && history.form == ListForm::Utf16) return Text::FromBytes(bytes);
    Text utf8;
    if (history.kind == ListHistory::None || !DecodeUtf8WithoutZero(raw, utf8)) return ReadWithoutHistory(bytes, form);
    // Bytes another writer left since, or read as UTF-8 before, that read both
    // ways. A UTF-8 reading that holds what no editor writes (華為 is EF 83 BA
    // 70, private use and "p") is the program's form, and the bytes are read
    // as the program always read them. One with a control (堃 is 03 58, "\x03X")
    // is the program's form too where the UTF-16LE reading can be its list;
    // else an editor's, who kept a stray one (a VT from a word processor, a
    // Windows-1252 "€" taken for Latin-1). Nothing else is asked of it:
    // editors write every script and sign, far beyond the table of
    // IsPlausibleListText ("€100", "האב"). Else the reading that is a list of
    // common Chinese characters wins (UTF-8 read as UTF-16LE is one only by
    // chance), but for an ASCII word; else the UTF-8 one.
    if (HoldsWhatNoEditorWrites(utf8.View())) return ReadWithoutHistory(bytes, form);
    if (HoldsControl(utf8.View())) {
        if (raw.size() % 2 == 0) {
            Text utf16 = Text::FromBytes(bytes);
            if (CanBeTheProgramsListBesideAControl(utf16.View(), utf8.View())) return utf16;
        }
        form = ListForm::Utf8;
        return utf8;
    }
    if (raw.size() % 2 == 0 && !IsAsciiWord(raw)) {
        Text utf16 = Text::FromBytes(bytes);
        if (IsCommonChineseText(utf16.View())) return utf16;
    }
    form = ListForm::Utf8;
    return utf8;
}
