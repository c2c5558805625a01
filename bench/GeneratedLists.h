#pragma once
// Generated lists as users keep them in list files: keyword, price and shop
// lists, Chinese (common, traditional, rare), Japanese, Korean, ASCII, emoji,
// bracketed and mixed; Arabic, Hebrew, Armenian, Thai and Devanagari, prices
// with currency signs and words with zero-width characters, as an editor
// writes them, Korean beside Chinese, and ASCII, shop ids and Chinese lists
// with a stray control character of each kind (C0, DEL, C1) an editor kept;
// one line and several, with and without a closing line break; the same lists
// at every run (a fixed seed).
#include "platform/core/Text.h"
#include "platform/os/Charsets.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace bench_lists {

// One character, as one unit or a surrogate pair.
inline Text CodePoint(char32_t c) {
    if (c < 0x10000) return Text(std::u16string(1, static_cast<char16_t>(c)));
    c -= 0x10000;
    return Text(std::u16string{static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))});
}

// The characters of a two-byte charset's lead and trail ranges that are CJK
// ideographs.
inline std::vector<Text> Ideographs(const char16_t* charset, int leadFirst, int leadLast, int trailFirst,
                                    int trailLast) {
    std::vector<Text> out;
    for (int lead = leadFirst; lead <= leadLast; ++lead)
        for (int trail = trailFirst; trail <= trailLast; ++trail) {
            const unsigned char b[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
            Text t;
            if (DecodeCharset(charset, b, 2, t) && t.Length() == 1 && t[0] >= 0x4E00 && t[0] <= 0x9FFF)
                out.push_back(t);
        }
    return out;
}

// The kinds of stray control an editor's list may hold.
enum class ControlKind : uint8_t { C0, Del, C1 };

struct Pools {
    std::vector<Text> level1 = Ideographs(u"GBK", 0xB0, 0xD7, 0xA1, 0xFE);  // the 3,755 most common
    std::vector<Text> level2 = Ideographs(u"GBK", 0xD8, 0xF7, 0xA1, 0xFE);
    std::vector<Text> rare = Ideographs(u"GBK", 0x81, 0xA0, 0x40, 0xFE);  // GBK beyond GB2312 (traditional among them)
    std::vector<Text> words = {u"手机", u"男装", u"女装", u"连衣裙", u"耳机", u"笔记本电脑", u"洗发水", u"运动鞋",
                               u"保温杯", u"充电宝", u"数据线", u"牛仔裤", u"羽绒服", u"面膜", u"口红", u"奶粉",
                               u"纸尿裤", u"茶叶", u"白酒", u"大米", u"食用油", u"电视", u"冰箱", u"洗衣机",
                               u"空调", u"平板", u"键盘", u"鼠标", u"显示器", u"路由器", u"手表", u"背包",
                               u"拖鞋", u"床上用品", u"四件套", u"毛巾", u"牙膏", u"洗面奶", u"防晒霜", u"正常",
                               u"华为", u"小米", u"苹果", u"联想", u"海尔", u"美的", u"格力", u"伊利",
                               u"蒙牛", u"茅台", u"五粮液", u"李宁", u"安踏", u"波司登", u"三只松鼠", u"良品铺子"};
    std::vector<Text> traditional = {u"華為", u"蘋果", u"聯想", u"專賣店", u"旗艦店", u"運動鞋", u"電視"};
    std::vector<Text> big5 = Ideographs(u"BIG5", 0xA4, 0xC6, 0x40, 0xFE);  // Big5's common traditional characters
    std::vector<Text> kana = [] {
        std::vector<Text> v;
        for (char16_t c = 0x3041; c <= 0x3096; ++c) v.push_back(Text(std::u16string(1, c)));  // hiragana
        for (char16_t c = 0x30A1; c <= 0x30FC; ++c) v.push_back(Text(std::u16string(1, c)));  // katakana, ー
        return v;
    }();
    std::vector<Text> japanese = {u"東京", u"ユニクロ", u"無印良品", u"資生堂", u"ポケモン", u"ソニー", u"おもちゃ",
                                  u"抹茶", u"ラーメン", u"化粧水", u"日焼け止め", u"キティ"};
    std::vector<Text> brackets = {u"【】", u"[]", u"（）", u"()", u"《》", u"「」", u"『』", u"〔〕", u"〖〗", u"<>"};
    std::vector<Text> bracketed = {u"正品", u"包邮", u"现货", u"新款", u"官方", u"自营", u"特价", u"京东", u"2024新款"};
    std::vector<Text> asciiWords = {u"ua", u"ac", u"ok", u"tv", u"pc", u"hp", u"lv", u"ck", u"dw", u"mk",
                                    u"ASUS", u"ThinkPad", u"ROG", u"RTX", u"LG", u"HUAWEI", u"Apple", u"Dell", u"SK-II",
                                    u"nike air", u"new balance", u"air jordan", u"ipad air", u"galaxy tab",
                                    u"under armour", u"North Face", u"Nike Air Max", u"1s2k", u"4k tv"};
    std::vector<Text> latin = {u"iphone", u"ipad pro", u"sony", u"mate60", u"xiaomi 14", u"nike", u"adidas",
                               u"thinkpad", u"switch", u"ps5", u"airpods", u"galaxy s24", u"dyson", u"lego",
                               u"oppo", u"vivo", u"redmi", u"k70", u"macbook air", u"rtx4090"};
    std::vector<Text> shopEnds = {u"官方旗舰店", u"京东自营旗舰店", u"专营店", u"专卖店", u"旗舰店", u"自营"};
    // Words of scripts an editor writes beyond the program's own lists.
    std::vector<Text> arabic = {u"هاتف", u"حذاء", u"ساعة", u"حقيبة", u"ملابس", u"سماعات", u"عطر", u"سامسونج"};
    std::vector<Text> hebrew = {u"טלפון", u"נעליים", u"שעון", u"תיק", u"בגדים", u"אוזניות", u"האב", u"מחשב"};
    std::vector<Text> armenian = {u"հեռախոս", u"կոշիկ", u"ժամացույց", u"պայուսակ", u"Սամսունգ", u"գին"};
    std::vector<Text> thai = {u"โทรศัพท์", u"รองเท้า", u"กระเป๋า", u"นาฬิกา", u"เสื้อ", u"หูฟัง", u"ราคา"};
    std::vector<Text> devanagari = {u"फ़ोन", u"जूते", u"घड़ी", u"बैग", u"कपड़े", u"मोबाइल", u"कीमत", u"सैमसंग"};
    std::vector<Text> currencies = {u"€", u"₩", u"₹", u"₽", u"₺", u"£", u"¥", u"$"};
    std::vector<Text> zeroWidth = {u"\u200B", u"\u200C", u"\u200D", u"\u2060"};
};

class Generator {
public:
    explicit Generator(const Pools& p) : p_(p), rng_(20261214) {}
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    const Text& Pick(const std::vector<Text>& v) { return v[Below(static_cast<int>(v.size()))]; }
    Text ChineseCharacters(int n) {
        Text t;
        for (int i = 0; i < n; ++i) {
            const int r = Below(100);
            t += r < 90 ? Pick(p_.level1) : r < 98 ? Pick(p_.level2) : Pick(p_.rare);
        }
        return t;
    }
    Text ChineseKeyword() {
        switch (Below(4)) {
            case 0: return ChineseCharacters(1 + Below(8));
            case 1: return Pick(p_.words) + (Below(2) ? Pick(p_.words) : Text());
            case 2: return Pick(p_.traditional) + (Below(2) ? Pick(p_.words) : Text());
            default: return Pick(p_.words) + u" " + Pick(p_.words);
        }
    }
    Text AsciiKeyword() {
        switch (Below(6)) {
            case 0: case 1: return Pick(p_.latin);
            case 2: return Pick(p_.asciiWords);
            case 3: return Pick(p_.latin) + u" " + Pick(p_.latin);  // two words
            default: break;
        }
        Text t;
        const int n = 1 + Below(10);
        const bool upper = Below(3) == 0;
        for (int i = 0; i < n; ++i)
            t += static_cast<char16_t>(Below(4) ? (upper ? u'A' : u'a') + Below(26) : u'0' + Below(10));
        return t;
    }
    // Traditional characters: a word, or a few of Big5's common ones.
    Text TraditionalKeyword() {
        if (Below(3) == 0) return Pick(p_.traditional);
        Text t;
        const int n = 1 + Below(6);
        for (int i = 0; i < n; ++i) t += Pick(p_.big5);
        return t;
    }
    // Rare characters: GBK beyond GB2312, extension A, and beyond the first
    // plane (extension B), now and then beside a common word.
    Text RareKeyword() {
        Text t;
        const int n = 1 + Below(4);
        for (int i = 0; i < n; ++i) {
            switch (Below(3)) {
                case 0: t += Pick(p_.rare); break;
                case 1: t += CodePoint(0x3400 + Below(0x4DB6 - 0x3400)); break;
                default: t += CodePoint(0x20000 + Below(0x2A6D7 - 0x20000)); break;
            }
        }
        return Below(4) ? t : Pick(p_.words) + t;
    }
    // Japanese: kana alone, a word, or kana beside Chinese characters.
    Text KanaKeyword() {
        Text t;
        const int n = 1 + Below(6);
        for (int i = 0; i < n; ++i) t += Pick(p_.kana);
        switch (Below(3)) {
            case 0: return t;
            case 1: return Pick(p_.japanese);
            default: return ChineseCharacters(1 + Below(2)) + t;
        }
    }
    // Emoji alone, beside a word, or a symbol of the first plane.
    Text EmojiKeyword() {
        static constexpr char32_t kRanges[][2] = {{0x1F300, 0x1F5FF}, {0x1F600, 0x1F64F}, {0x1F680, 0x1F6FF},
                                                   {0x1F900, 0x1F9FF}, {0x2600, 0x26FF}, {0x2700, 0x27BF}};
        Text e;
        const int n = 1 + Below(3);
        for (int i = 0; i < n; ++i) {
            const auto& r = kRanges[Below(6)];
            e += CodePoint(r[0] + Below(static_cast<int>(r[1] - r[0] + 1)));
        }
        switch (Below(3)) {
            case 0: return e;
            case 1: return Pick(p_.words) + e;
            default: return e + Pick(p_.words);
        }
    }
    // A word in brackets, alone or before or after another.
    Text BracketedKeyword() {
        const Text& b = Pick(p_.brackets);
        const Text inner = Below(3) ? Pick(p_.bracketed) : ChineseCharacters(1 + Below(3));
        const Text tag = Text(std::u16string(1, b[0])) + inner + Text(std::u16string(1, b[1]));
        switch (Below(3)) {
            case 0: return tag;
            case 1: return tag + Pick(p_.words);
            default: return Pick(p_.words) + tag;
        }
    }
    Text MixedKeyword() {
        switch (Below(3)) {
            case 0: return Pick(p_.latin) + Pick(p_.words);
            case 1: return Pick(p_.words) + Pick(p_.latin);
            default: return Pick(p_.words) + u" " + Pick(p_.latin) + Text::FromInt(Below(20));
        }
    }
    Text HangulSyllables() {
        Text t;
        const int n = 1 + Below(4);
        for (int i = 0; i < n; ++i) t += static_cast<char16_t>(0xAC00 + Below(0xD7A4 - 0xAC00));
        return t;
    }
    // Korean, now and then beside a Chinese word (a shop's bilingual name).
    Text HangulKeyword() {
        const Text t = HangulSyllables();
        return Below(4) ? t : Pick(p_.words) + t;
    }
    // Korean beside Chinese characters, before or after them.
    Text HangulBesideChinese() {
        const Text t = HangulSyllables();
        const Text c = Below(2) ? Pick(p_.words) : ChineseCharacters(1 + Below(3));
        return Below(2) ? c + t : t + c;
    }
    // A word of an alphabet: letters first to last, each maybe followed by
    // one of the marks (vowel signs, tones), a few to a word.
    Text AlphabetWord(char16_t first, char16_t last, char16_t markFirst = 0, char16_t markLast = 0) {
        Text t;
        const int n = 2 + Below(6);
        for (int i = 0; i < n; ++i) {
            t += static_cast<char16_t>(first + Below(last - first + 1));
            if (markFirst && Below(3) == 0) t += static_cast<char16_t>(markFirst + Below(markLast - markFirst + 1));
        }
        return t;
    }
    // A keyword in another script: a word or made-up words, alone, two of
    // them, or beside a model or a number.
    Text ScriptKeyword(const std::vector<Text>& words, const std::function<Text()>& word) {
        const Text w = Below(2) ? Pick(words) : word();
        switch (Below(4)) {
            case 0: return w + u" " + (Below(2) ? Pick(words) : word());
            case 1: return w + u" " + Pick(p_.latin);
            case 2: return w + u" " + Text::FromInt(Below(2000));
            default: return w;
        }
    }
    Text ArabicKeyword() {
        return ScriptKeyword(p_.arabic, [&] { return AlphabetWord(0x0627, 0x064A, 0x064B, 0x0650); });
    }
    Text HebrewKeyword() { return ScriptKeyword(p_.hebrew, [&] { return AlphabetWord(0x05D0, 0x05EA); }); }
    Text ArmenianKeyword() { return ScriptKeyword(p_.armenian, [&] { return AlphabetWord(0x0561, 0x0586); }); }
    Text ThaiKeyword() { return ScriptKeyword(p_.thai, [&] { return AlphabetWord(0x0E01, 0x0E2E, 0x0E48, 0x0E4B); }); }
    Text DevanagariKeyword() {
        return ScriptKeyword(p_.devanagari, [&] { return AlphabetWord(0x0915, 0x0939, 0x093E, 0x094C); });
    }
    // A price or a range with a currency sign before or after the number.
    Text PriceWithSign() {
        const Text& sign = Pick(p_.currencies);
        const bool after = Below(4) == 0;
        const auto amount = [&](int below) {
            const Text n = Text::FromInt(Below(below));
            return after ? n + sign : sign + n;
        };
        switch (Below(3)) {
            case 0: return amount(100000);
            case 1: return amount(500) + u"-" + amount(5000);
            default: return Pick(p_.words) + u" " + amount(10000);
        }
    }
    // A Chinese or ASCII keyword with a zero-width character before, inside
    // or after it, as text copied from a page brings them.
    Text ZeroWidthKeyword() {
        const Text word = Below(2) ? Pick(p_.words) : Pick(p_.latin);
        const Text& zw = Pick(p_.zeroWidth);
        switch (Below(3)) {
            case 0: return zw + word;
            case 1: return word + zw;
            default: return word.Left(1) + zw + word.Mid(1);
        }
    }
    // A list as an editor may keep it with a stray control character in it,
    // anywhere but inside a CR LF, of one kind: C0 (VT, FF, another), DEL, or
    // C1 (Windows-1252's "€", quotes or dash converted as Latin-1).
    Text WithStrayControl(Text list, ControlKind kind) {
        static constexpr char16_t kC0[] = {0x0B, 0x0C, 0x01, 0x08, 0x1B, 0x1F};
        static constexpr char16_t kC1[] = {0x80, 0x85, 0x91, 0x92, 0x93, 0x94, 0x96};
        const char16_t control = kind == ControlKind::C0    ? kC0[Below(static_cast<int>(std::size(kC0)))]
                                 : kind == ControlKind::Del ? char16_t{0x7F}
                                                            : kC1[Below(static_cast<int>(std::size(kC1)))];
        // Mostly one; now and then the same one again (a "€" in each price).
        const int count = Below(4) ? 1 : 2 + Below(2);
        for (int i = 0; i < count; ++i) {
            int at = Below(list.Length() + 1);
            if (at > 0 && at < list.Length() && list[at - 1] == u'\r' && list[at] == u'\n') ++at;
            list = list.Left(at) + Text(1, control) + list.Mid(at);
        }
        return list;
    }
    // A shop's number, as the shop filter may list them: JD's ten digits
    // beginning 1000, or an older shorter one.
    Text ShopId() {
        Text t = Below(2) ? Text(u"1000") : Text::FromInt(1 + Below(9));
        const int n = t.Length() == 4 ? 6 : 4 + Below(4);
        for (int i = 0; i < n; ++i) t += static_cast<char16_t>(u'0' + Below(10));
        return t;
    }
    Text Price() {
        const Text low = Text::FromInt(Below(500)), high = Text::FromInt(500 + Below(5000));
        switch (Below(3)) {
            case 0: return low + u"-" + high;
            case 1: return u"," + high;
            default: return low + u"," + high;
        }
    }
    Text Shop() {
        switch (Below(3)) {
            case 0: return Pick(p_.words) + Pick(p_.shopEnds);
            case 1: return Pick(p_.latin) + Pick(p_.shopEnds);
            default: return ChineseCharacters(2 + Below(3)) + Pick(p_.shopEnds);
        }
    }
    // A list of lines made by line, one or several, with or without a closing
    // line break (LF or CR LF, as editors write).
    Text List(const std::function<Text()>& line) {
        const int lines = Below(2) ? 1 : 2 + Below(4);
        const Text brk = Below(2) ? Text(u"\n") : Text(u"\r\n");
        Text t;
        for (int i = 0; i < lines; ++i) {
            if (i) t += brk;
            t += line();
        }
        if (Below(2)) t += brk;
        return t;
    }

private:
    const Pools& p_;
    std::mt19937 rng_;
};

inline const Pools& ThePools() {
    static const Pools pools;
    return pools;
}

struct ListSet {
    const char* name;
    std::vector<Text> lists;
};

inline std::vector<ListSet> MakeSets() {
    Generator g(ThePools());
    struct Kind {
        const char* name;
        std::function<Text()> line;
    } kinds[] = {
        {"Chinese keywords", [&] { return g.ChineseKeyword(); }},
        {"one Chinese character", [&] { return g.ChineseCharacters(1); }},
        {"traditional keywords", [&] { return g.TraditionalKeyword(); }},
        {"rare characters", [&] { return g.RareKeyword(); }},
        {"Japanese keywords", [&] { return g.KanaKeyword(); }},
        {"emoji", [&] { return g.EmojiKeyword(); }},
        {"bracketed keywords", [&] { return g.BracketedKeyword(); }},
        {"ASCII keywords", [&] { return g.AsciiKeyword(); }},
        {"Korean keywords", [&] { return g.HangulKeyword(); }},
        {"mixed keywords", [&] { return g.MixedKeyword(); }},
        {"prices", [&] { return g.Price(); }},
        {"shops", [&] { return g.Shop(); }},
        // What editors write beyond the program's table of list characters.
        {"Arabic", [&] { return g.ArabicKeyword(); }},
        {"Hebrew", [&] { return g.HebrewKeyword(); }},
        {"Armenian", [&] { return g.ArmenianKeyword(); }},
        {"Thai", [&] { return g.ThaiKeyword(); }},
        {"Devanagari", [&] { return g.DevanagariKeyword(); }},
        {"currency signs", [&] { return g.PriceWithSign(); }},
        {"zero-width characters", [&] { return g.ZeroWidthKeyword(); }},
        {"Korean beside Chinese", [&] { return g.HangulBesideChinese(); }},
    };
    // Editors' lists with a stray control character of each kind, made of
    // the lines above.
    struct StrayKind {
        const char* name;
        ControlKind control;
        std::function<Text()> line;
    };
    const auto ascii = [&] { return g.Below(3) ? g.AsciiKeyword() : g.Price(); };
    const auto shopIds = [&] { return g.ShopId(); };
    const auto chinese = [&] {
        switch (g.Below(3)) {
            case 0: return g.ChineseKeyword();
            case 1: return g.MixedKeyword();
            default: return g.Shop();
        }
    };
    const StrayKind strays[] = {
        {"ASCII with C0", ControlKind::C0, ascii},       {"ASCII with DEL", ControlKind::Del, ascii},
        {"ASCII with C1", ControlKind::C1, ascii},       {"shop ids with C0", ControlKind::C0, shopIds},
        {"shop ids with DEL", ControlKind::Del, shopIds}, {"shop ids with C1", ControlKind::C1, shopIds},
        {"Chinese with C0", ControlKind::C0, chinese},   {"Chinese with DEL", ControlKind::Del, chinese},
        {"Chinese with C1", ControlKind::C1, chinese},
    };
    std::vector<ListSet> sets;
    for (const Kind& k : kinds) {
        ListSet set{k.name, {}};
        for (int i = 0; i < 20000; ++i) set.lists.push_back(std::string_view(k.name) == "one Chinese character"
                                                                ? k.line()
                                                                : g.List(k.line));
        sets.push_back(std::move(set));
    }
    for (const StrayKind& k : strays) {
        ListSet set{k.name, {}};
        for (int i = 0; i < 20000; ++i) set.lists.push_back(g.WithStrayControl(g.List(k.line), k.control));
        sets.push_back(std::move(set));
    }
    return sets;
}

// Lists whose bare bytes begin like a byte-order mark: U+FEFF first (FF FE),
// or 믯 and a character whose low byte is BF (EF BB BF), before a keyword list.
inline ListSet MarkLikeSet() {
    Generator g(ThePools());
    ListSet set{"beginning like a mark", {}};
    for (int i = 0; i < 20000; ++i) {
        const Text first = i % 2 ? CodePoint(0xFEFF) : CodePoint(0xBBEF) + CodePoint(0x4EBF + 0x100 * g.Below(0x51));
        set.lists.push_back(first + g.List([&] { return g.ChineseKeyword(); }));
    }
    return set;
}

}  // namespace bench_lists
