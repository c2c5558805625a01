// Detecting a page's charset, and building and digesting a settings text of the
// size the program keeps (the save on every run start and window close).
#include "foundation/settings/CenWuPeiZhiLei.h"
#include "foundation/files/Charsets.h"
#include "foundation/files/Digests.h"

#include <benchmark/benchmark.h>

namespace {

// The page's meta declares one charset while its bytes are UTF-8. There are 4000 repeated product
// lines.
ByteBlock Utf8Page() {
    Text t = u"<html><head><meta charset=\"gbk\"></head><body>";
    for (int i = 0; i < 4000; ++i) t += u"<div class=\"p-name\">京东 商品名称 Keyword 123 价格￥99.00</div>\n";
    return ByteBlock::FromTextUtf8(t);
}

// Twenty sections of 50 keys give 1000 entries, each a two-line value joined by CRLF.
CenWuPeiZhiLei SettingsSet() {
    CenWuPeiZhiLei set;
    for (int s = 0; s < 20; ++s) {
        set.CurrentSection = Text(u"主界面.面板") + Text::FromInt(s);
        for (int k = 0; k < 50; ++k)
            set.SetText(Text(u"岑雾编辑框") + Text::FromInt(k), u"第一行\r\n第二行 value 12345");
    }
    return set;
}

void BM_DetectCharsetOfHtmlPage(benchmark::State& state) {
    ByteBlock page = Utf8Page();
    for (auto _ : state) {
        // The bom is reset on every iteration before DetectCharset is given it.
        int32_t bom = 0;
        benchmark::DoNotOptimize(DetectCharset(page, true, bom, Text()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * page.Size());
}
BENCHMARK(BM_DetectCharsetOfHtmlPage);

void BM_BuildAndDigestSettings(benchmark::State& state) {
    CenWuPeiZhiLei set = SettingsSet();
    // Each iteration builds the text, turns it into bytes with FromText and takes its SHA-1 in
    // hex.
    for (auto _ : state) benchmark::DoNotOptimize(Sha1Hex(ByteBlock::FromText(set.BuildText())));
}
BENCHMARK(BM_BuildAndDigestSettings);

void BM_ParseSettings(benchmark::State& state) {
    Text text = SettingsSet().BuildText();
    for (auto _ : state) {
        // A new set on each iteration makes every parse start from an empty set.
        CenWuPeiZhiLei set;
        set.ParseText(text);
        benchmark::DoNotOptimize(set);
    }
}
BENCHMARK(BM_ParseSettings);

}  // namespace
