// How often a list file whose bytes changed since the program last saw them is
// misread, in both directions: a list in the program's form (UTF-16LE) put
// there without its mark, and an editor's UTF-8. Generated keyword, price,
// shop and proxy lists, Chinese, ASCII and mixed, one line and several, with
// and without a closing line break. The table compares the rule ListFileText
// uses with others that were weighed; the benchmark times the reading.
#include "foundation/files/ListFileText.h"
#include "foundation/files/Charsets.h"
#include "platform/os/Charsets.h"
#include "GeneratedLists.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using bench_lists::ListSet;
using bench_lists::MakeSets;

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
