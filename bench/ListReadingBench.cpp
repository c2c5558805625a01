// How often a list file whose bytes changed since the program last saw them is
// misread, in both directions: a list in the program's form (UTF-16LE) put
// there without its mark, and an editor's UTF-8. Generated keyword, price,
// shop and proxy lists, Chinese, ASCII and mixed, one line and several, with
// and without a closing line break. The table compares the rule ListFileText
// uses with others that were weighed; the benchmark times the reading.
#include "foundation/files/ListFileText.h"
#include "foundation/files/Charsets.h"
#include "platform/os/Charsets.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// The two-byte GBK characters of the given lead and trail ranges.
std::vector<Text> GbkCharacters(int leadFirst, int leadLast, int trailFirst, int trailLast) {
    std::vector<Text> out;
    for (int lead = leadFirst; lead <= leadLast; ++lead)
        for (int trail = trailFirst; trail <= trailLast; ++trail) {
            if (trail == 0x7F) continue;
            const unsigned char b[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
            Text t;
            if (DecodeCharset(u"GBK", b, 2, t) && t.Length() == 1 && t[0] != 0xFFFD && t[0] >= 0x4E00 &&
                t[0] <= 0x9FFF)
                out.push_back(t);
        }
    return out;
}

struct Pools {
    std::vector<Text> level1 = GbkCharacters(0xB0, 0xD7, 0xA1, 0xFE);  // the 3,755 most common
    std::vector<Text> level2 = GbkCharacters(0xD8, 0xF7, 0xA1, 0xFE);
    std::vector<Text> rare = GbkCharacters(0x81, 0xA0, 0x40, 0xFE);  // GBK beyond GB2312 (traditional among them)
    std::vector<Text> words = {u"手机", u"男装", u"女装", u"连衣裙", u"耳机", u"笔记本电脑", u"洗发水", u"运动鞋",
                               u"保温杯", u"充电宝", u"数据线", u"牛仔裤", u"羽绒服", u"面膜", u"口红", u"奶粉",
                               u"纸尿裤", u"茶叶", u"白酒", u"大米", u"食用油", u"电视", u"冰箱", u"洗衣机",
                               u"空调", u"平板", u"键盘", u"鼠标", u"显示器", u"路由器", u"手表", u"背包",
                               u"拖鞋", u"床上用品", u"四件套", u"毛巾", u"牙膏", u"洗面奶", u"防晒霜", u"正常",
                               u"华为", u"小米", u"苹果", u"联想", u"海尔", u"美的", u"格力", u"伊利",
                               u"蒙牛", u"茅台", u"五粮液", u"李宁", u"安踏", u"波司登", u"三只松鼠", u"良品铺子"};
    std::vector<Text> traditional = {u"華為", u"蘋果", u"聯想", u"專賣店", u"旗艦店", u"運動鞋", u"電視"};
    std::vector<Text> latin = {u"iphone", u"ipad pro", u"sony", u"mate60", u"xiaomi 14", u"nike", u"adidas",
                               u"thinkpad", u"switch", u"ps5", u"airpods", u"galaxy s24", u"dyson", u"lego",
                               u"oppo", u"vivo", u"redmi", u"k70", u"macbook air", u"rtx4090"};
    std::vector<Text> shopEnds = {u"官方旗舰店", u"京东自营旗舰店", u"专营店", u"专卖店", u"旗舰店", u"自营"};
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
        if (Below(2)) return Pick(p_.latin);
        Text t;
        const int n = 1 + Below(10);
        for (int i = 0; i < n; ++i) t += static_cast<char16_t>(Below(4) ? u'a' + Below(26) : u'0' + Below(10));
        return t;
    }
    Text MixedKeyword() {
        switch (Below(3)) {
            case 0: return Pick(p_.latin) + Pick(p_.words);
            case 1: return Pick(p_.words) + Pick(p_.latin);
            default: return Pick(p_.words) + u" " + Pick(p_.latin) + Text::FromInt(Below(20));
        }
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
    Text Proxy() {
        Text host = Text::FromInt(1 + Below(223)) + u"." + Text::FromInt(Below(256)) + u"." + Text::FromInt(Below(256)) +
                    u"." + Text::FromInt(1 + Below(254)) + u":" + Text::FromInt(1024 + Below(60000));
        switch (Below(3)) {
            case 0: return host;
            case 1: return u"http://" + host;
            default: return u"socks5://user:pw@" + host;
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

struct ListSet {
    const char* name;
    std::vector<Text> lists;
};

std::vector<ListSet> MakeSets() {
    static const Pools pools;
    Generator g(pools);
    struct Kind {
        const char* name;
        std::function<Text()> line;
    } kinds[] = {
        {"Chinese keywords", [&] { return g.ChineseKeyword(); }},
        {"one Chinese character", [&] { return g.ChineseCharacters(1); }},
        {"ASCII keywords", [&] { return g.AsciiKeyword(); }},
        {"mixed keywords", [&] { return g.MixedKeyword(); }},
        {"prices", [&] { return g.Price(); }},
        {"shops", [&] { return g.Shop(); }},
        {"proxies", [&] { return g.Proxy(); }},
    };
    std::vector<ListSet> sets;
    for (const Kind& k : kinds) {
        ListSet set{k.name, {}};
        for (int i = 0; i < 20000; ++i) set.lists.push_back(std::string_view(k.name) == "one Chinese character"
                                                                ? k.line()
                                                                : g.List(k.line));
        sets.push_back(std::move(set));
    }
    return sets;
}

using Rule = std::function<bool(std::u16string_view)>;  // true: the UTF-16LE reading wins

// Reads changed bytes as ListFileText does, with the rule in its place (none:
// ListFileText itself).
Text ReadChanged(const ByteBlock& bytes, const Rule& rule) {
    if (!rule || !ListReadingDependsOnHistory(bytes)) return ListFileText(bytes, {ListHistory::Changed});
    const Text utf16 = Text::FromBytes(bytes);
    if (bytes.Size() % 2 == 0 && rule(utf16.View())) return utf16;
    return Text::FromUtf8(bytes.View());
}

bool EveryGbkCharacterIn(std::u16string_view units, int leadFirst, int leadLast) {
    if (units.empty()) return false;
    const ByteBlock gbk = WideCharToMultiByte(936, Text(units));
    const std::string_view b = gbk.View();
    if (b.size() != 2 * units.size()) return false;
    for (size_t i = 0; i < b.size(); i += 2) {
        const auto lead = static_cast<unsigned char>(b[i]), trail = static_cast<unsigned char>(b[i + 1]);
        if (lead < leadFirst || lead > leadLast || (leadLast <= 0xF7 && trail < 0xA1)) return false;
    }
    return true;
}

// Whether the units' bytes are ASCII letters and digits alone.
bool IsAsciiWord(std::u16string_view units) {
    for (char16_t unit : units)
        for (const int b : {unit & 0xFF, unit >> 8})
            if (!((b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'))) return false;
    return true;
}

struct NamedRule {
    const char* name;
    Rule rule;
};

const std::vector<NamedRule>& Rules() {
    static const std::vector<NamedRule> rules = {
        {"ListFileText: GB2312 hanzi, but not 4+ ASCII letters and digits alone", nullptr},
        {"GB2312 hanzi alone", [](std::u16string_view u) { return IsCommonChineseText(u); }},
        {"GB2312 hanzi, but not 2+ ASCII letters and digits alone",
         [](std::u16string_view u) { return !IsAsciiWord(u) && IsCommonChineseText(u); }},
        {"UTF-8 always", [](std::u16string_view) { return false; }},
        {"GB2312, symbols too", [](std::u16string_view u) { return EveryGbkCharacterIn(u, 0xA1, 0xF7); }},
        {"any GBK character", [](std::u16string_view u) { return EveryGbkCharacterIn(u, 0x81, 0xFE); }},
        {"a plausible list", [](std::u16string_view u) { return IsPlausibleListText(u); }},
    };
    return rules;
}

void PrintTable(const std::vector<ListSet>& sets) {
    std::printf("Changed list files misread, of 20,000 lists a set (program's form without its mark | editor's UTF-8)\n");
    for (const NamedRule& r : Rules()) {
        std::printf("%s\n", r.name);
        long badOwnAll = 0, badUtf8All = 0, total = 0;
        for (const ListSet& set : sets) {
            long ambiguousOwn = 0, badOwn = 0, ambiguousUtf8 = 0, badUtf8 = 0;
            for (const Text& list : set.lists) {
                const ByteBlock own = ByteBlock::FromText(list), utf8 = ByteBlock::FromTextUtf8(list);
                ambiguousOwn += ListReadingDependsOnHistory(own);
                ambiguousUtf8 += ListReadingDependsOnHistory(utf8) && utf8.Size() % 2 == 0;
                badOwn += ReadChanged(own, r.rule) != list;
                badUtf8 += ReadChanged(utf8, r.rule) != list;
            }
            const double n = static_cast<double>(set.lists.size());
            std::printf("  %-22s own %6.3f %% (%5ld; %5ld read both ways) | UTF-8 %6.3f %% (%5ld; %5ld both ways)\n",
                        set.name, 100.0 * badOwn / n, badOwn, ambiguousOwn, 100.0 * badUtf8 / n, badUtf8, ambiguousUtf8);
            badOwnAll += badOwn;
            badUtf8All += badUtf8;
            total += static_cast<long>(set.lists.size());
        }
        std::printf("  %-22s own %6.3f %% | UTF-8 %6.3f %%\n", "all", 100.0 * badOwnAll / total,
                    100.0 * badUtf8All / total);
    }
    std::fflush(stdout);
}

void BM_ReadChangedLists(benchmark::State& state) {
    static const std::vector<ListSet> sets = MakeSets();
    static const bool printed = (PrintTable(sets), true);
    (void)printed;
    int64_t lists = 0;
    for (auto _ : state) {
        for (const ListSet& set : sets)
            for (size_t i = 0; i < set.lists.size(); i += 16) {
                benchmark::DoNotOptimize(ListFileText(ByteBlock::FromText(set.lists[i]), {ListHistory::Changed}));
                benchmark::DoNotOptimize(ListFileText(ByteBlock::FromTextUtf8(set.lists[i]), {ListHistory::Changed}));
                lists += 2;
            }
    }
    state.SetItemsProcessed(lists);
}
BENCHMARK(BM_ReadChangedLists);

}  // namespace
