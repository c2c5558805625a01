#include "foundation/files/ListFileText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Utf16(const Text& text) { return std::string(ByteBlock::FromText(text).View()); }
std::string Utf8(const Text& text) { return text.ToUtf8(); }
const std::string kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

// The program's own lists keep their meaning, also where their bytes happen to
// be valid UTF-8; an editor's UTF-8 list is read as UTF-8, with or without the
// mark, on one line or several.
TEST(ListFileText, ReadsTheProgramsListsAsBeforeAndAnEditorsUtf8AsUtf8) {
    struct Case {
        const char* name;
        std::string bytes;
        Text expected;
    } cases[] = {
        // The program's form (UTF-16LE without a mark).
        {"own 正常, bytes 63 6B 38 5E", std::string("\x63\x6B\x38\x5E"), u"正常"},
        {"own 迅, bytes C5 8F", std::string("\xC5\x8F"), u"迅"},
        {"own 诡事, bytes E1 8B 8B 4E", std::string("\xE1\x8B\x8B\x4E"), u"诡事"},
        {"own 伊利, bytes with a line feed", std::string("\x0A\x4F\x29\x52"), u"伊利"},
        {"own several lines", Utf16(u"连衣裙\r\n手机 iphone 15\r\n"), u"连衣裙\r\n手机 iphone 15\r\n"},
        {"own 한국 (Hangul alone)", Utf16(u"한국"), u"한국"},
        {"own Japanese", Utf16(u"東京タワー"), u"東京タワー"},
        {"own symbols", Utf16(u"【正品】★※㎡①"), u"【正品】★※㎡①"},
        {"own emoji and a rare character", Utf16(u"😀𠀀"), u"😀𠀀"},
        {"own Thai, bytes of controls", Utf16(u"ไทย"), u"ไทย"},
        {"own odd last byte, dropped as before", Utf16(u"手机\r\n耳机") + "X", u"手机\r\n耳机"},
        {"an editor's UTF-16LE with FF FE, the mark dropped", "\xFF\xFE" + Utf16(u"手机\r\n耳机"), u"手机\r\n耳机"},
        {"FF FE alone", "\xFF\xFE", u""},
        {"FF FE and an odd last byte", "\xFF\xFE" + Utf16(u"手机") + "X", u"手机"},
        {"empty", "", u""},
        // An editor's UTF-8.
        {"UTF-8 with the mark, one line", kUtf8Mark + Utf8(u"正常"), u"正常"},
        {"UTF-8 with the mark, ASCII of even length", kUtf8Mark + "sony", u"sony"},
        {"UTF-8 with the mark, several lines", kUtf8Mark + Utf8(u"手机\r\n耳机\r\n"), u"手机\r\n耳机\r\n"},
        {"UTF-8 with the mark alone", kUtf8Mark, u""},
        {"UTF-8 正常, one line", Utf8(u"正常"), u"正常"},
        {"UTF-8 one character", Utf8(u"迅"), u"迅"},
        {"UTF-8 Chinese and a model", Utf8(u"小米14"), u"小米14"},
        {"UTF-8 one character and a letter", Utf8(u"迅a"), u"迅a"},
        {"UTF-8 several lines, CR LF", Utf8(u"手机\r\n耳机\r\niphone 15 pro"), u"手机\r\n耳机\r\niphone 15 pro"},
        {"UTF-8 several lines, LF, ending with one", Utf8(u"华为 mate60\n小米\n"), u"华为 mate60\n小米\n"},
        {"UTF-8 ASCII ending with a line break", "sony\n", u"sony\n"},
        {"UTF-8 ASCII words and a space", "max 16gb", u"max 16gb"},
        {"UTF-8 Korean", Utf8(u"설화수"), u"설화수"},
        {"UTF-8 accented Latin", Utf8(u"cafés"), u"cafés"},
        {"UTF-8 one odd byte", "X", u"X"},
        // Neither: read as the program always read it.
        {"GBK, no UTF-8", std::string("\xD6\xD0\xCE\xC4"), Text::FromBytes("\xD6\xD0\xCE\xC4", 4)},
        {"ASCII of even length on one line: the program's form wins", "sony", Text::FromBytes("sony", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ListFileText(ByteBlock(c.bytes)), c.expected);
    }
}

// Any UTF-8 list that ends with a line break, or holds a CR LF, or two Chinese
// characters side by side, can be told from the program's form: its UTF-16LE
// reading has an odd length, an Indic letter, or a private-use unit.
TEST(ListFileText, AnEditorsUtf8ListIsToldWhereverItsShapeAllows) {
    const std::vector<Text> lines = {u"手机", u"连衣裙 女", u"iphone", u"mate60 pro", u"迅", u"a", u"ab",
                                     u"小米14", u"正常", u"【正品】", u"café", u"한국", u"😀", u"价格 100-200"};
    for (const Text& a : lines)
        for (const Text& b : lines)
            for (const char16_t* brk : {u"\r\n", u"\n", u"\r"}) {
                const Text endsWithBreak = a + brk + b + brk;
                EXPECT_EQ(ListFileText(ByteBlock(Utf8(endsWithBreak))), endsWithBreak) << Utf8(endsWithBreak);
                const Text crlfInside = a + u"\r\n" + b;
                EXPECT_EQ(ListFileText(ByteBlock(Utf8(crlfInside))), crlfInside) << Utf8(crlfInside);
                const Text chinese = a + brk + u"手机" + b;
                EXPECT_EQ(ListFileText(ByteBlock(Utf8(chinese))), chinese) << Utf8(chinese);
            }
}

// What the program knows of a list's bytes decides where both readings can be
// lists: bytes it read as UTF-16LE keep that form; bytes changed since are read
// as of no record when their UTF-8 reading holds what no editor writes, else
// UTF-16LE when that
// reading is common Chinese characters (the program's form put there without
// its mark) and they are no ASCII word, else UTF-8 (an editor's). A mark
// decides whatever is known, and bytes with a zero byte or that are no UTF-8
// are read as ever.
TEST(ListFileText, AKnownListKeepsItsFormAndAChangedOneIsReadAsItsWriterWroteIt) {
    const ListHistory none{}, changed{ListHistory::Changed}, own{ListHistory::Unchanged, ListForm::Utf16},
        readAsUtf8{ListHistory::Unchanged, ListForm::Utf8};
    const std::string ownOneLine = "\x63\x6B\x38\x5E";  // 正常 in the program's form, "ck8^" as UTF-8
    struct Case {
        const char* name;
        std::string bytes;
        ListHistory history;
        Text expected;
        ListForm form;
        bool depends;
    } cases[] = {
        {"an editor's iphone over a known list", "iphone", changed, u"iphone", ListForm::Utf8, true},
        {"an editor's ipad pro over a known list", "ipad pro", changed, u"ipad pro", ListForm::Utf8, true},
        {"an editor's two lines over a known list", "iphone\nsky", changed, u"iphone\nsky", ListForm::Utf8, true},
        {"an editor's price over a known list", ",100", changed, u",100", ListForm::Utf8, true},
        {"iphone read as UTF-8 before, unchanged", "iphone", readAsUtf8, u"iphone", ListForm::Utf8, true},
        {"iphone of no history, read as ever", "iphone", none, Text::FromBytes("iphone", 6), ListForm::Utf16, true},
        {"the program's own line, unchanged", ownOneLine, own, u"正常", ListForm::Utf16, true},
        {"the program's own line of no history", ownOneLine, none, u"正常", ListForm::Utf16, true},
        {"the program's own line put there since", ownOneLine, changed, u"正常", ListForm::Utf16, true},
        {"the program's 手机 put there since", Utf16(u"手机"), changed, u"手机", ListForm::Utf16, true},
        {"the program's 男装 put there since", Utf16(u"男装"), changed, u"男装", ListForm::Utf16, true},
        {"the program's 常正 put there since", Utf16(u"常正"), changed, u"常正", ListForm::Utf16, true},
        {"an earlier reading as UTF-8 of common Chinese", ownOneLine, readAsUtf8, u"正常", ListForm::Utf16, true},
        // A UTF-8 reading with private use is no editor's: read as of no
        // record. One with a control is the program's where the UTF-16LE
        // reading can be its list.
        {"the program's rare 堃 (03 58) put there since", Utf16(u"堃"), changed, u"堃", ListForm::Utf16, true},
        {"the program's 堃 read as UTF-8 before", Utf16(u"堃"), readAsUtf8, u"堃", ListForm::Utf16, true},
        {"the program's 華為 (private use as UTF-8) put there since", Utf16(u"華為"), changed, u"華為",
         ListForm::Utf16, true},
        {"the program's 資生堂 put there since", Utf16(u"資生堂"), changed, u"資生堂", ListForm::Utf16, true},
        {"the program's 「椭」 put there since", Utf16(u"「椭」"), changed, u"「椭」", ListForm::Utf16, true},
        {"the program's 背包✐ put there since", Utf16(u"背包✐"), changed, u"背包✐", ListForm::Utf16, true},
        {"the program's 罗 (57 7F, a DEL beside common Chinese) put there since", Utf16(u"罗"), changed, u"罗",
         ListForm::Utf16, true},
        {"the program's 胂 (C2 80, a C1 control) put there since", Utf16(u"胂"), changed, u"胂", ListForm::Utf16,
         true},
        {"the program's 윕撮 (15 C7 AE 64, Korean beside Chinese) put there since", Utf16(u"윕撮"), changed,
         u"윕撮", ListForm::Utf16, true},
        // So is an editor's list that holds private use or a noncharacter:
        // read as saved wherever the no-record reading takes UTF-8 (an odd
        // length, a UTF-16LE reading that is no list), else as UTF-16LE.
        {"an editor's private use alone over a known list", Utf8(u"\uE000"), changed, u"\uE000", ListForm::Utf8,
         true},
        {"an editor's private use read as UTF-8 before", Utf8(u"\uE000"), readAsUtf8, u"\uE000", ListForm::Utf8,
         true},
        {"an editor's 手机 and private use over a known list", Utf8(u"手机\uE000"), changed, u"手机\uE000",
         ListForm::Utf8, true},
        {"an editor's private use and a line feed (\u80EE\u0A80 as UTF-16LE)", Utf8(u"\uE000\n"), changed,
         u"\uE000\n", ListForm::Utf8, true},
        {"an editor's plane-16 private use (\u8FF4\uBDBF)", Utf8(u"\U0010FFFD"), changed, u"\U0010FFFD",
         ListForm::Utf8, true},
        {"an editor's noncharacter U+FDD0 and x (\uB7EF\u7890)", Utf8(u"\uFDD0x"), changed, u"\uFDD0x",
         ListForm::Utf8, true},
        {"an editor's noncharacter U+FFFE", Utf8(u"\uFFFE"), changed, u"\uFFFE", ListForm::Utf8, true},
        {"an editor's noncharacter U+1FFFF (\u9FF0\uBFBF)", Utf8(u"\U0001FFFF"), changed, u"\U0001FFFF",
         ListForm::Utf8, true},
        {"an editor's ab, private use and c: a list as UTF-16LE", Utf8(u"ab\uE000c"), changed,
         Text::FromBytes("ab\xEE\x80\x80" "c", 6), ListForm::Utf16, true},
        // Else it is an editor's list that kept a stray control: as saved.
        {"an editor's a, SOH, b (odd) over a known list", "a\x01" "b", changed, u"a\x01" "b", ListForm::Utf8,
         true},
        {"an editor's 女, FF, 装自营 and CR LF over a known list", Utf8(u"女\x0C装自营\r\n"), changed,
         u"女\x0C装自营\r\n", ListForm::Utf8, true},
        {"an editor's lines with a VT over a known list (\u7669\u0B6F... as UTF-16LE)", "vivo\x0B\r\nsony",
         changed, u"vivo\x0B\r\nsony", ListForm::Utf8, true},
        {"an editor's 手机 and a Latin-1 €: U+0080 (C2 80)", Utf8(u"手机\u0080" u"100"), changed,
         u"手机\u0080" u"100", ListForm::Utf8, true},
        {"an editor's 手机 and a Latin-1 € read as UTF-8 before", Utf8(u"手机\u0080" u"100"), readAsUtf8,
         u"手机\u0080" u"100", ListForm::Utf8, true},
        {"an editor's 手机 and a Latin-1 € of no history: as ever", Utf8(u"手机\u0080" u"100"), none,
         u"手机\u0080" u"100", ListForm::Utf8, true},
        {"an editor's a VT at the start of iphone of no history: as ever", "\x0Biphone\r\n", none,
         Text::FromBytes("\x0Biphone\r\n", 9), ListForm::Utf16, true},
        // Beside a DEL or a C1 control, a rare character or Korean beside
        // Chinese in the UTF-16LE reading is an editor's list.
        {"an editor's air and DEL (楡署, a rare character)", "air\x7F", changed, u"air\x7F", ListForm::Utf8, true},
        {"an editor's 爱 and DEL (裧羱)", Utf8(u"爱\x7F"), changed, u"爱\x7F", ListForm::Utf8, true},
        {"an editor's ipad, LF, ai and DEL (灩摡愊罩)", "ipad\nai\x7F", changed, u"ipad\nai\x7F", ListForm::Utf8,
         true},
        {"an editor's nike, a Latin-1 dash and pro (楮敫술炖潲: Korean beside Chinese)", Utf8(u"nike \u0096pro"),
         changed, u"nike \u0096pro", ListForm::Utf8, true},
        // Beside a C0 control Korean syllables may stand beside Chinese, but
        // no other Hangul: a shop id's digits make jamo (11 is ㄱ).
        {"an editor's 11, VT, 456 (ㄱ㐋㘵: jamo beside Chinese)", "11\x0B" "456", changed, u"11\x0B" "456",
         ListForm::Utf8, true},
        // The cost: an editor's ASCII with a control whose UTF-16LE reading is
        // a list.
        {"an editor's VT and ssd: 猋摳", "\x0Bssd", changed, u"猋摳", ListForm::Utf16, true},
        {"an editor's HTZ and DEL: 呈罚, common Chinese", "HTZ\x7F", changed, u"呈罚", ListForm::Utf16, true},
        {"an editor's U+0080 and 1000: 胂〱〰", Utf8(u"\u0080" u"1000"), changed, u"胂〱〰", ListForm::Utf16, true},
        // The program's words of one alphabet whose letters' high byte is a
        // control, and its lists with zero-width characters (U+200B is 0B 20).
        {"the program's Arabic put there since", Utf16(u"هاتف"), changed, u"هاتف", ListForm::Utf16, true},
        {"the program's Thai put there since", Utf16(u"รองเท้า"), changed, u"รองเท้า", ListForm::Utf16, true},
        {"the program's Devanagari put there since", Utf16(u"कीमत"), changed, u"कीमत", ListForm::Utf16, true},
        {"the program's 平板 and a zero-width space put there since", Utf16(u"平板\u200B"), changed,
         u"平板\u200B", ListForm::Utf16, true},
        // Any other UTF-8 reading may be an editor's, whatever its script or
        // signs, also where the no-record reading takes UTF-16LE ("€100" is
        // 苢ㆬ〰, "האב" 铗郗釗, a zero-width space and "jgi" 胢檋楧).
        {"an editor's €100 over a known list", Utf8(u"€100"), changed, u"€100", ListForm::Utf8, true},
        {"an editor's האב over a known list", Utf8(u"האב"), changed, u"האב", ListForm::Utf8, true},
        {"an editor's zero-width space before a word over a known list", Utf8(u"\u200Bjgi"), changed, u"\u200Bjgi",
         ListForm::Utf8, true},
        {"an editor's ❤️ over a known list", Utf8(u"❤️"), changed, u"❤️", ListForm::Utf8, true},
        {"an editor's ❤️ read as UTF-8 before", Utf8(u"❤️"), readAsUtf8, u"❤️", ListForm::Utf8, true},
        {"an editor's ❤️ of no history", Utf8(u"❤️"), none, u"❤️", ListForm::Utf8, true},
        {"an editor's Thai over a known list", Utf8(u"รองเท้า"), changed, u"รองเท้า", ListForm::Utf8, true},
        // The cost: a rarer character whose bytes are also an editor's list,
        // or an editor's text that is common Chinese.
        {"the program's rare 㝴 put there since: t7", Utf16(u"㝴"), changed, u"t7", ListForm::Utf8, true},
        {"the program's traditional 軍 put there since: a combining mark", Utf16(u"軍"), changed, u"\u034E",
         ListForm::Utf8, true},
        {"an editor's ck8^ over a known list", "ck8^", changed, u"正常", ListForm::Utf16, true},
        {"an editor's ac (捡) over a known list", "ac", changed, u"捡", ListForm::Utf16, true},
        {"an editor's ok (歯, not common) over a known list", "ok", changed, u"ok", ListForm::Utf8, true},
        // Words of four or more letters, digits and spaces are an editor's.
        {"an editor's nike (楮敫, common Chinese too) over a known list", "nike", changed, u"nike", ListForm::Utf8,
         true},
        {"an editor's Nike2024 over a known list", "Nike2024", changed, u"Nike2024", ListForm::Utf8, true},
        {"an editor's ASUS (十单) over a known list", "ASUS", changed, u"ASUS", ListForm::Utf8, true},
        {"an editor's 1s2k (猱欲) over a known list", "1s2k", changed, u"1s2k", ListForm::Utf8, true},
        {"an editor's nike air (楮敫愠物) over a known list", "nike air", changed, u"nike air", ListForm::Utf8, true},
        {"the program's 楮敫 put there since", Utf16(u"楮敫"), changed, u"nike", ListForm::Utf8, true},
        {"the program's rare 罁 (41 7F, a DEL) put there since", Utf16(u"罁"), changed, u"A\x7F", ListForm::Utf8,
         true},
        {"the program's rare 藂 (C2 85, a C1 control) put there since", Utf16(u"藂"), changed, u"\u0085",
         ListForm::Utf8, true},
        {"an editor's Chinese over a known list", Utf8(u"正常"), changed, u"正常", ListForm::Utf8, true},
        {"an odd length over a known list", "abc", changed, u"abc", ListForm::Utf8, true},
        {"a zero byte, changed: read as ever", std::string("a\0", 2), changed, u"a", ListForm::Utf16, false},
        {"no UTF-8, changed: read as ever", "\xD6\xD0\xCE\xC4", changed, Text::FromBytes("\xD6\xD0\xCE\xC4", 4),
         ListForm::Utf16, false},
        {"a forged UTF-8 form over no UTF-8", "\xD6\xD0\xCE\xC4", readAsUtf8, Text::FromBytes("\xD6\xD0\xCE\xC4", 4),
         ListForm::Utf16, false},
        {"FF FE whatever is known", "\xFF\xFE" "ab", readAsUtf8, Text::FromBytes("ab", 2), ListForm::Utf16, false},
        {"EF BB BF whatever is known", kUtf8Mark + ownOneLine, own, u"ck8^", ListForm::Utf8, false},
        {"empty, changed", "", changed, u"", ListForm::Utf8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListForm form = c.form == ListForm::Utf8 ? ListForm::Utf16 : ListForm::Utf8;
        EXPECT_EQ(ListFileText(ByteBlock(c.bytes), c.history, &form), c.expected);
        EXPECT_EQ(form, c.form);
        EXPECT_EQ(ListReadingDependsOnHistory(ByteBlock(c.bytes)), c.depends);
    }
}

// The table of lists saved without a mark (docs/DESIGN.md, list encodings),
// row by row with its examples: the form each is read in over a list the
// program knows and with no record. Where that is not the form it was saved
// in, the list is misread, as the table says.
TEST(ListFileText, TheTableOfListsSavedWithoutAMarkHolds) {
    constexpr ListForm U8 = ListForm::Utf8, U16 = ListForm::Utf16;
    struct Case {
        const char* row;
        std::string bytes;
        ListForm overKnown;
        ListForm noRecord;
    } cases[] = {
        {"UTF-16LE with ASCII, a space or a line break", Utf16(u"手机 iphone"), U16, U16},
        {"UTF-16LE with ASCII, a space or a line break", Utf16(u"手机\r\n耳机"), U16, U16},
        {"UTF-16LE, common Chinese", Utf16(u"手机"), U16, U16},
        {"UTF-16LE, common Chinese", Utf16(u"正常"), U16, U16},
        {"UTF-16LE, common Chinese whose bytes are an ASCII word: EQ5uhV", Utf16(u"充电器"), U8, U16},
        {"UTF-16LE, a control or private use as UTF-8", Utf16(u"堃"), U16, U16},
        {"UTF-16LE, a control or private use as UTF-8", Utf16(u"華為"), U16, U16},
        {"UTF-16LE, a control or private use as UTF-8", Utf16(u"資生堂"), U16, U16},
        {"UTF-16LE, a control or private use as UTF-8", Utf16(u"「椭」"), U16, U16},
        {"UTF-16LE, a control or private use as UTF-8: W\\x7F", Utf16(u"罗"), U16, U16},
        {"UTF-16LE, Korean beside Chinese, a C0 control as UTF-8: \\x15Ǯd", Utf16(u"윕撮"), U16, U16},
        {"UTF-16LE, a word of one alphabet with controls as UTF-8", Utf16(u"هاتف"), U16, U16},
        {"UTF-16LE, a word of one alphabet with controls as UTF-8", Utf16(u"รองเท้า"), U16, U16},
        {"UTF-16LE, rarer characters: _jhV", Utf16(u"機器"), U8, U16},
        {"UTF-16LE, rarer characters: t7", Utf16(u"㝴"), U8, U16},
        {"UTF-16LE, rarer characters: ï", Utf16(u"꿃"), U8, U16},
        {"UTF-16LE, rarer characters: ۺ", Utf16(u"뫛"), U8, U16},
        {"UTF-16LE, rarer characters: H0Y0", Utf16(u"えす"), U8, U16},
        {"UTF-16LE, rarer characters: &&", Utf16(u"☦"), U8, U16},
        {"UTF-16LE, rarer characters beside a DEL or C1 as UTF-8: A\\x7F", Utf16(u"罁"), U8, U16},
        {"UTF-16LE, rarer characters beside a DEL or C1 as UTF-8: \\x85", Utf16(u"藂"), U8, U16},
        {"UTF-16LE, outside the table: y-", Utf16(u"⵹"), U8, U8},
        {"UTF-16LE, outside the table: +\\t<\\tK\\t(\\t", Utf16(u"फ़ोन"), U8, U8},
        {"UTF-16LE, Korean beside Chinese: s^\\x7Fgܯ", Utf16(u"平板꿜"), U8, U8},
        {"UTF-16LE, outside the table, a zero-width joiner beside a DEL", Utf16(u"平板\u200D"), U16, U8},
        {"UTF-8 that ends with a line break", "iphone\n", U8, U8},
        {"UTF-8 with a CR LF", "ipad\r\nsony", U8, U8},
        {"UTF-8 with two Chinese characters side by side", Utf8(u"女装自营"), U8, U8},
        {"UTF-8, ASCII on one line", "iphone", U8, U16},
        {"UTF-8, ASCII on one line", "nike air", U8, U16},
        {"UTF-8, ASCII on one line", "ASUS", U8, U16},
        {"UTF-8, ASCII on one line", ",719", U8, U16},
        {"UTF-8, ASCII on one line", "ok", U8, U16},
        {"UTF-8, ASCII on one line, common Chinese as UTF-16LE: 捡", "ac", U16, U16},
        {"UTF-8, ASCII on one line, common Chinese as UTF-16LE: 慵", "ua", U16, U16},
        {"UTF-8, ASCII on one line, common Chinese as UTF-16LE: 正常", "ck8^", U16, U16},
        {"UTF-8, ASCII on one line, common Chinese as UTF-16LE: 愉物", "\tair", U16, U16},
        {"UTF-8, ASCII lines joined by LF alone: 慬灭㜴...", "lamp47 Jbl\nbag17 CABLE", U8, U16},
        {"UTF-8, ASCII lines joined by LF alone: 灩潨敮猊祫", "iphone\nsky", U8, U16},
        {"UTF-8, ASCII lines joined by LF alone, common Chinese as UTF-16LE: 捡栊慵", "ac\nhua", U16, U16},
        {"UTF-8, Chinese and ASCII common Chinese as UTF-16LE: 迥疫扳", Utf8(u"叫usb"), U16, U16},
        {"UTF-8, emoji alone", Utf8(u"😀"), U8, U16},
        {"UTF-8, another script or signs", Utf8(u"€100"), U8, U16},
        {"UTF-8, another script or signs", Utf8(u"האב"), U8, U16},
        {"UTF-8, another script or signs", Utf8(u"\u200Bjgi"), U8, U16},
        {"UTF-8, another script or signs", Utf8(u"❤️"), U8, U8},
        {"UTF-8, another script, common Chinese as UTF-16LE: 铗鳗", Utf8(u"הל"), U16, U16},
        {"UTF-8 with a control, no list as UTF-16LE", Utf8(u"女\x0C装自营\r\n"), U8, U16},
        {"UTF-8 with a control, no list as UTF-16LE", "vivo\x0B\r\nsony", U8, U16},
        {"UTF-8 with a control, no list as UTF-16LE", "a\x01" "b", U8, U16},
        // A word of one alphabet is one block below U+2000: a block above it
        // (ⴋ) or two below it (ॡୢ) is an editor's.
        {"UTF-8 with a control, no list as UTF-16LE: ⴋ", "\x0B-", U8, U16},
        {"UTF-8 with a control, no list as UTF-16LE: ॡୢ", "a\tb\x0B", U8, U16},
        {"UTF-8 with a C0 control, jamo beside Chinese as UTF-16LE: ㄱ㐋㘵", "11\x0B" "456", U8, U16},
        {"UTF-8 with DEL or C1 alone, no list as UTF-16LE", Utf8(u"手机\u0080" u"10"), U8, U8},
        {"UTF-8 with DEL or C1, a rare character as UTF-16LE: 楡署", "air\x7F", U8, U16},
        {"UTF-8 with DEL or C1, a rare character as UTF-16LE: 裧羱", Utf8(u"爱\x7F"), U8, U16},
        {"UTF-8 with DEL or C1, Korean beside Chinese as UTF-16LE: 楮敫술炖潲", Utf8(u"nike \u0096pro"), U8, U8},
        {"UTF-8 with a control, a list as UTF-16LE: 猋摳", "\x0Bssd", U16, U16},
        {"UTF-8 with a control, a list as UTF-16LE: 呈罚", "HTZ\x7F", U16, U16},
        {"UTF-8 with a control, a list as UTF-16LE: 胂〱〰", Utf8(u"\u0080" u"1000"), U16, U16},
    };
    const ListHistory known{ListHistory::Changed}, none{};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + ": " + c.bytes);
        for (const auto& [history, form] : {std::pair{known, c.overKnown}, std::pair{none, c.noRecord}}) {
            const Text expected =
                form == U8 ? Text::FromUtf8(c.bytes) : Text::FromBytes(c.bytes.data(), static_cast<int>(c.bytes.size()));
            ListForm read = form == U8 ? U16 : U8;
            EXPECT_EQ(ListFileText(ByteBlock(c.bytes), history, &read), expected);
            EXPECT_EQ(read, form) << (history.kind == ListHistory::None ? "with no record" : "over a known list");
        }
    }
}

TEST(ListFileText, PlausibleListTextRefusesWhatUtf8ReadAsUtf16Makes) {
    struct Case {
        const char* name;
        std::u16string units;
        bool expected;
    } cases[] = {
        {"Chinese, ASCII and line breaks", u"手机 iphone\r\n耳机\t2", true},
        {"Chinese with kana and bopomofo", u"東京タワーㄅ", true},
        {"Hangul with symbols", u"한국★", true},
        {"emoji pair", u"😀", true},
        {"a control", u"手\x01机", false},
        {"private use", u"手\uE68B", false},
        {"Yi syllable", u"\uA3E5", false},
        {"Hangul beside Chinese", u"\uADE6机", false},
        {"Gurmukhi (a line feed beside a letter)", u"\u0A63", false},
        {"a format character", u"a\u2061", false},
        {"a lone high surrogate", u"\xD83D", false},
        {"a lone low surrogate", u"a\xDE00", false},
        {"a pair outside emoji and Chinese", u"\xD800\xDC00", false},
        {"a noncharacter", u"\xFFFF", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsPlausibleListText(c.units), c.expected) << c.name;
}

// Private use and noncharacters, never anything of a script or a sign: the
// UTF-8 readings no editor's list has. Controls but tab, CR and LF apart: an
// editor's list may keep a stray one.
TEST(ListFileText, WhatNoEditorWritesIsPrivateUseAndNoncharactersAndControlsApart) {
    struct Case {
        const char* name;
        std::u16string units;
        bool noEditors;
        bool control;
    } cases[] = {
        {"tab, CR and LF", u"手机\t1\r\n耳机\n", false, false},
        {"currency signs", u"€100 ₩5000 ₹499", false, false},
        {"Arabic, Hebrew, Armenian", u"هاتف האב հեռախոս", false, false},
        {"Thai and Devanagari with their marks", u"รองเท้า मोबाइल", false, false},
        {"zero-width characters and a variation selector", u"\u200Bjgi\u200C\u200D\u2060❤️", false, false},
        {"a combining mark alone", u"\u034E", false, false},
        {"emoji and plane 2", u"😀𠀀", false, false},
        {"the replacement character", u"\uFFFD", false, false},
        {"U+00A0, after C1", u"\u00A0", false, false},
        {"plane 16, private use", u"\U0010FFFD", true, false},
        {"a C0 control", u"\x03X", false, true},
        {"a vertical tab", u"\x0Bssd", false, true},
        {"DEL", u"A\x7F", false, true},
        {"the first C1 control", u"\x80" u"1000", false, true},
        {"the last C1 control", u"\x9F", false, true},
        {"private use", u"\uE000", true, false},
        {"the last of private use", u"\uF8FF", true, false},
        {"plane 15, private use", u"\U000F0000", true, false},
        {"a noncharacter of the Arabic forms", u"\uFDD0", true, false},
        {"U+FFFE", u"\uFFFE", true, false},
        {"U+1FFFF", u"\U0001FFFF", true, false},
        {"U+2FFFE", u"\U0002FFFE", true, false},
        {"U+1FFFD, no noncharacter", u"\U0001FFFD", false, false},
        {"private use and a control", u"\uE000\x01", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HoldsWhatNoEditorWrites(c.units), c.noEditors) << c.name;
        EXPECT_EQ(HoldsControl(c.units), c.control) << c.name;
    }
}

// What the program writes reads back as written whatever is known of it, or
// believed: bytes that could also be UTF-8, or that begin like a mark, carry
// the mark; the others need none.
TEST(ListFileText, TheProgramsBytesSayTheirFormThemselves) {
    struct Case {
        Text list;
        bool marked;
    } cases[] = {
        {u"正常", true},
        {u"男装", true},
        {u"伊利", true},  // a line feed byte: still UTF-8
        {u"堃", true},
        {u"믯亿", true},                 // EF BB BF 4E: UTF-8's mark and "N"
        {u"믯\u00BF手机\r\n", true},     // EF BB BF 00 ...: the mark, then no UTF-8
        {u"\uFEFF正常", true},           // FF FE 63 6B 38 5E: the mark, then UTF-8
        {u"\uFEFF手机\r\n耳机", true},  // FF FE ... with zero bytes
        {u"\uFEFF", true},
        {u"手机\r\n耳机", false},
        {u"iphone", false},
        {u"ipad pro", false},
        {u",100", false},
        {u"锟", false},  // no UTF-8
        {u"", false},
    };
    const ListHistory histories[] = {{}, {ListHistory::Changed}, {ListHistory::Unchanged, ListForm::Utf16},
                                     {ListHistory::Unchanged, ListForm::Utf8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.list));
        const ByteBlock bytes = ListFileBytes(c.list);
        EXPECT_EQ(std::string(bytes.View()), (c.marked ? "\xFF\xFE" : "") + Utf16(c.list));
        EXPECT_FALSE(ListReadingDependsOnHistory(bytes));
        for (const ListHistory& h : histories) EXPECT_EQ(ListFileText(bytes, h), c.list);
    }
}

// GB2312's hanzi are GBK's lead bytes B0-F7 with trail bytes A1-FE: every
// bound, and GBK's characters just outside them.
TEST(ListFileText, CommonChineseIsGb2312sHanziAlone) {
    struct Case {
        const char16_t* units;
        bool expected;
    } cases[] = {
        {u"正常", true},   {u"手机男装", true},
        {u"啊", true},     // B0 A1: the first row's first
        {u"薄", true},     // B1 A1: the first column
        {u"剥", true},     // B0 FE: the last column
        {u"鳌", true},     // F7 A1: the last row
        {u"齄", true},     // F7 FE: the last
        {u"盃", false},    // B0 A0: GBK's trail before the first column
        {u"癅", false},    // B0 40
        {u"癄", false},    // AF A0: the row before
        {u"鳡", false},    // F7 A0
        {u"鳣", false},    // F8 40: the row after
        {u"灩潨敮", false},  // "iphone" read as UTF-16LE
        {u"堃", false},    // GBK beyond GB2312
        {u"專", false},    // traditional
        {u"手机，", false},  // punctuation
        {u"手机a", false}, {u"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsCommonChineseText(c.units), c.expected) << Text(c.units).ToUtf8();
}
