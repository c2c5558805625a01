// Decoding and encoding pages of text. The first three measure a search
// page's worth of GBK text; the rest measure pages of 0.5, 2 and 8 MB made of
// the captured marketplace pages (bench/BenchPages.h), beside one plain iconv
// call on the same bytes, and UTF-8 beside QString::fromUtf8 (BM_Utf8DecodeVsQt
// alternates the two and prints the ratio). bench/peers.py measures Python on
// the same pages.
#include "bench/BenchPages.h"
#include "bench/qt/QtPeers.h"
#include "foundation/files/Charsets.h"
#include "platform/os/Charsets.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <iconv.h>
#include <map>
#include <vector>

namespace {

Text PageText() {
    Text t;
    for (int i = 0; i < 4000; ++i) t += u"<div class=\"p-name\">京东 商品名称 Keyword 123 价格￥99.00</div>\n";
    return t;
}

void BM_DecodeGbkPage(benchmark::State& state) {
    ByteBlock bytes = ByteBlock::FromTextAnsi(PageText());
    for (auto _ : state) benchmark::DoNotOptimize(Text::FromAnsiBytes(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.Size());
}
BENCHMARK(BM_DecodeGbkPage);

void BM_EncodeGbkPage(benchmark::State& state) {
    Text text = PageText();
    for (auto _ : state) benchmark::DoNotOptimize(ByteBlock::FromTextAnsi(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * text.Length() * 2);
}
BENCHMARK(BM_EncodeGbkPage);

void BM_DecodeWithInvalidBytes(benchmark::State& state) {
    ByteBlock bytes = ByteBlock::FromTextAnsi(PageText());
    for (int i = 0; i < bytes.Size(); i += 97) bytes.Data()[i] = 0xFF;
    for (auto _ : state) benchmark::DoNotOptimize(Text::FromAnsiBytes(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.Size());
}
BENCHMARK(BM_DecodeWithInvalidBytes);

// Pages by size in KB, built once.
const ByteBlock& PageBytes(int64_t kb, bool gbk) {
    static std::map<std::pair<int64_t, bool>, ByteBlock> pages;
    auto& page = pages[{kb, gbk}];
    if (page.IsEmpty()) page = ByteBlock(bench::Page(static_cast<size_t>(kb) * 1024, gbk));
    return page;
}

// MB/s are of the page's bytes (the encoded side) for every direction.
void Report(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_Utf8Decode(benchmark::State& state) {
    const ByteBlock& page = PageBytes(state.range(0), false);
    for (auto _ : state) benchmark::DoNotOptimize(Text::FromUtf8(page.View()));
    Report(state, page.View().size());
}

void BM_QStringFromUtf8(benchmark::State& state) {
    const ByteBlock& page = PageBytes(state.range(0), false);
    for (auto _ : state) benchmark::DoNotOptimize(qt_peer::DecodeUtf8(page.View().data(), page.View().size()));
    Report(state, page.View().size());
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Both decoders in alternating rounds on the same page, so that a machine
// busy with other work weighs on both alike: ratio is the program's CPU time
// over QString::fromUtf8's (the target is at most 1).
void BM_Utf8DecodeVsQt(benchmark::State& state) {
    const ByteBlock& page = PageBytes(state.range(0), false);
    const std::string_view bytes = page.View();
    double ours = 0, qt = 0;
    for (auto _ : state) {
        double start = ThreadCpuMs();
        benchmark::DoNotOptimize(Text::FromUtf8(bytes));
        ours += ThreadCpuMs() - start;
        start = ThreadCpuMs();
        benchmark::DoNotOptimize(qt_peer::DecodeUtf8(bytes.data(), bytes.size()));
        qt += ThreadCpuMs() - start;
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / rounds;
    state.counters["qt_ms"] = qt / rounds;
    state.counters["ratio"] = qt > 0 ? ours / qt : 0;
}

void BM_GbkDecode(benchmark::State& state) {
    const ByteBlock& page = PageBytes(state.range(0), true);
    for (auto _ : state) benchmark::DoNotOptimize(Text::FromAnsiBytes(page));
    Report(state, page.View().size());
}

// The web access path: GBK bytes to UTF-16 bytes in place.
void BM_GbkConvertInPlace(benchmark::State& state) {
    const ByteBlock& page = PageBytes(state.range(0), true);
    for (auto _ : state) {
        state.PauseTiming();
        ByteBlock bytes = page;
        state.ResumeTiming();
        Text from = u"GBK", to = u"UTF-16";
        ConvertCharset(bytes, from, to, 0, Text());
        benchmark::DoNotOptimize(bytes.Data());
    }
    Report(state, page.View().size());
}

void BM_GbkEncode(benchmark::State& state) {
    const ByteBlock& page = PageBytes(state.range(0), true);
    const Text text = Text::FromAnsiBytes(page);
    for (auto _ : state) benchmark::DoNotOptimize(ByteBlock::FromTextAnsi(text));
    Report(state, page.View().size());
}

// The peer: one iconv call over the whole page into a buffer made beforehand.
void BM_PlainIconvGbkDecode(benchmark::State& state) {
    const ByteBlock& page = PageBytes(state.range(0), true);
    iconv_t cd = iconv_open("UTF-16LE", "CP936");
    std::vector<char> out(static_cast<size_t>(page.Size()) * 2 + 16);
    for (auto _ : state) {
        char* in = const_cast<char*>(page.View().data());
        size_t inLeft = page.View().size();
        char* o = out.data();
        size_t oLeft = out.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        iconv(cd, &in, &inLeft, &o, &oLeft);
        benchmark::DoNotOptimize(o);
    }
    iconv_close(cd);
    Report(state, page.View().size());
}

void BM_PlainIconvGbkEncode(benchmark::State& state) {
    const ByteBlock& page = PageBytes(state.range(0), true);
    const Text text = Text::FromAnsiBytes(page);
    iconv_t cd = iconv_open("CP936", "UTF-16LE");
    std::vector<char> out(static_cast<size_t>(text.Length()) * 2 + 16);
    for (auto _ : state) {
        char* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.Data()));
        size_t inLeft = static_cast<size_t>(text.Length()) * 2;
        char* o = out.data();
        size_t oLeft = out.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        iconv(cd, &in, &inLeft, &o, &oLeft);
        benchmark::DoNotOptimize(o);
    }
    iconv_close(cd);
    Report(state, page.View().size());
}

// Charset detection of a page (the meta tag names gbk; the bytes are checked
// for UTF-8 as well).
void BM_DetectGbkPage(benchmark::State& state) {
    const ByteBlock& page = PageBytes(state.range(0), true);
    for (auto _ : state) {
        int32_t bom = 0;
        benchmark::DoNotOptimize(DetectCharset(page, true, bom, Text()));
    }
    Report(state, page.View().size());
}

#define PAGE_SIZES Arg(512)->Arg(2048)->Arg(8192)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Utf8Decode)->PAGE_SIZES;
BENCHMARK(BM_QStringFromUtf8)->PAGE_SIZES;
BENCHMARK(BM_Utf8DecodeVsQt)->PAGE_SIZES->MinTime(1.0);
BENCHMARK(BM_GbkDecode)->PAGE_SIZES;
BENCHMARK(BM_PlainIconvGbkDecode)->PAGE_SIZES;
BENCHMARK(BM_GbkConvertInPlace)->PAGE_SIZES;
BENCHMARK(BM_GbkEncode)->PAGE_SIZES;
BENCHMARK(BM_PlainIconvGbkEncode)->PAGE_SIZES;
BENCHMARK(BM_DetectGbkPage)->Arg(2048)->Unit(benchmark::kMillisecond);

}  // namespace
