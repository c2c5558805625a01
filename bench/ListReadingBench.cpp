// How often ListFileText misreads a list file without a mark, in both
// directions: a list in the program's form (UTF-16LE) put there without its
// mark, and an editor's UTF-8. Each is read as a file changed since the
// program last saw it (a record of the file that no longer matches, or that
// says it was read as UTF-8) and as a file of no record (a first start, a
// folder from elsewhere). Generated keyword, price and shop lists
// (GeneratedLists.h); the table goes to the standard output, with the first
// lists misread in each set, and the benchmark times the reading.
#include "foundation/files/ListFileText.h"
#include "GeneratedLists.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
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

struct Direction {
    const char* name;
    ListHistory history;
    bool utf8;  // an editor's UTF-8, else the program's form without its mark
};

constexpr Direction kDirections[] = {
    {"changed, the program's form", {ListHistory::Changed}, false},
    {"changed, an editor's UTF-8", {ListHistory::Changed}, true},
    {"no record, the program's form", {}, false},
    {"no record, an editor's UTF-8", {}, true},
};

ByteBlock BytesOf(const Text& list, bool utf8) { return utf8 ? ByteBlock::FromTextUtf8(list) : ByteBlock::FromText(list); }

void PrintTable(const std::vector<ListSet>& sets) {
    long total = 0;
    for (const ListSet& set : sets) total += static_cast<long>(set.lists.size());
    std::printf("List files without a mark misread by ListFileText, of %ld lists (20,000 a set)\n", total);
    for (const Direction& d : kDirections) {
        std::printf("%s\n", d.name);
        long all = 0;
        for (const ListSet& set : sets) {
            Misreads bad;
            long bothWays = 0;
            for (const Text& list : set.lists) {
                const ByteBlock bytes = BytesOf(list, d.utf8);
                bothWays += ListReadingDependsOnHistory(bytes);
                const Text read = ListFileText(bytes, d.history);
                if (read != list) bad.Add(list, read);
            }
            std::printf("  %-22s %6.3f %% (%5ld; %5ld read both ways)", set.name,
                        100.0 * bad.count / static_cast<double>(set.lists.size()), bad.count, bothWays);
            for (const std::string& e : bad.examples) std::printf("  %s", e.c_str());
            std::printf("\n");
            all += bad.count;
        }
        std::printf("  %-22s %6.3f %% (%5ld)\n", "all", 100.0 * all / static_cast<double>(total), all);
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
