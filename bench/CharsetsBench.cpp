// Decoding and encoding a search page's worth of GBK text.
#include "platform/os/Charsets.h"

#include <benchmark/benchmark.h>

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

}  // namespace
