// The export of 100,000 product rows of 13 cells to a CSV file (all columns in
// quotes, header line), in UTF-8 and in GBK. MB/s are of the file written.
#include "app/ProductExport.h"
#include "grid/CenWuChaoLieKuang.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRows = 100000;

const char16_t* const kTitles[13] = {u"关键词", u"序号", u"价格", u"评价", u"好评率", u"商品标题", u"商品地址",
                                     u"商品图片", u"店铺名称", u"店铺地址", u"参数", u"SKU", u"详情内容#"};

// A grid filled once with rows as a run leaves them.
CenWuChaoLieKuang& FilledGrid() {
    static CenWuChaoLieKuang* grid = [] {
        auto* g = new CenWuChaoLieKuang;
        for (const char16_t* t : kTitles) g->AddColumn(t, 80, -1);
        TextArray cells;
        for (int c = 0; c < 13; ++c) cells.Add(Text());
        for (int r = 0; r < kRows; ++r) {
            const Text sku = Text::FromInt(100012345678LL + r);
            cells.Set(0, u"连衣裙女夏季");
            cells.Set(1, Text::FromInt(r + 1));
            cells.Set(2, Text::FromInt(50 + r % 400) + u".90");
            cells.Set(3, u"2万+");
            cells.Set(4, u"98%");
            cells.Set(5, u"【官方正品】夏季新款 \"法式\" 碎花连衣裙 女 收腰显瘦气质长裙 " + sku);
            cells.Set(6, u"https://item.jd.com/" + sku + u".html");
            cells.Set(7, u"https://img10.360buyimg.com/n7/jfs/t1/" + sku + u"/abcdef0123456789.jpg.avif");
            cells.Set(8, u"某某品牌官方旗舰店");
            cells.Set(9, u"https://mall.jd.com/index-1000" + Text::FromInt(r % 977) + u".html");
            cells.Set(10, u"尺码：S,M,L；颜色：白色");
            cells.Set(11, sku);
            cells.Set(12, Text());
            g->InsertRow(-1, Text(), 1, r % 3, cells);
        }
        return g;
    }();
    return *grid;
}

void BM_ExportCsv(benchmark::State& state) {
    CenWuChaoLieKuang& grid = FilledGrid();
    TextArray keywordLines;
    keywordLines.Add(u"连衣裙");
    keywordLines.Add(u"T恤");
    keywordLines.Add(u"短裤");
    char folder[] = "/tmp/bench_export_XXXXXX";
    if (!mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string file = std::string(folder) + "/products.csv";
    ExportOptions options;
    options.PresetIndex = 0;
    for (int c = 1; c <= 13; ++c)
        options.AllColumnsTemplate += (c > 1 ? u",\"#" : u"\"#") + Text::FromInt(c) + u"\"";
    options.EncodingIndex = static_cast<int32_t>(state.range(0));
    options.Path = Text::FromUtf8(file);
    int64_t bytes = 0;
    for (auto _ : state) {
        ProductExport exporter(grid, keywordLines, options);
        const ExportResult result = exporter.Run();
        if (!result.Written) state.SkipWithError("export failed");
        struct stat st {};
        stat(file.c_str(), &st);
        bytes += st.st_size;
    }
    state.SetBytesProcessed(bytes);
    state.counters["file_MB"] = static_cast<double>(bytes) / static_cast<double>(state.iterations()) / 1e6;
    std::remove(file.c_str());
    rmdir(folder);
}
// 1: UTF-8, 2: "ANSI" (GBK).
BENCHMARK(BM_ExportCsv)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
