#pragma once
// Generated lists as users keep them: keyword, price, shop and proxy lists,
// Chinese, ASCII and mixed, one line and several, with and without a closing
// line break; the same lists at every run (a fixed seed).
#include "platform/core/Text.h"
#include "platform/os/Charsets.h"

#include <functional>
#include <random>
#include <string_view>
#include <vector>

namespace bench_lists {

// The two-byte GBK characters of the given lead and trail ranges.
inline std::vector<Text> GbkCharacters(int leadFirst, int leadLast, int trailFirst, int trailLast) {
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
    // Korean, now and then beside a Chinese word (a shop's bilingual name).
    Text HangulKeyword() {
        Text t;
        const int n = 1 + Below(4);
        for (int i = 0; i < n; ++i) t += static_cast<char16_t>(0xAC00 + Below(0xD7A4 - 0xAC00));
        return Below(4) ? t : Pick(p_.words) + t;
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

inline std::vector<ListSet> MakeSets() {
    static const Pools pools;
    Generator g(pools);
    struct Kind {
        const char* name;
        std::function<Text()> line;
    } kinds[] = {
        {"Chinese keywords", [&] { return g.ChineseKeyword(); }},
        {"one Chinese character", [&] { return g.ChineseCharacters(1); }},
        {"ASCII keywords", [&] { return g.AsciiKeyword(); }},
        {"Korean keywords", [&] { return g.HangulKeyword(); }},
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

}  // namespace bench_lists
