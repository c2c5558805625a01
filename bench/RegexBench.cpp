// Replace and Execute with the program's own patterns on a 500 KB page text.
#include "foundation/text/CenWuZhengZeBiaoDaShiLei.h"
#include "foundation/GlobalObjects.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Yields an empty string when the file cannot be read. PageText falls back on a built-in piece in
// that case.
std::string ReadFixture(const char* name) {
    std::ifstream in(std::string(CENWU_TEST_DATA) + "/marketplace-real/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Real search and product pages, repeated to 500 K code units.
const Text& PageText() {
    // The static makes the page be built once and shared by every benchmark in the file.
    static const Text page = [] {
        Text piece = Text::FromUtf8(ReadFixture("search-1.html") + ReadFixture("item-1.html"));
        if (piece.IsEmpty())
            piece = u"<div class=\"p-name\">\r\n  <!-- ad -->\r\n  <em>商品\u3000标题 #12</em>\t\r\n</div>\n";
        Text text;
        const int target = 500 * 1024;
        // Reserving one extra piece covers the last append, which can overshoot the target by up
        // to one piece. Left then cuts the page to exactly 512,000 units.
        text.Reserve(target + piece.Length());
        while (text.Length() < target) text += piece;
        return text.Left(target);
    }();
    return page;
}

void Replace(benchmark::State& state, const Text& pattern) {
    const Text& page = PageText();
    CenWuZhengZeBiaoDaShiLei re;
    re.Compile(pattern);
    // Replacing with empty text removes every match. The page itself is const and each result is
    // thrown away.
    for (auto _ : state) benchmark::DoNotOptimize(re.Replace(page, u""));
    // The match count is taken once, after the timed loop, so counting adds no time.
    state.counters["matches"] = re.Execute(page);
    state.SetBytesProcessed(int64_t(state.iterations()) * page.Length() * 2);
}

void Execute(benchmark::State& state, const Text& pattern) {
    const Text& page = PageText();
    CenWuZhengZeBiaoDaShiLei re;
    re.Compile(pattern);
    int32_t count = 0;
    for (auto _ : state) {
        // Execute's return value is kept as the match count reported after the loop.
        count = re.Execute(page);
        benchmark::DoNotOptimize(re.GetSubMatch(count - 1));
    }
    state.counters["matches"] = count;
    state.SetBytesProcessed(int64_t(state.iterations()) * page.Length() * 2);
}

}  // namespace

BENCHMARK_CAPTURE(Replace, Comments, Text(u"<!--[\\s\\S]*?-->"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Replace, Tags, TagPattern())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Replace, BlankTrim, BlankTrimPattern())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Execute, Placeholders, Text(u"#(\\d+)"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Execute, Tags, TagPattern())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Execute, BlankTrim, BlankTrimPattern())->Unit(benchmark::kMillisecond);
