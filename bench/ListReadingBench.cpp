// How often ListFileText misreads a list file without a mark, in both
// directions: an editor's UTF-8 and a list in the program's form (UTF-16LE)
// put there without its mark. Each is read as a file changed since the
// program last saw it (a record of the file that no longer matches, or that
// says it was read as UTF-8), by the present rule and by earlier versions'
// rules, and as a file of no record (a first start, a folder from
// elsewhere). Generated lists (GeneratedLists.h): the figures say how the
// rules compare on them, not how often users meet a misread. The table goes
// to the standard output, with the first lists misread in each set, and the
// benchmark times the reading.
#include "foundation/files/Charsets.h"
#include "foundation/files/ListFileText.h"
#include "GeneratedLists.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using bench_lists::ListSet;
using bench_lists::MakeSets;

// The lists of a set misread one way, with the first few of them.
struct Misreads {
    long count = 0;
    std::vector<std::string> examples;

    void Add(const Text& list, const Text& read) {
        ++count;
        if (examples.size() < 3) examples.push_back(Shown(list) + " → " + Shown(read));
    }
    // The text in quotes, its controls as escapes.
    static std::string Shown(const Text& text) {
        std::string out = "\"";
        const std::u16string_view units = text.View();
        size_t run = 0;
        for (size_t i = 0; i <= units.size(); ++i) {
            if (i < units.size() && units[i] >= 0x20) continue;
            out += Text(units.substr(run, i - run)).ToUtf8();
            run = i + 1;
            if (i == units.size()) break;
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(units[i]));
            out += units[i] == u'\r' ? "\\r" : units[i] == u'\n' ? "\\n" : escape;
        }
        return out + "\"";
    }
};

// The changed-list rules of earlier versions, kept to weigh the present one
// against: how they read a changed file whose bytes read both ways (all other
// bytes every version reads as ListFileText does). ace7d50: UTF-16LE when
// that reading is common Chinese and the bytes no word of four or more ASCII
// letters and digits, else UTF-8. 29e0ea1: first, a UTF-8 reading with any
// character outside IsPlausibleListText's table is read as of no record;
// words may hold spaces. baeca61: as now, but a UTF-8 reading with a control
// is read as of no record too. 9581dd3: as now, but beside a control the
// UTF-16LE reading is asked only to be plausible once zero-width characters
// are set aside, or a word of one alphabet below U+2000. And a way weighed,
// "C0 too": as now, but common Chinese asked of the ideographs beside every
// control.
enum class Rule : uint8_t { Ace7d50, Of29e0ea1, Baeca61, Of9581dd3, CommonAtC0Too, Now };
constexpr const char* kRuleNames[] = {"ace7d50", "29e0ea1", "baeca61", "9581dd3", "C0 too", "now"};

bool IsAsciiWord(std::string_view raw, bool spaces) {
    return raw.size() >= 4 && std::all_of(raw.begin(), raw.end(), [spaces](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      (spaces && c == ' ');
           });
}

// 9581dd3's test of the UTF-16LE reading beside a control.
bool CanBeTheProgramsListAt9581dd3(std::u16string_view units) {
    std::u16string rest;
    for (char16_t u : units)
        if (!((u >= 0x200B && u <= 0x200D) || u == 0x2060)) rest += u;
    if (IsPlausibleListText(rest)) return true;
    const char16_t block = units.empty() ? 0 : units.front() >> 8;
    return block >= 0x01 && block < 0x20 &&
           std::all_of(units.begin(), units.end(), [block](char16_t u) { return u >> 8 == block; });
}

// Whether every ideograph of the units (CJK, extension A, compatibility,
// planes 2 and 3) is common Chinese.
bool IdeographsAreCommon(std::u16string_view units) {
    return std::all_of(units.begin(), units.end(), [](char16_t u) {
        const bool ideograph = (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) ||
                               (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xD840 && u <= 0xD8BF);
        return !ideograph || IsCommonChineseText(std::u16string_view(&u, 1));
    });
}

Text ReadChanged(Rule rule, const ByteBlock& bytes) {
    const ListHistory changed{ListHistory::Changed};
    Text utf8;
    if (rule == Rule::Now || !ListReadingDependsOnHistory(bytes) || !DecodeValidUtf8(bytes.View(), utf8))
        return ListFileText(bytes, changed);
    if (rule == Rule::Baeca61) return HoldsControl(utf8.View()) ? ListFileText(bytes, {}) : ListFileText(bytes, changed);
    if (rule == Rule::Of9581dd3 || rule == Rule::CommonAtC0Too) {
        const Text now = ListFileText(bytes, changed);
        if (HoldsWhatNoEditorWrites(utf8.View()) || !HoldsControl(utf8.View())) return now;
        const Text utf16 = Text::FromBytes(bytes);
        const bool asUtf16 = bytes.Size() % 2 == 0 && (rule == Rule::Of9581dd3
                                                           ? CanBeTheProgramsListAt9581dd3(utf16.View())
                                                           : now == utf16 && IdeographsAreCommon(utf16.View()));
        return asUtf16 ? utf16 : utf8;
    }
    if (rule == Rule::Of29e0ea1 && !IsPlausibleListText(utf8.View())) return ListFileText(bytes, {});
    if (bytes.Size() % 2 == 0 && !IsAsciiWord(bytes.View(), rule == Rule::Of29e0ea1)) {
        Text utf16 = Text::FromBytes(bytes);
        if (IsCommonChineseText(utf16.View())) return utf16;
    }
    return utf8;
}

ByteBlock BytesOf(const Text& list, bool utf8) { return utf8 ? ByteBlock::FromTextUtf8(list) : ByteBlock::FromText(list); }

double Percent(long part, size_t whole) { return 100.0 * static_cast<double>(part) / static_cast<double>(whole); }

// One direction's lists of every set, read as changed files by each rule and
// as files of no record; the first lists the present rule misreads.
void PrintDirection(const std::vector<ListSet>& sets, bool utf8) {
    std::printf("%s\n  %-22s %10s | %-40s | %s\n", utf8 ? "an editor's UTF-8" : "the program's form without its mark",
                "", "", "changed, by the rule of", "");
    std::printf("  %-22s %10s |", "", "read both");
    for (const char* name : kRuleNames) std::printf("%10s", name);
    std::printf(" | %9s\n", "no record");
    for (const ListSet& set : sets) {
        long bothWays = 0, noRecord = 0, changed[std::size(kRuleNames)] = {};
        Misreads now;
        for (const Text& list : set.lists) {
            const ByteBlock bytes = BytesOf(list, utf8);
            bothWays += ListReadingDependsOnHistory(bytes);
            for (size_t r = 0; r < std::size(kRuleNames); ++r) {
                const Text read = ReadChanged(static_cast<Rule>(r), bytes);
                if (read == list) continue;
                ++changed[r];
                if (static_cast<Rule>(r) == Rule::Now) now.Add(list, read);
            }
            noRecord += ListFileText(bytes, {}) != list;
        }
        std::printf("  %-22s %8.2f %% |", set.name, Percent(bothWays, set.lists.size()));
        for (long c : changed) std::printf(" %7.3f %%", Percent(c, set.lists.size()));
        std::printf(" | %7.3f %%", Percent(noRecord, set.lists.size()));
        for (const std::string& e : now.examples) std::printf("  %s", e.c_str());
        std::printf("\n");
    }
}

void PrintTable(const std::vector<ListSet>& sets) {
    std::printf("List files without a mark misread by ListFileText, 20,000 generated lists a set: read as a file\n"
                "changed since the program last saw it, by each version's rule, and as a file of no record\n"
                "(the same in every version); the first lists the present rule misreads after each row\n");
    PrintDirection(sets, true);
    PrintDirection(sets, false);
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
