// The export of 100,000 product rows of 13 cells to a CSV file (all columns in
// quotes, header line), in UTF-8 with its mark, UTF-8 and GBK, as the program
// runs it: with the application object, so the export's message pumps do
// their work. Each round also writes the same bytes with write + fsync +
// rename (WriteFileAtomic), the limit an export can reach; the counters give
// that time, the ratio to it (wall time, both alternating) and the peak of
// resident memory the export added over the grid.
#include "app/ProductExport.h"
#include "grid/CenWuChaoLieKuang.h"
#include "platform/os/Files.h"
#include "bench/BenchApplication.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kRows = 100000;

const char16_t* const kTitles[13] = {u"关键词", u"序号", u"价格", u"评价", u"好评率", u"商品标题", u"商品地址",
                                     u"商品图片", u"店铺名称", u"店铺地址", u"参数", u"SKU", u"详情内容#"};

// A grid filled once with rows as a run leaves them.
CenWuChaoLieKuang& FilledGrid() {
    static CenWuChaoLieKuang& grid = bench::KeepWhileApplication([] {
        auto g = std::make_unique<CenWuChaoLieKuang>();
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
    }());
    return grid;
}

long ResidentBytes() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return resident * sysconf(_SC_PAGESIZE);
}

// The highest resident size seen while it runs, sampled every millisecond.
class PeakSampler {
public:
    PeakSampler() : peak_(ResidentBytes()), thread_([this] {
        while (!stop_) {
            const long now = ResidentBytes();
            if (now > peak_) peak_ = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }) {}
    long Stop() {
        stop_ = true;
        thread_.join();
        return peak_;
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<long> peak_;
    std::thread thread_;
};

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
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
    const std::string copy = std::string(folder) + "/copy.csv";
    ExportOptions options;
    options.PresetIndex = 0;
    for (int c = 1; c <= 13; ++c)
        options.AllColumnsTemplate += (c > 1 ? u",\"#" : u"\"#") + Text::FromInt(c) + u"\"";
    options.EncodingIndex = static_cast<int32_t>(state.range(0));
    options.Path = Text::FromUtf8(file);
    int64_t bytes = 0;
    double exportSeconds = 0, limitSeconds = 0;
    long peakExtra = 0;
    ByteBlock written;
    for (auto _ : state) {
        const long before = ResidentBytes();
        PeakSampler sampler;
        const double start = WallSeconds();
        ProductExport exporter(grid, keywordLines, options);
        const ExportResult result = exporter.Run();
        const double seconds = WallSeconds() - start;
        peakExtra = std::max(peakExtra, sampler.Stop() - before);
        if (!result.Written) state.SkipWithError("export failed");
        exportSeconds += seconds;
        state.SetIterationTime(seconds);
        // The same bytes, written the plainest atomic way.
        if (written.IsEmpty() && !written.LoadFile(Text::FromUtf8(file))) state.SkipWithError("no file to read");
        const double limitStart = WallSeconds();
        if (!WriteFileAtomic(Text::FromUtf8(copy), written)) state.SkipWithError("plain write failed");
        limitSeconds += WallSeconds() - limitStart;
        bytes += written.Size();
    }
    const double rounds = static_cast<double>(state.iterations());
    state.SetBytesProcessed(bytes);
    state.counters["file_MB"] = static_cast<double>(bytes) / rounds / 1e6;
    state.counters["limit_ms"] = limitSeconds / rounds * 1e3;
    state.counters["vs_limit"] = limitSeconds > 0 ? exportSeconds / limitSeconds : 0;
    state.counters["peak_extra_MB"] = static_cast<double>(peakExtra) / 1e6;
    std::remove(file.c_str());
    std::remove(copy.c_str());
    rmdir(folder);
}
// 0: UTF-8 with byte-order mark, 1: UTF-8, 2: "ANSI" (GBK).
BENCHMARK(BM_ExportCsv)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

}  // namespace

int main(int argc, char** argv) { return bench::RunWithApplication(argc, argv); }
