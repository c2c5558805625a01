// Indexed search and replace, quote doubling of export cells, markup removal.
#include "foundation/text/CenWuKuaiSuXinZhaoWenBenLei.h"
#include "foundation/text/TaggedRangeFilter.h"
#include "foundation/text/TextFunctions.h"

#include <benchmark/benchmark.h>

namespace {

// Each repeat is one CRLF-ended line holding one data-sku and two double quotes.
Text SamplePage(int repeats) {
    Text page;
    for (int i = 0; i < repeats; ++i)
        page += u"<li class=\"gl-item\" data-sku=\"100012043978\"><div class=\"p-name\"><em>华为 \"Mate\" 手机</em></div></li>\r\n";
    return page;
}

void BM_IndexedFind(benchmark::State& state) {
    Text page = SamplePage(static_cast<int>(state.range(0)));
    CenWuKuaiSuXinZhaoWenBenLei index;
    // The index is built once, outside the loop, so only lookups are timed.
    index.Build(page);
    for (auto _ : state) {
        int hits = 0;
        // Searching again from p + 8, the length of data-sku, skips past the last hit. The count
        // equals the repeats.
        for (int p = index.Find(u"data-sku", 0); p >= 0; p = index.Find(u"data-sku", p + 8)) ++hits;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_IndexedFind)->Arg(100)->Arg(2000);

void BM_ReplaceAllIndexed(benchmark::State& state) {
    Text page = SamplePage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Each pass works on a new copy, so every replacement starts from the original page. Each
        // line's 2 quotes become 4.
        Text t = page;
        ReplaceAllIndexed(t, u"\"", u"\"\"");
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_ReplaceAllIndexed)->Arg(100)->Arg(2000);

void BM_DoubleQuotesCell(benchmark::State& state) {
    Text cell = u"华为 \"Mate\" 手机 12GB+256GB 雅丹黑";
    for (auto _ : state) {
        Text t = cell;
        benchmark::DoNotOptimize(DoubleQuotes(t));
    }
}
BENCHMARK(BM_DoubleQuotesCell);

void BM_FilterAllTags(benchmark::State& state) {
    Text page = SamplePage(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Text t = page;
        // All four range arguments are empty texts, each call on a fresh copy of the page.
        FilterTaggedRanges(t, Text(), Text(), Text(), Text());
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_FilterAllTags)->Arg(100)->Arg(2000);

}  // namespace
